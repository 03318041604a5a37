// 10,000 sprites of one sheet, each with its own position, rotation, scale and colour,
// moving every frame. The engine's frame (update, visit, draw list, vertex fill) against a
// hand-written loop that moves the same sprites and fills the same interleaved vertices:
// on the CPU with the null renderer, and end to end on the headless GL context.
// The CPU ratio should stay at or under 2, and the frame must be one draw call.
#include "engine/backend/Backend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace engine;

namespace {

constexpr int kSprites = 10000;
constexpr int kFrames = 16; // frames of the sheet: a 4 × 4 grid of 32-pixel cells
constexpr float kDt = 1.f / 60;

struct Mover {
    Vec2 position, velocity;
    float rotation, spin, scale;
    Color4B colour;
    int frame;
};

std::vector<Mover> makeMovers() {
    std::vector<Mover> movers(kSprites);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8 & 0xFFFF; };
    for (int i = 0; i < kSprites; ++i) {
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
    std::vector<Mover> movers = makeMovers();
    std::vector<Sprite*> sprites;
    EngineScene() {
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

// The hand-written way: moves the same sprites and fills the same interleaved vertices by
// hand, with no scheduler, visit or draw list.
struct HandLoop {
    EngineScene scene;
    std::vector<Vertex> vertices = std::vector<Vertex>(size_t(kSprites) * 4);
    void frame() {
        Vertex* v = vertices.data();
        for (size_t i = 0; i < scene.sprites.size(); ++i) {
            Mover& m = scene.movers[i];
            move(m);
            scene.sprites[i]->setPosition(m.position);
            scene.sprites[i]->setRotation(m.rotation);
            const float r = degreesToRadians(m.rotation), c = std::cos(r) * m.scale,
                        s = std::sin(r) * m.scale;
            const float u0 = float(m.frame % 4) * 0.25f, v0 = float(m.frame / 4) * 0.25f;
            const Color4B colour = premultiplied(m.colour);
            auto corner = [&](float x, float y, float u, float tv) {
                *v++ = {m.position.x + x * c + y * s, m.position.y - x * s + y * c, u, tv, colour};
            };
            corner(-16, -16, u0, v0 + 0.25f);
            corner(16, -16, u0 + 0.25f, v0 + 0.25f);
            corner(-16, 16, u0, v0);
            corner(16, 16, u0 + 0.25f, v0);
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

void engineFrameCpu(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state)
        scene.frame();
    const auto draws = Renderer::instance().lastStats().drawCalls;
    state.counters["draw_calls"] = draws;
    if (draws != 1) state.SkipWithError("the frame is more than one draw call");
}
BENCHMARK(engineFrameCpu)->Unit(benchmark::kMicrosecond);

void handLoopCpu(benchmark::State& state) {
    HandLoop loop;
    for (auto _ : state)
        loop.frame();
}
BENCHMARK(handLoopCpu)->Unit(benchmark::kMicrosecond);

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
        EngineScene scene;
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
        HandLoop loop;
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

// Median-free but steady: the mean of many frames after a warm-up.
template <class F> double microsecondsPerFrame(F&& frame) {
    for (int i = 0; i < 20; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRuns = 200;
    for (int i = 0; i < kRuns; ++i)
        frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           kRuns;
}

// Rounds of each in turn and the median of each side, so a burst of load elsewhere on the
// machine does not decide the ratio.
void reportCpuRatio() {
    constexpr int kRounds = 5;
    std::vector<double> engineUs, handUs;
    for (int round = 0; round < kRounds; ++round) {
        {
            EngineScene scene;
            engineUs.push_back(microsecondsPerFrame([&] { scene.frame(); }));
        }
        HandLoop loop;
        handUs.push_back(microsecondsPerFrame([&] { loop.frame(); }));
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double engine = median(engineUs), hand = median(handUs);
    const double ratio = engine / hand;
    std::printf("engine frame %.0f us, hand-written loop %.0f us (medians of %d rounds): ratio %.2f (target "
                "<= 2.0) %s\n",
                engine, hand, kRounds, ratio, ratio <= 2.0 ? "ok" : "OVER TARGET");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    reportCpuRatio();
    benchmark::Shutdown();
    return 0;
}
