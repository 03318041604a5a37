/*
 * Checks particle systems loaded from property lists: how many particles live at a time, where
 * they stand, what they draw and which files are refused. A test writes a plist and its pictures
 * into the temporary resource folder, starts the system in a running scene, steps the director by
 * sixtieths of a second, then collects the quads in a DrawList and compares them. Pictures come
 * from a plain file, from data embedded in the plist, or from a packed atlas sheet. The last test
 * goes further and renders through a headless backend to compare pixels.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/backend/Backend.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PropertyList.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>

using namespace engine;
using namespace engine::test;

namespace {

// Encodes three bytes at a time as four digits of six bits. A short last group is filled up with
// zero bits, and its unused digits become '='. A single byte gives n = 1, so digits 0 and 1 are
// written, followed by "==".
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Compresses in a single deflate call, which works only because the output buffer is large enough
// from the start for Z_FINISH to complete.
std::string gzip(const std::string& bytes) {
    z_stream z{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound allows for the shorter zlib wrapper, so the extra 32 bytes make room for the
    // gzip one.
    std::string out(compressBound(uLong(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written. total_out
    // is read before deflateEnd releases the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Keeps a running scene and a white 4 x 4 dot ready, so that a test only has to write a plist and
// start it.
class ParticleTest : public SceneTest {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        // The base set-up comes first because it points the file services at this test's own
        // folder.
        SceneTest::SetUp();
        // The dot lies next to the plists in "particle/", which is why they can name it as just
        // "dot.png".
        writeSolid("particle/dot.png", 4, 4);
        scene = Scene::create();
        director.runWithScene(scene);
        frames(1);
    }
    // A gravity system; `extra` replaces or adds keys.
    void writeSystem(const std::string& name, std::map<std::string, std::string> extra = {}) {
        // With these defaults 100 particles living 2 seconds give 50 new ones a second, the figure
        // several tests count on. The lifespan has no variance, so the time at which a particle
        // dies can be worked out from its birth.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "<integer>100</integer>"},
            {"duration", "<real>-1</real>"},
            {"emitterType", "<integer>0</integer>"},
            {"particleLifespan", "<real>2</real>"},
            {"speed", "<real>100</real>"},
            {"angle", "<real>90</real>"},
            {"angleVariance", "<real>30</real>"},
            {"gravityx", "<real>0</real>"},
            {"gravityy", "<real>-50</real>"},
            {"startColorRed", "<real>1</real>"},
            {"startColorAlpha", "<real>1</real>"},
            {"finishColorAlpha", "<real>0</real>"},
            {"startParticleSize", "<real>8</real>"},
            {"finishParticleSize", "<real>-1</real>"},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>1</integer>"},
            {"textureFileName", "<string>dot.png</string>"},
            {"sourcePositionVariancex", "<real>10</real>"},
        };
        // An override with an empty value stays in the map but is skipped when the XML is written.
        // That is how a test leaves out a default key, as the refusal test does with maxParticles.
        for (auto& [k, v] : extra)
            keys[k] = v;
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
        for (auto& [k, v] : keys)
            if (!v.empty()) xml += "<key>" + k + "</key>" + v;
        writeText(name, xml + "</dict></plist>");
    }
    // Returns null without touching the scene when the plist can't be loaded, so callers can
    // assert on the result. Otherwise the system joins the running scene, and frames() then moves
    // it along.
    ParticleSystem* start(const std::string& name) {
        ParticleSystem* system = ParticleSystem::create(name);
        if (system) scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleTest, EmitsMaxParticlesOverTheirLifespanAndDrawsOneBatch) {
    writeSystem("particle/fire.plist");
    ParticleSystem* system = start("particle/fire.plist");
    ASSERT_TRUE(system);
    // 100 particles / 2 seconds of life = 50 a second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50);
    frames(30); // half a second at 50 a second
    EXPECT_NEAR(double(system->getParticleCount()), 25, 1);
    // Three seconds have now passed, more than one lifespan, so births and deaths balance near
    // 100. The lower bound of 95 leaves room for slots that are free between a death and the next
    // birth.
    frames(150); // the pool fills and then holds as old ones die
    EXPECT_LE(system->getParticleCount(), 100u);
    EXPECT_GE(system->getParticleCount(), 95u);
    DrawList list;
    scene->visit(list, {});
    // One quad is drawn per living particle, and the scene holds nothing else.
    EXPECT_EQ(list.quadCount(), system->getParticleCount());
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, system->getTexture());
    // added light goes out as the sheet's usual blend with colours that cover nothing
    EXPECT_EQ(list.batches()[0].blend, BlendFunc::premultiplied());
    // The premultiplied blend gives source + destination * (1 - alpha). With alpha 0 the
    // destination is kept whole, so the result is a plain sum, which is what the plist's blend
    // pair asks for.
    for (const Vertex& v : list.vertices())
        ASSERT_EQ(v.color.a, 0);
}

TEST_F(ParticleTest, AFiniteSystemStopsEmittingDiesOutAndCanRemoveItself) {
    // 100 particles / 1 second of life gives 100 a second, so half a second of emitting yields
    // about 50.
    writeSystem("particle/burst.plist",
                {{"duration", "<real>0.5</real>"}, {"particleLifespan", "<real>1</real>"}});
    ParticleSystem* system = start("particle/burst.plist");
    system->setAutoRemoveOnFinish(true);
    // 33 frames are 0.55 seconds, just past the duration, while the earliest particles still have
    // about 0.45 seconds to live.
    frames(33);
    EXPECT_FALSE(system->isActive());
    const size_t emitted = system->getParticleCount();
    EXPECT_NEAR(double(emitted), 50, 2);
    frames(30);
    EXPECT_LE(system->getParticleCount(), emitted) << "no new ones";
    // 103 frames, about 1.72 seconds, have passed by now. The last particle was born near 0.5 and
    // dead by about 1.5, so the system has had time to leave the scene. From here on only the
    // scene is asked, not the system.
    frames(40);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed once the last particle died";
}

TEST_F(ParticleTest, ASeededRandomRepeatsTheSameParticles) {
    writeSystem("particle/fire.plist");
    // Plays the same 20 frames from the same seed and returns the x of the corners drawn. The
    // horizontal spread of the start position and the varied angle make x depend on the random
    // numbers.
    auto run = [&] {
        Random::instance().fixSeed(42);
        ParticleSystem* system = start("particle/fire.plist");
        frames(20);
        DrawList list;
        system->visit(list, {});
        // Were the first system left in the scene, it would go on emitting during the second run
        // and take numbers from the shared generator.
        system->removeFromParent();
        std::vector<float> xs;
        for (const Vertex& v : list.vertices())
            xs.push_back(v.x);
        return xs;
    };
    const auto first = run();
    // Two empty lists would compare equal, so the first run must have drawn something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
    // The generator is a singleton that outlives this test, so the fixed seed must not leak into
    // later ones.
    Random::instance().unfixSeed();
}

TEST_F(ParticleTest, RadiusModeCirclesTheEmitterAtTheStartRadius) {
    // Both radii are 50, so a particle may turn about the emitter but neither approach it nor
    // drift away. After 20 frames at 90 degrees a second the oldest has turned by about 30
    // degrees, still at distance 50.
    writeSystem("particle/ring.plist", {{"emitterType", "<integer>1</integer>"},
                                        {"maxRadius", "<real>50</real>"},
                                        {"minRadius", "<real>50</real>"},
                                        {"rotatePerSecond", "<real>90</real>"},
                                        {"sourcePositionVariancex", "<real>0</real>"},
                                        {"sourcePositionx", "<real>200</real>"},
                                        {"sourcePositiony", "<real>300</real>"}});
    ParticleSystem* system = start("particle/ring.plist");
    // The emitter takes its place in the scene from the plist's source position, without a call to
    // setPosition.
    EXPECT_EQ(system->getPosition(), Vec2(200, 300));
    frames(20);
    DrawList list;
    scene->visit(list, {});
    ASSERT_GT(list.quadCount(), 0u);
    const auto& v = list.vertices();
    for (size_t i = 0; i < v.size(); i += 4) {
        // Vertices come in fours as bl, br, tl, tr, so 0 and 3 are opposite corners. Their
        // midpoint is the particle's centre however the quad is turned.
        const Vec2 centre{(v[i].x + v[i + 3].x) / 2, (v[i].y + v[i + 3].y) / 2};
        EXPECT_NEAR(centre.distance({200, 300}), 50, 0.01);
    }
}

TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesMoveWithIt) {
    // No speed, gravity or spread: a particle stays exactly where it was born, so any shift in x
    // comes from moving the emitter.
    writeSystem("particle/trail.plist", {{"speed", "<real>0</real>"},
                                         {"gravityy", "<real>0</real>"},
                                         {"sourcePositionVariancex", "<real>0</real>"}});
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystem* system = start("particle/trail.plist");
        // Set before the first step, so that the particles are born under the type being tested.
        system->setPositionType(type);
        frames(2);
        // No frame runs between this move and the visit, so the particles drawn are those born at
        // x = 0. Free ones must still show at 0, grouped ones at 100.
        system->setPosition(100, 0);
        DrawList list;
        system->visit(list, {});
        ASSERT_GT(list.quadCount(), 0u);
        const float x = (list.vertices()[0].x + list.vertices()[3].x) / 2;
        EXPECT_NEAR(x, type == ParticleSystem::PositionType::Free ? 0 : 100, 0.01);
        system->removeFromParent();
    }
}

// The plist names a picture that was never written, so the texture can only come from the embedded
// data. The same PNG is given once as it is and once gzipped, in base64 both times.
TEST_F(ParticleTest, TextureFromEmbeddedPngPlainOrGzipped) {
    const std::string png = *FileUtils::instance().getStringFromFile("particle/dot.png");
    for (const std::string& data : {base64(png), base64(gzip(png))}) {
        // Empties the cache so that the second round has to decode its own data rather than find
        // the texture of the first.
        TextureCache::instance().removeAllTextures();
        writeSystem("particle/embedded.plist", {{"textureFileName", "<string>gone.png</string>"},
                                                {"textureImageData", "<string>" + data + "</string>"}});
        ParticleSystem* system = ParticleSystem::create("particle/embedded.plist");
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->getTexture());
        EXPECT_EQ(system->getTexture()->pixelsWide(), 4);
    }
}

// The cases are XML cut off before its closing tags, a missing particle count, a count of a
// hundred million, an emitter type other than the 0 and 1 used above, and a file that doesn't
// exist.
TEST_F(ParticleTest, MalformedFilesAreRefusedWithAWarning) {
    writeText("particle/broken.plist", "<plist><dict><key>maxParticles</key>");
    writeSystem("particle/nocount.plist", {{"maxParticles", ""}});
    writeSystem("particle/huge.plist", {{"maxParticles", "<integer>100000000</integer>"}});
    writeSystem("particle/mode.plist", {{"emitterType", "<integer>7</integer>"}});
    for (const char* name : {"particle/broken.plist", "particle/nocount.plist", "particle/huge.plist",
                             "particle/mode.plist", "particle/none.plist"}) {
        // A new capture for each name, so the count of one covers that file's warning alone.
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        EXPECT_EQ(log.countContaining(name), 1u) << name;
    }
}

} // namespace

namespace {

// A 16 x 8 sheet: magenta, with two 4 x 4 frames whose upright quarters are red (top left),
// green (top right), blue (bottom left) and yellow (bottom right). "fx/up.png" stands at
// (8, 0); "fx/turned.png" at (12, 0) is stored turned 90 degrees clockwise.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kMagenta{255, 0, 255, 255};

// Takes coordinates within the 4 x 4 frame, y from the top: (0, 0) is red and (3, 3) yellow. Four
// different quarters make a wrong turn or flip show up as a wrong colour.
Color4B uprightQuarter(int x, int y) {
    return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kYellow);
}

// Magenta fills whatever belongs to no frame, so texture coordinates that stray outside one are
// noticed. For the turned frame, the stored texel (12, 0) shows the upright texel (0, 3), which is
// blue: the bottom left has moved to the top left.
Color4B sheetTexel(int x, int y) {
    if (y >= 4 || x < 8) return kMagenta;
    if (x < 12) return uprightQuarter(x - 8, y);
    // stored clockwise: the stored texel (sx, sy) shows the upright texel (sy, 3 - sx)
    return uprightQuarter(y, 3 - (x - 12));
}

// Reads the nearest texel without filtering, with v counted from the top row. The clamp matters at
// the far edge: u = 1 on a 16 pixel wide sheet gives 16, which becomes 15.
Color4B texelAt(const Texture2D& texture, Vec2 uv) {
    const int x = std::clamp(int(uv.x * float(texture.pixelsWide())), 0, texture.pixelsWide() - 1);
    const int y = std::clamp(int(uv.y * float(texture.pixelsHigh())), 0, texture.pixelsHigh() - 1);
    const uint8_t* p = texture.pixels().data() + (size_t(y) * size_t(texture.pixelsWide()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

// A particle whose texture the pack put into an atlas draws that frame's texels, turned upright
// when stored turned, and shares its batch with sprites of the same sheet.
TEST_F(ParticleTest, APackedTextureDrawsItsFrameAndBatchesWithTheSheetsSprites) {
    writePicture("atlas/fx.png", 16, 8, sheetTexel);
    auto frame = [](const char* name, int x, bool rotated) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>{4,4}</string></dict>";
    };
    // Describes both frames as 4 x 4 untrimmed pictures, then the index maps each picture name to
    // this plist. A particle file can therefore name "fx/up.png" although no such file is written.
    writeText("atlas/fx.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                  frame("fx/up.png", 8, false) + frame("fx/turned.png", 12, true) +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>fx.png</string></dict></dict></plist>");
    writeText(SpriteFrameCache::kAtlasIndex,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>fx/up.png</key><string>atlas/fx.plist</string>"
              "<key>fx/turned.png</key><string>atlas/fx.plist</string></dict></plist>");
    SpriteFrameCache::instance().removeSpriteFrames(); // reads the index afresh

    for (const char* picture : {"fx/up.png", "fx/turned.png"}) {
        SCOPED_TRACE(picture);
        writeSystem("spark.plist", {{"textureFileName", std::string("<string>") + picture + "</string>"},
                                    {"speed", "<real>0</real>"},
                                    {"gravityy", "<real>0</real>"}});
        // a sprite of the sheet, then the particles over it
        Sprite* mast = Sprite::createWithSpriteFrame(SpriteFrameCache::instance().pictureFrame("fx/up.png"));
        ASSERT_TRUE(mast);
        scene->addChild(mast);
        ParticleSystem* system = start("spark.plist");
        ASSERT_TRUE(system);
        // About 8 particles are born in 10 frames at 50 a second. Without speed or gravity they
        // just stay where they appeared.
        frames(10);
        DrawList list;
        scene->visit(list, {});
        ASSERT_GT(system->getParticleCount(), 0u);
        // A batch needs one texture and one blend, so a single one proves that sprite and
        // particles agree on both.
        ASSERT_EQ(list.batches().size(), 1u) << "the particles broke the sheet's batch";
        Texture2D* sheet = TextureCache::instance().textureForKey("atlas/fx.png");
        ASSERT_TRUE(sheet);
        EXPECT_EQ(system->getTexture(), sheet);
        // each particle corner a quarter in towards the middle shows the upright picture's corner
        const auto& v = list.vertices();
        const std::array<Color4B, 4> expected{kBlue, kYellow, kRed, kGreen}; // bl, br, tl, tr
        for (size_t q = 4; q < v.size(); q += 4) {                           // the first quad is the sprite's
            const Vec2 middle{(v[q].u + v[q + 3].u) / 2, (v[q].v + v[q + 3].v) / 2};
            for (size_t k = 0; k < 4; ++k) {
                const Vec2 corner{v[q + k].u, v[q + k].v};
                // The exact corner lies on the border between texels, where the neighbour may be
                // picked. For the upright frame the bottom left is texel position (8, 4), already
                // magenta; a quarter of the way to the middle (10, 2) is (8.5, 3.5), inside the
                // blue quarter.
                const Color4B seen = texelAt(*sheet, corner + (middle - corner) * 0.25f);
                EXPECT_EQ(seen, expected[k]) << "corner " << k << " of particle " << q / 4;
            }
        }
        // Both nodes go, so that in the next round the first quad is again the sprite's.
        system->removeFromParent();
        mast->removeFromParent();
    }
}

// Added light goes out as the usual blend with colours that cover nothing, so that it batches with
// sprites; on screen it must be the very pixels that adding them gave.
TEST_F(ParticleTest, AddedLightShowsThePixelsAddingGave) {
    constexpr int kSize = 32;
    auto backend =
        Backend::create({.kind = BackendKind::Headless, .windowWidth = kSize, .windowHeight = kSize});
    if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
    // Alpha runs from 20 to 230 across the picture and green falls from 200 to 60 down it, so the
    // comparison covers partly transparent texels and not just solid ones.
    writePicture("particle/soft.png", 8, 8, [](int x, int y) {
        return Color4B{255, uint8_t(200 - 20 * y), 90, uint8_t(30 * x + 20)};
    });
    // Start and finish colours agree, so a particle has the same colour at whatever age it is
    // drawn. That lets the reference quads below use one fixed alpha.
    writeSystem("glow.plist", {{"textureFileName", "<string>particle/soft.png</string>"},
                               {"startColorGreen", "<real>0.5</real>"},
                               {"startColorAlpha", "<real>0.6</real>"},
                               {"finishColorRed", "<real>1</real>"},
                               {"finishColorGreen", "<real>0.5</real>"},
                               {"finishColorAlpha", "<real>0.6</real>"},
                               {"startParticleSize", "<real>12</real>"},
                               {"speed", "<real>20</real>"},
                               {"gravityy", "<real>0</real>"},
                               {"sourcePositionx", "<real>16</real>"},
                               {"sourcePositiony", "<real>16</real>"}});
    ParticleSystem* system = start("glow.plist");
    ASSERT_TRUE(system);
    frames(20);
    DrawList drawn;
    system->visit(drawn, {});
    ASSERT_GT(drawn.quadCount(), 3u);
    // the same quads with their colours' cover put back, added
    DrawList added;
    const auto& v = drawn.vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        Quad q{v[i], v[i + 1], v[i + 2], v[i + 3]};
        for (Vertex* corner : {&q.bl, &q.br, &q.tl, &q.tr})
            corner->color.a = 153; // 0.6 of 255
        // Factors of 1 and 1 add source and destination directly, with alpha having no say in the
        // colours. This is the reference that the drawn list has to match.
        added.addQuad(q, system->getTexture(), BlendFunc{1, 1});
    }
    auto render = [&](const DrawList& list) {
        Renderer& r = Renderer::instance();
        // The background isn't black on purpose: over black, light that covers and light that adds
        // would look the same.
        r.beginTarget(nullptr, {0.1f, 0.3f, 0.2f, 1});
        r.draw(list, {{kSize, kSize}, {0, 0, kSize, kSize}});
        r.endTarget();
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = r.readPixels(w, h);
        // The two blends leave different alpha in the target, so it is made equal before
        // comparing.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255; // the screen shows colours only
        return pixels;
    };
    const std::vector<uint8_t> want = render(added);
    // Rendering an empty list gives the bare background. Without this check, two blank pictures
    // would pass as equal.
    EXPECT_NE(want, render(DrawList{})) << "the particles drew nothing";
    EXPECT_EQ(render(drawn), want);
}
