// N sprites of one sheet, each with its own position, rotation, scale and colour, moving every
// frame. The engine's frame (update, visit, draw list, vertex fill) against the fair loop a good
// engineer would write by hand for the same work: arrays of positions, velocities, angles and
// colours, one pass that moves them and one that fills the same 20-byte vertices with the same
// corner maths. The older loop that also calls the sprites' setters stays as a second baseline.
// On the CPU with the null renderer, and end to end on the headless GL context; one draw call.
#include "engine/backend/Backend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace engine;

namespace {

constexpr int kGlSprites = 10000;
constexpr int kFrames = 16; // frames of the sheet: a 4 × 4 grid of 32-pixel cells
constexpr float kDt = 1.f / 60;

struct Mover {
    Vec2 position, velocity;
    float rotation, spin, scale;
    Color4B colour;
    int frame;
};

std::vector<Mover> makeMovers(int count) {
    std::vector<Mover> movers(static_cast<size_t>(count));
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8 & 0xFFFF; };
    for (int i = 0; i < count; ++i) {
        Mover& m = movers[size_t(i)];
        m.position = {float(next() % 640), float(next() % 960)};
        m.velocity = {float(next() % 200) - 100, float(next() % 200) - 100};
        m.rotation = float(next() % 360);
        m.spin = float(next() % 180) - 90;
        m.scale = 0.5f + float(next() % 100) / 100;
        m.colour = {uint8_t(next()), uint8_t(next()), uint8_t(next()), uint8_t(128 + next() % 128)};
        m.frame = i % kFrames;
    }
    return movers;
}

void move(Mover& m) {
    m.position += m.velocity * kDt;
    if (m.position.x < 0 || m.position.x > 640) m.velocity.x = -m.velocity.x;
    if (m.position.y < 0 || m.position.y > 960) m.velocity.y = -m.velocity.y;
    m.rotation += m.spin * kDt;
}

RefPtr<Texture2D> makeSheet() {
    return Texture2D::create(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255));
}

// The engine's way: a scene of sprites moved by the scene's per-frame update.
struct EngineScene {
    RefPtr<Texture2D> sheet = makeSheet();
    std::vector<Mover> movers;
    std::vector<Sprite*> sprites;
    explicit EngineScene(int count) : movers(makeMovers(count)) {
        Director& director = Director::instance();
        director.configure({.frameWidth = 640, .frameHeight = 960});
        Scene* scene = Scene::create();
        std::vector<RefPtr<SpriteFrame>> frames;
        for (int f = 0; f < kFrames; ++f)
            frames.push_back(SpriteFrame::create(sheet.get(), {float(f % 4 * 32), float(f / 4 * 32), 32, 32},
                                                 false, {}, {32, 32}));
        for (const Mover& m : movers) {
            Sprite* sprite = Sprite::createWithSpriteFrame(frames[size_t(m.frame)].get());
            sprite->setColor({m.colour.r, m.colour.g, m.colour.b});
            sprite->setOpacity(m.colour.a);
            sprite->setScale(m.scale);
            scene->addChild(sprite);
            sprites.push_back(sprite);
        }
        scene->schedule("move", [this](float) {
            for (size_t i = 0; i < sprites.size(); ++i) {
                move(movers[i]);
                sprites[i]->setPosition(movers[i].position);
                sprites[i]->setRotation(movers[i].rotation);
            }
        });
        director.runWithScene(scene);
        director.step(kDt);
    }
    ~EngineScene() { Director::instance().purge(); }
    void frame() { Director::instance().step(kDt); }
};

// The corners of a 32-pixel cell turned by `degrees`, scaled and moved to (x, y).
inline void fillCorners(Vertex* v, float x, float y, float degrees, float scale, float u0, float v0,
                        Color4B colour) {
    const float r = degreesToRadians(degrees), c = std::cos(r) * scale, s = std::sin(r) * scale;
    auto corner = [&](float cx, float cy, float u, float tv) {
        *v++ = {x + cx * c + cy * s, y - cx * s + cy * c, u, tv, colour};
    };
    corner(-16, -16, u0, v0 + 0.25f);
    corner(16, -16, u0 + 0.25f, v0 + 0.25f);
    corner(-16, 16, u0, v0);
    corner(16, 16, u0 + 0.25f, v0);
}

// The fair hand-written way: structure of arrays, a moving pass, then a filling pass.
struct FairLoop {
    std::vector<float> x, y, vx, vy, rotation, spin, scale, u0, v0;
    std::vector<Color4B> colour; // premultiplied once: it never changes
    std::vector<Vertex> vertices;
    explicit FairLoop(int count) {
        for (const Mover& m : makeMovers(count)) {
            x.push_back(m.position.x), y.push_back(m.position.y);
            vx.push_back(m.velocity.x), vy.push_back(m.velocity.y);
            rotation.push_back(m.rotation), spin.push_back(m.spin), scale.push_back(m.scale);
            u0.push_back(float(m.frame % 4) * 0.25f), v0.push_back(float(m.frame / 4) * 0.25f);
            colour.push_back(premultiplied(m.colour));
        }
        vertices.resize(x.size() * 4);
    }
    void frame() {
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            x[i] += vx[i] * kDt;
            y[i] += vy[i] * kDt;
            if (x[i] < 0 || x[i] > 640) vx[i] = -vx[i];
            if (y[i] < 0 || y[i] > 960) vy[i] = -vy[i];
            rotation[i] += spin[i] * kDt;
        }
        Vertex* v = vertices.data();
        for (size_t i = 0; i < n; ++i, v += 4)
            fillCorners(v, x[i], y[i], rotation[i], scale[i], u0[i], v0[i], colour[i]);
        benchmark::DoNotOptimize(vertices.data());
    }
};

// The older baseline: moves the engine's sprites through their setters and fills the same
// interleaved vertices by hand, with no scheduler, visit or draw list.
struct HandLoop {
    EngineScene scene;
    std::vector<Vertex> vertices;
    explicit HandLoop(int count) : scene(count), vertices(size_t(count) * 4) {}
    void frame() {
        Vertex* v = vertices.data();
        for (size_t i = 0; i < scene.sprites.size(); ++i) {
            Mover& m = scene.movers[i];
            move(m);
            scene.sprites[i]->setPosition(m.position);
            scene.sprites[i]->setRotation(m.rotation);
            fillCorners(v, m.position.x, m.position.y, m.rotation, m.scale, float(m.frame % 4) * 0.25f,
                        float(m.frame / 4) * 0.25f, premultiplied(m.colour));
            v += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    // The same vertices as quads in a draw list, for the GL path.
    void fill(DrawList& list, Texture2D* sheet) {
        list.clear();
        for (size_t i = 0; i < vertices.size(); i += 4)
            list.addQuad({vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]}, sheet,
                         BlendFunc::premultiplied());
    }
};

void BM_EngineSprites(benchmark::State& state) {
    EngineScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.frame();
    const auto draws = Renderer::instance().lastStats().drawCalls;
    state.counters["draw_calls"] = draws;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (draws != 1) state.SkipWithError("the frame is more than one draw call");
}

void BM_FairLoop(benchmark::State& state) {
    FairLoop loop(int(state.range(0)));
    for (auto _ : state)
        loop.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SetterLoop(benchmark::State& state) {
    HandLoop loop(int(state.range(0)));
    for (auto _ : state)
        loop.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Side by side for each count, so the ratios come from one run.
BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FairLoop)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetterLoop)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

std::unique_ptr<Backend> headless() {
    auto backend = Backend::create({.kind = BackendKind::Headless, .windowWidth = 640, .windowHeight = 960});
    return backend;
}

void engineFrameGl(benchmark::State& state) {
    auto backend = headless();
    if (!backend) {
        state.SkipWithError("no headless GL context");
        return;
    }
    {
        EngineScene scene(kGlSprites);
        for (auto _ : state) {
            scene.frame();
            Renderer::instance().finish();
        }
        state.counters["draw_calls"] = Renderer::instance().lastStats().drawCalls;
    }
    AutoreleasePool::current().drain();
}
BENCHMARK(engineFrameGl)->Unit(benchmark::kMicrosecond);

void handLoopGl(benchmark::State& state) {
    auto backend = headless();
    if (!backend) {
        state.SkipWithError("no headless GL context");
        return;
    }
    {
        HandLoop loop(kGlSprites);
        DrawList list;
        Renderer& renderer = Renderer::instance();
        for (auto _ : state) {
            loop.frame();
            loop.fill(list, loop.scene.sheet.get());
            renderer.beginTarget(nullptr, {0, 0, 0, 1});
            renderer.draw(list, {{640, 960}, {0, 0, 640, 960}});
            renderer.endTarget();
            renderer.finish();
        }
    }
    AutoreleasePool::current().drain();
}
BENCHMARK(handLoopGl)->Unit(benchmark::kMicrosecond);

// This thread's CPU time: on a loaded machine the wall clock also counts the time others ran.
double threadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Median-free but steady: the mean of many frames after a warm-up.
template <class F> double microsecondsPerFrame(F&& frame) {
    for (int i = 0; i < 20; ++i)
        frame();
    const double start = threadMicroseconds();
    constexpr int kRuns = 200;
    for (int i = 0; i < kRuns; ++i)
        frame();
    return (threadMicroseconds() - start) / kRuns;
}

// Rounds of each in turn and the median of each side, so a burst of load elsewhere on the
// machine does not decide the ratio.
void reportCpuRatio(int count) {
    constexpr int kRounds = 5;
    std::vector<double> engineUs, fairUs;
    for (int round = 0; round < kRounds; ++round) {
        {
            EngineScene scene(count);
            engineUs.push_back(microsecondsPerFrame([&] { scene.frame(); }));
        }
        FairLoop loop(count);
        fairUs.push_back(microsecondsPerFrame([&] { loop.frame(); }));
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double engine = median(engineUs), fair = median(fairUs);
    const double ratio = engine / fair;
    std::printf("%d sprites: engine frame %.0f us, fair loop %.0f us (medians of %d rounds): ratio %.2f "
                "(target <= 1.5) %s\n",
                count, engine, fair, kRounds, ratio, ratio <= 1.5 ? "ok" : "OVER TARGET");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (int count : {1000, 10000, 50000})
        reportCpuRatio(count);
    benchmark::Shutdown();
    return 0;
}
