#include "engine/services/ImageLoader.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ImageLoader, PngRoundTripComesBackPremultiplied) {
    test::TempDir dir("img");
    // Straight-alpha pixels as a painter saves them: opaque red, half-transparent white, clear green.
    Image straight{3, 1, {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0}};
    std::string path = (dir.path / "p.png").string();
    ASSERT_TRUE(writePng(path, straight));

    FileUtils::instance().setResourceRoot(dir.path.string());
    auto image = loadImage("p.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 1);
    std::vector<uint8_t> want{255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0};
    EXPECT_EQ(image->pixels, want);
}

TEST(ImageLoader, MissingBrokenAndEmptyPicturesWarnAndGiveNothing) {
    test::TempDir dir("img-bad");
    test::LogCapture log;
    FileUtils::instance().setResourceRoot(dir.path.string());
    EXPECT_FALSE(loadImage("img/none.png"));
    EXPECT_EQ(log.countContaining("img/none.png"), 1u);
    EXPECT_FALSE(decodeImage("not a picture", "junk.png"));
    EXPECT_EQ(log.countContaining("junk.png"), 1u);
    EXPECT_FALSE(writePng((dir.path / "e.png").string(), Image{}));
    EXPECT_FALSE(writePng((dir.path / "no/such/dir.png").string(), Image{1, 1, {1, 2, 3, 4}}));
}
