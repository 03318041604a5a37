/*
 * Decodes PNG pictures and checks that their RGBA pixels come out multiplied by alpha, unless a
 * text chunk marks them as multiplied already. Small pictures are written with writePng, then
 * altered byte by byte with hand-made chunks to try the mark, near misses of it and damaged files.
 * The last test compares a sample of real pictures with what SDL_image decodes.
 */
#include "engine/services/ImageLoader.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    return FileUtils::readFile(path.string()).value_or("");
}

// PNG stores its numbers with the highest byte first, so 19 becomes 0, 0, 0, 19.
std::string bigEndian(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG chunk as the format lays it out: length, type, data, CRC of type and data.
std::string chunk(const std::string& type, const std::string& data) {
    // The CRC covers type and data but not the length, so these two are joined first.
    const std::string body = type + data;
    const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return bigEndian(uint32_t(data.size())) + body + bigEndian(crc);
}

// The pictures as a painter saves them (straight alpha) and what a texture must hold.
const Image straight{3, 1, {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0}};
// The half-clear white becomes 255 * 128 / 255 = 128, and the green with alpha 0 loses its colour
// entirely.
const std::vector<uint8_t> multiplied{255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0};

} // namespace

TEST(ImageLoader, PngRoundTripComesBackPremultiplied) {
    test::TempDir dir("img");
    std::string path = (dir.path / "p.png").string();
    ASSERT_TRUE(writePng(path, straight));

    // Set on the shared instance and not put back, so a test that loads by name must set its own
    // root first.
    FileUtils::instance().setResourceRoot(dir.path.string());
    auto image = loadImage("p.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, multiplied);
}

TEST(ImageLoader, OnlyThePacksPremultipliedMarkSkipsMultiplying) {
    test::TempDir dir("img-mark");
    const fs::path path = dir.path / "p.png";
    ASSERT_TRUE(writePng(path.string(), straight));
    const std::string png = readFile(path);
    const size_t afterHeader = 8 + 25; // signature, IHDR
    // The closing IEND chunk has no data and takes 12 bytes: length, type and CRC. Inserting here
    // lands after the pixel data, between two whole chunks.
    const size_t beforeEnd = png.size() - 12;
    // The explicit length is needed because a plain literal would stop at the zero byte: 5 + 1 +
    // 13 = 19.
    const std::string mark("alpha\0premultiplied", 19);
    struct Case {
        const char* what;
        size_t at;
        std::string chunk;
        bool taken; // pixels kept as stored
    } cases[] = {
        {"mark after the header", afterHeader, chunk("tEXt", mark), true},
        {"mark after the pixels", beforeEnd, chunk("tEXt", mark), true},
        {"other text", afterHeader, chunk("tEXt", std::string("alpha\0straight", 14)), false},
        {"other keyword", afterHeader, chunk("tEXt", std::string("Alpha\0premultiplied", 19)), false},
        {"longer text", afterHeader, chunk("tEXt", mark + "!"), false},
        {"mark in another chunk kind", afterHeader, chunk("zTXt", mark), false},
    };
    for (const Case& c : cases) {
        std::string marked = png;
        marked.insert(c.at, c.chunk);
        auto image = decodeImage(marked, c.what);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->pixels, c.taken ? straight.pixels : multiplied) << c.what;
    }
}

TEST(ImageLoader, MissingBrokenAndEmptyPicturesWarnAndGiveNothing) {
    test::TempDir dir("img-bad");
    test::LogCapture log;
    FileUtils::instance().setResourceRoot(dir.path.string());
    EXPECT_FALSE(loadImage("img/none.png"));
    EXPECT_EQ(log.countContaining("img/none.png"), 1u);
    EXPECT_FALSE(decodeImage("not a picture", "junk.png"));
    EXPECT_EQ(log.countContaining("junk.png"), 1u);

    ASSERT_TRUE(writePng((dir.path / "p.png").string(), straight));
    const std::string png = readFile(dir.path / "p.png");
    // Cut short, and a chunk claiming more bytes than the file has.
    EXPECT_FALSE(decodeImage(png.substr(0, png.size() / 2), "half.png"));
    EXPECT_EQ(log.countContaining("half.png"), 1u);
    std::string lying = png;
    // The claimed length is 2147483647, so it must be checked against the bytes left before it is
    // used to step ahead.
    lying.insert(8 + 25, bigEndian(0x7fffffff) + "tEXtalpha");
    EXPECT_FALSE(decodeImage(lying, "lying.png"));
    EXPECT_EQ(log.countContaining("lying.png"), 1u);

    EXPECT_FALSE(writePng((dir.path / "e.png").string(), Image{}));
    EXPECT_FALSE(writePng((dir.path / "no/such/dir.png").string(), Image{1, 1, {1, 2, 3, 4}}));
}

// The pack's pictures (RGB and RGBA) give the pixels the desktop's SDL_image gives, multiplied by
// alpha the plain way (rounded division) unless the pack marked them as multiplied already.
TEST(ImageLoader, PackPicturesDecodeAsSdlImageDecodesThem) {
    const char* res = std::getenv("TARROWIND_RES");
    if (!res || !fs::is_directory(res)) GTEST_SKIP() << "the resource pack is not built";
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(res))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    // Directory order is unspecified; sorting makes the sample below the same on each run.
    std::sort(pictures.begin(), pictures.end());
    ASSERT_GT(pictures.size(), 20u);
    int rgb = 0;
    // Takes a spread of pictures, not all of a large pack: 100 give a step of 2 and 50
    // comparisons, 30 give a step of 1.
    for (size_t i = 0; i < pictures.size(); i += std::max<size_t>(1, pictures.size() / 40)) {
        const std::string bytes = readFile(pictures[i]);
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_TRUE(loaded) << pictures[i];
        // Counted before the conversion, after which each picture has four bytes per pixel.
        rgb += loaded->format->BytesPerPixel == 3;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(rgba);
        const bool marked = bytes.find(std::string("tEXtalpha\0premultiplied", 23)) != std::string::npos;
        std::vector<uint8_t> want;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows may be padded, so each is found by the pitch, not by width * 4.
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            for (int x = 0; x < rgba->w * 4; x += 4) {
                const unsigned a = row[x + 3];
                // Adding 127 rounds to the nearest: 201 at alpha 100 gives 20227 / 255 = 79, where
                // plain division would give 78.
                for (int c = 0; c < 3; ++c)
                    want.push_back(marked ? row[x + c] : uint8_t((row[x + c] * a + 127) / 255));
                want.push_back(uint8_t(a));
            }
        }
        const int w = rgba->w, h = rgba->h;
        SDL_FreeSurface(rgba);

        auto image = decodeImage(bytes, pictures[i].string());
        ASSERT_TRUE(image) << pictures[i];
        EXPECT_EQ(image->width, w) << pictures[i];
        EXPECT_EQ(image->height, h) << pictures[i];
        // Compared as a bool so that a mismatch prints the file's name and not every pixel.
        EXPECT_TRUE(image->pixels == want) << pictures[i] << " differs";
    }
    EXPECT_GT(rgb, 0) << "no picture without alpha among those compared";
}
