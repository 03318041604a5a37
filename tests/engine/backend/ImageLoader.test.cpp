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

namespace {
uint32_t crc32Of(std::string_view bytes) {
    uint32_t c = ~0u;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = c >> 1 ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// The PNG with a text chunk (keyword, NUL, text) put right after its header chunk.
std::string withText(const std::string& png, std::string_view keywordAndText) {
    std::string chunk = "tEXt" + std::string(keywordAndText);
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    return png.substr(0, afterHeader) + be(uint32_t(keywordAndText.size())) + chunk + be(crc32Of(chunk)) +
           png.substr(afterHeader);
}
} // namespace

// The pack stores colour premultiplied and says so; such a picture is taken as it is.
TEST(ImageLoader, APictureMarkedPremultipliedIsTakenAsItIs) {
    test::TempDir dir("img-pm");
    // premultiplied already: half-transparent grey, a quarter-transparent dark red
    Image stored{2, 1, {128, 128, 128, 128, 60, 0, 0, 64}};
    const std::string path = (dir.path / "p.png").string();
    ASSERT_TRUE(writePng(path, stored));
    const std::string png = *FileUtils::readFile(path);
    const std::vector<uint8_t> again{64, 64, 64, 128, 15, 0, 0, 64}; // multiplied a second time
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint8_t> want;
    };
    const Case cases[] = {
        {"marked", withText(png, std::string_view("alpha\0premultiplied", 19)), stored.pixels},
        {"other text", withText(png, std::string_view("alpha\0straight", 14)), again},
        {"other keyword", withText(png, std::string_view("Comment\0premultiplied", 21)), again},
        {"unmarked", png, again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = decodeImage(c.bytes, c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, c.want);
    }
    // A chunk length past the end of the bytes is no mark and no crash.
    std::string cut = withText(png, std::string_view("alpha\0premultiplied", 19)).substr(0, 40);
    cut[33] = char(0x7f);
    EXPECT_FALSE(decodeImage(cut, "cut.png"));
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
