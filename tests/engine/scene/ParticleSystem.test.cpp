#include "engine/scene/ParticleSystem.h"

#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/services/PropertyList.h"

#include <zlib.h>

#include <map>

using namespace engine;
using namespace engine::test;

namespace {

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

std::string gzip(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(compressBound(uLong(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class ParticleTest : public SceneTest {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        writeSolid("particle/dot.png", 4, 4);
        scene = Scene::create();
        director.runWithScene(scene);
        frames(1);
    }
    // A gravity system; `extra` replaces or adds keys.
    void writeSystem(const std::string& name, std::map<std::string, std::string> extra = {}) {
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
        for (auto& [k, v] : extra)
            keys[k] = v;
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
        for (auto& [k, v] : keys)
            if (!v.empty()) xml += "<key>" + k + "</key>" + v;
        writeText(name, xml + "</dict></plist>");
    }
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
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50);
    frames(30); // half a second at 50 a second
    EXPECT_NEAR(double(system->getParticleCount()), 25, 1);
    frames(150); // the pool fills and then holds as old ones die
    EXPECT_LE(system->getParticleCount(), 100u);
    EXPECT_GE(system->getParticleCount(), 95u);
    DrawList list;
    scene->visit(list, {});
    EXPECT_EQ(list.quadCount(), system->getParticleCount());
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, system->getTexture());
    EXPECT_EQ(list.batches()[0].blend, (BlendFunc{1, 1}))
        << "source alpha becomes one for premultiplied colours";
}

TEST_F(ParticleTest, AFiniteSystemStopsEmittingDiesOutAndCanRemoveItself) {
    writeSystem("particle/burst.plist",
                {{"duration", "<real>0.5</real>"}, {"particleLifespan", "<real>1</real>"}});
    ParticleSystem* system = start("particle/burst.plist");
    system->setAutoRemoveOnFinish(true);
    frames(33);
    EXPECT_FALSE(system->isActive());
    const size_t emitted = system->getParticleCount();
    EXPECT_NEAR(double(emitted), 50, 2);
    frames(30);
    EXPECT_LE(system->getParticleCount(), emitted) << "no new ones";
    frames(40);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed once the last particle died";
}

TEST_F(ParticleTest, ASeededRandomRepeatsTheSameParticles) {
    writeSystem("particle/fire.plist");
    auto run = [&] {
        Random::instance().fixSeed(42);
        ParticleSystem* system = start("particle/fire.plist");
        frames(20);
        DrawList list;
        system->visit(list, {});
        system->removeFromParent();
        std::vector<float> xs;
        for (const Vertex& v : list.vertices())
            xs.push_back(v.x);
        return xs;
    };
    const auto first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
    Random::instance().unfixSeed();
}

TEST_F(ParticleTest, RadiusModeCirclesTheEmitterAtTheStartRadius) {
    writeSystem("particle/ring.plist", {{"emitterType", "<integer>1</integer>"},
                                        {"maxRadius", "<real>50</real>"},
                                        {"minRadius", "<real>50</real>"},
                                        {"rotatePerSecond", "<real>90</real>"},
                                        {"sourcePositionVariancex", "<real>0</real>"},
                                        {"sourcePositionx", "<real>200</real>"},
                                        {"sourcePositiony", "<real>300</real>"}});
    ParticleSystem* system = start("particle/ring.plist");
    EXPECT_EQ(system->getPosition(), Vec2(200, 300));
    frames(20);
    DrawList list;
    scene->visit(list, {});
    ASSERT_GT(list.quadCount(), 0u);
    const auto& v = list.vertices();
    for (size_t i = 0; i < v.size(); i += 4) {
        const Vec2 centre{(v[i].x + v[i + 3].x) / 2, (v[i].y + v[i + 3].y) / 2};
        EXPECT_NEAR(centre.distance({200, 300}), 50, 0.01);
    }
}

TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesMoveWithIt) {
    writeSystem("particle/trail.plist", {{"speed", "<real>0</real>"},
                                         {"gravityy", "<real>0</real>"},
                                         {"sourcePositionVariancex", "<real>0</real>"}});
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystem* system = start("particle/trail.plist");
        system->setPositionType(type);
        frames(2);
        system->setPosition(100, 0);
        DrawList list;
        system->visit(list, {});
        ASSERT_GT(list.quadCount(), 0u);
        const float x = (list.vertices()[0].x + list.vertices()[3].x) / 2;
        EXPECT_NEAR(x, type == ParticleSystem::PositionType::Free ? 0 : 100, 0.01);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, TextureFromEmbeddedPngPlainOrGzipped) {
    const std::string png = *FileUtils::instance().getStringFromFile("particle/dot.png");
    for (const std::string& data : {base64(png), base64(gzip(png))}) {
        TextureCache::instance().removeAllTextures();
        writeSystem("particle/embedded.plist", {{"textureFileName", "<string>gone.png</string>"},
                                                {"textureImageData", "<string>" + data + "</string>"}});
        ParticleSystem* system = ParticleSystem::create("particle/embedded.plist");
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->getTexture());
        EXPECT_EQ(system->getTexture()->pixelsWide(), 4);
    }
}

TEST_F(ParticleTest, MalformedFilesAreRefusedWithAWarning) {
    writeText("particle/broken.plist", "<plist><dict><key>maxParticles</key>");
    writeSystem("particle/nocount.plist", {{"maxParticles", ""}});
    writeSystem("particle/huge.plist", {{"maxParticles", "<integer>100000000</integer>"}});
    writeSystem("particle/mode.plist", {{"emitterType", "<integer>7</integer>"}});
    for (const char* name : {"particle/broken.plist", "particle/nocount.plist", "particle/huge.plist",
                             "particle/mode.plist", "particle/none.plist"}) {
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        EXPECT_EQ(log.countContaining(name), 1u) << name;
    }
}

} // namespace
