#pragma once
// A fresh director, resource folder and caches for every node test; fixture pictures are
// written into the folder by the test itself.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine::test {

inline constexpr float kFrame = 1.f / 60;

class SceneTest : public ::testing::Test {
  protected:
    Director& director = Director::instance();
    TempDir resources{"scene-test"};

    void SetUp() override {
        director.configure({});
        FileUtils::instance().setResourceRoot(resources.path.string());
        FileUtils::instance().setSearchPaths({});
    }
    void TearDown() override {
        director.purge();
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::current().drain();
    }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            director.step(dt);
    }
    // A picture of `w` × `h` pixels whose colour comes from `colour(x, y)` (y from the top).
    template <class F> void writePicture(const std::string& name, int w, int h, F colour) {
        Image image{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = colour(x, y);
                image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
            }
        std::filesystem::create_directories((resources.path / name).parent_path());
        ASSERT_TRUE(writePng((resources.path / name).string(), image));
    }
    void writeSolid(const std::string& name, int w, int h, Color4B c = {255, 255, 255, 255}) {
        writePicture(name, w, h, [c](int, int) { return c; });
    }
    void writeText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((resources.path / name).parent_path());
        std::ofstream(resources.path / name) << text;
    }
};

// The four corners of a quad as (x, y) pairs, for compact comparisons.
inline void expectCorners(const Quad& q, Rect r, const char* where, float tolerance = 1e-3f) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(q.bl.x, r.minX(), tolerance);
    EXPECT_NEAR(q.bl.y, r.minY(), tolerance);
    EXPECT_NEAR(q.tr.x, r.maxX(), tolerance);
    EXPECT_NEAR(q.tr.y, r.maxY(), tolerance);
    EXPECT_NEAR(q.br.x, r.maxX(), tolerance);
    EXPECT_NEAR(q.br.y, r.minY(), tolerance);
    EXPECT_NEAR(q.tl.x, r.minX(), tolerance);
    EXPECT_NEAR(q.tl.y, r.maxY(), tolerance);
}

} // namespace engine::test
