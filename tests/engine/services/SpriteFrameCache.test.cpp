/*
 * Drives the sprite frame and texture caches through real files: the fixture writes PNGs and
 * property lists under a temporary resource root, a cache loads them by name, and the tests read
 * back frames in pixels, points and texture coordinates. Both caches, the autorelease pool, the
 * search paths and the content scale are shared by the whole process, so tear-down clears the
 * caches and pool and resets the scale between tests. Warnings are checked by searching captured
 * log lines for a file name or phrase. The opacity test needs no files and builds its sheet in
 * memory.
 */
#include "engine/services/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/ContentScale.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace engine;

namespace {

// Both arguments are key and value elements pasted in unescaped, so they must already be
// well-formed. An empty `frames` still leaves a "frames" dictionary in the list, which is a
// different case from a list without one.
std::string plist(const std::string& frames, const std::string& metadata) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// A resource pack in a temp folder with a 64 × 32 sheet under "sheets/".
class SpriteSheets : public ::testing::Test {
  protected:
    // Tests name files without the search path: "sheets/boat.png" is found at
    // w640/sheets/boat.png. The picture is 64 × 32 × 4 bytes of 255, so opaque white.
    void SetUp() override {
        std::filesystem::create_directories(dir.path / "w640/sheets");
        ASSERT_TRUE(writePng((dir.path / "w640/sheets/boat.png").string(),
                             Image{64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)}));
        FileUtils::instance().setResourceRoot(dir.path.string());
        FileUtils::instance().setSearchPaths({"w640"});
    }
    // Frames hold their textures, so they are dropped first, and the drain then lets go of what
    // still waits in the pool. A scale left at 2 would halve the point sizes a later test reads.
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::current().drain();
        setContentScaleFactor(1);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a cache reads it. The folder must exist already, because opening a stream does not
    // create one.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path / "w640" / name) << text;
    }

    test::TempDir dir{"sheets"};
    test::LogCapture log;
};

// The sail is trimmed and turned, with its frame size given upright: 10 × 20 here, though it lies
// 20 × 10 in the sheet. The mast is the plain case. The last entry has an unreadable rectangle,
// and should be skipped without failing the sheet.
const char* kFormat2Frames = R"(
  <key>sail.png</key><dict>
    <key>frame</key><string>{{2,4},{10,20}}</string>
    <key>offset</key><string>{1,-2}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{0,0},{10,20}}</string>
    <key>sourceSize</key><string>{14,26}</string>
  </dict>
  <key>mast.png</key><dict>
    <key>frame</key><string>{{30,0},{8,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceSize</key><string>{8,8}</string>
  </dict>
  <key>broken.png</key><dict><key>frame</key><string>nonsense</string></dict>)";

} // namespace

TEST_F(SpriteSheets, ReadsFramesAndTheTextureBesideTheList) {
    write("sheets/boat.plist", plist(kFormat2Frames, "<key>format</key><integer>2</integer>"
                                                     "<key>textureFileName</key><string>boat.png</string>"));
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/boat.plist"));
    // Three entries give two frames, and the skipped one is named in a single warning.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(log.countContaining("broken.png"), 1u);
    // The picture's name is taken relative to the list's own folder, so "boat.png" in
    // "sheets/boat.plist" becomes "sheets/boat.png". The same string is the texture cache's key
    // below.
    EXPECT_EQ(SpriteFrameCache::textureFileOf("sheets/boat.plist"), "sheets/boat.png");

    SpriteFrame* sail = cache.spriteFrameByName("sail.png");
    ASSERT_TRUE(sail);
    EXPECT_EQ(sail->texture(), TextureCache::instance().textureForKey("sheets/boat.png"));
    EXPECT_TRUE(sail->isRotated());
    EXPECT_EQ(sail->rectInPixels(), Rect(2, 4, 10, 20));
    EXPECT_EQ(sail->offsetInPixels(), Vec2(1, -2));
    EXPECT_EQ(sail->originalSizeInPixels(), Size(14, 26));
    // Frames keep pixels and divide by the scale in force when asked, so a change after loading
    // shows at once: (2,4,10,20) reads as (1,2,5,10), and 14 × 26 as 7 × 13.
    setContentScaleFactor(2);
    EXPECT_EQ(sail->rect(), Rect(1, 2, 5, 10));
    EXPECT_EQ(sail->originalSize(), Size(7, 13));

    // Stored turned clockwise: 20 wide, 10 high from (2,4). The upright bottom-left sits at the stored
    // top-left.
    auto uv = sail->texCoords();
    // Corners come in the order bottom-left, bottom-right, top-left, top-right, and v grows down
    // the sheet. The turned sail's upright top-right is therefore at (2 + 20, 4 + 10) = (22, 14).
    EXPECT_FLOAT_EQ(uv[0].x, 2 / 64.f); // bl
    EXPECT_FLOAT_EQ(uv[0].y, 4 / 32.f);
    EXPECT_FLOAT_EQ(uv[3].x, 22 / 64.f); // tr
    EXPECT_FLOAT_EQ(uv[3].y, 14 / 32.f);
    // The upright mast covers x 30 to 38 and y 0 to 8, so its bottom edge has the larger v, 8/32.
    auto mast = cache.spriteFrameByName("mast.png")->texCoords();
    EXPECT_FLOAT_EQ(mast[2].x, 30 / 64.f); // tl
    EXPECT_FLOAT_EQ(mast[2].y, 0);
    EXPECT_FLOAT_EQ(mast[1].y, 8 / 32.f); // br

    cache.removeSpriteFramesFromFile("sheets/boat.plist");
    EXPECT_EQ(cache.spriteFrameByName("sail.png"), nullptr);
    EXPECT_FALSE(cache.isLoaded("sheets/boat.plist"));
}

// One sprite is described in three list formats and must come out the same from each. Only the
// format 2 list above has a turned sprite.
TEST_F(SpriteSheets, EveryFormatGivesTheSameFrame) {
    struct Case {
        int format;
        const char* entry;
    };
    // Format 0 spells each number under its own key, format 1 packs them into brace strings, and
    // format 3 uses other key names for the same strings. Formats 0 and 1 give no rotation here
    // and must read as upright.
    const Case cases[] = {
        {0,
         "<key>x</key><real>2</real><key>y</key><real>4</real><key>width</key><real>10</real>"
         "<key>height</key><real>20</real><key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><real>14</real><key>originalHeight</key><real>26</real>"},
        {1, "<key>frame</key><string>{{2,4},{10,20}}</string><key>offset</key><string>{1,-2}</string>"
            "<key>sourceSize</key><string>{14,26}</string>"},
        {3, "<key>textureRect</key><string>{{2,4},{10,20}}</string><key>spriteOffset</key><string>{1,-2}</"
            "string>"
            "<key>spriteSourceSize</key><string>{14,26}</string><key>textureRotated</key><false/>"},
    };
    auto& cache = SpriteFrameCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string name = "sheets/f" + std::to_string(c.format) + ".plist";
        write(name, plist(std::string("<key>piece.png</key><dict>") + c.entry + "</dict>",
                          "<key>format</key><integer>" + std::to_string(c.format) +
                              "</integer><key>textureFileName</key><string>boat.png</string>"));
        ASSERT_TRUE(cache.addSpriteFramesWithFile(name));
        SpriteFrame* f = cache.spriteFrameByName("piece.png");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rectInPixels(), Rect(2, 4, 10, 20));
        EXPECT_EQ(f->offsetInPixels(), Vec2(1, -2));
        EXPECT_EQ(f->originalSizeInPixels(), Size(14, 26));
        EXPECT_FALSE(f->isRotated());
        // The lists share the name "piece.png". Without this removal, a format that added no frame
        // would still find the previous one and pass.
        cache.removeSpriteFramesFromFile(name);
    }
}

// Each list fails at a different stage: XML cut short, no frames, an unsupported format, a picture
// that does not exist. A refused list must not count as loaded.
TEST_F(SpriteSheets, MalformedOrIncompleteSheetsAreRefusedWithAWarning) {
    struct Case {
        const char* file;
        std::string text;
        const char* warningPart;
    };
    // The last list states no format, yet its warning is about the picture, so a missing format is
    // not an error in itself.
    const Case cases[] = {
        {"sheets/cut.plist", "<plist><dict><key>frames</key><dict>", "sheets/cut.plist"},
        {"sheets/noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {"sheets/future.plist", plist("", "<key>format</key><integer>9</integer>"), "unknown format"},
        {"sheets/nopic.plist", plist("", "<key>textureFileName</key><string>gone.png</string>"),
         "sheets/gone.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(c.file));
        EXPECT_GE(log.countContaining(c.warningPart), 1u);
        EXPECT_FALSE(SpriteFrameCache::instance().isLoaded(c.file));
    }
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/absent.plist"));
}

// Both sheets define "flag.png", at x 0 and x 8, and the later one takes the name. Removing the
// first may only drop names that still belong to it, and x = 8 at the end shows which frame
// survived.
TEST_F(SpriteSheets, RemovingASheetSparesANameAnotherSheetTookOver) {
    auto entry = [](int x) {
        return "<key>flag.png</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string></dict>";
    };
    // These lists name no picture, so the list's own name with a .png ending is used: a.plist
    // needs a.png beside it, hence the copies below.
    write("sheets/a.plist", plist(entry(0), "<key>format</key><integer>1</integer>"));
    write("sheets/b.plist", plist(entry(8), "<key>format</key><integer>1</integer>"));
    std::filesystem::copy_file(dir.path / "w640/sheets/boat.png", dir.path / "w640/sheets/a.png");
    std::filesystem::copy_file(dir.path / "w640/sheets/boat.png", dir.path / "w640/sheets/b.png");
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/a.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/b.plist"));
    cache.removeSpriteFramesFromFile("sheets/a.plist");
    ASSERT_TRUE(cache.spriteFrameByName("flag.png"));
    EXPECT_EQ(cache.spriteFrameByName("flag.png")->rectInPixels().minX(), 8);
}

TEST_F(SpriteSheets, TextureCacheSharesByNameAndDropsWhatNobodyUses) {
    auto& textures = TextureCache::instance();
    Texture2D* boat = textures.addImage("sheets/boat.png");
    ASSERT_TRUE(boat);
    // A second request for the same name gives the same object, not another load.
    EXPECT_EQ(textures.addImage("sheets/boat.png"), boat);
    EXPECT_EQ(boat->pixelsWide(), 64);
    EXPECT_EQ(textures.addImage("img/missing.png"), nullptr);
    EXPECT_EQ(log.countContaining("img/missing.png"), 1u);

    // The counted pointer keeps the frame, and through it the texture, alive past the drain below.
    RefPtr<SpriteFrame> held = SpriteFrame::createWithTexture(boat);
    // The null entry takes no time either: two frames of 0.1 s last 0.2 s.
    RefPtr<Animation> anim = Animation::create({held.get(), nullptr, held.get()}, 0.1f);
    EXPECT_EQ(anim->frames().size(), 2u); // a missing frame is left out
    EXPECT_FLOAT_EQ(anim->duration(), 0.2f);
    // References waiting in the pool would also keep the texture in use. Draining first leaves the
    // held frame and the animation as the reason it survives.
    AutoreleasePool::current().drain();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.textureForKey("sheets/boat.png"), boat); // the frame still holds it
    // The animation lists the same frame, so both must go before the texture counts as unused.
    held.reset();
    anim.reset();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.size(), 0u);
}

// A picture file asked for by name comes from the atlas the pack's index names, loaded on that
// first use; one the index does not name, or one its atlas lacks, is the file of that name.
TEST_F(SpriteSheets, PicturesComeFromTheirAtlasElseFromTheirOwnFile) {
    std::filesystem::create_directories(dir.path / "w640/atlas");
    std::filesystem::create_directories(dir.path / "w640/img");
    // The picture lies in another folder than the list. The ".." must be folded away, or the
    // texture would be cached under a second key instead of "sheets/boat.png", as checked below.
    write("atlas/boat.plist",
          plist(R"(<key>img/mast.png</key><dict><key>frame</key><string>{{30,2},{8,6}}</string>
                   <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
                   <key>sourceSize</key><string>{8,6}</string></dict>)",
                "<key>format</key><integer>2</integer>"
                "<key>textureFileName</key><string>../sheets/boat.png</string>"));
    // The index maps a picture's name to the list of its atlas. It names the sail although that
    // atlas lacks it, and leaves out the flag, which sets up the fallbacks below.
    write(SpriteFrameCache::kAtlasIndex, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>img/mast.png</key><string>atlas/boat.plist</string>
  <key>img/sail.png</key><string>atlas/boat.plist</string>
</dict></plist>)");
    // The loose pictures differ in size from each other and from the atlas part, so a frame's size
    // tells which source it came from.
    ASSERT_TRUE(
        writePng((dir.path / "w640/img/sail.png").string(), Image{4, 2, std::vector<uint8_t>(32, 9)}));
    ASSERT_TRUE(
        writePng((dir.path / "w640/img/flag.png").string(), Image{3, 5, std::vector<uint8_t>(60, 9)}));
    auto& cache = SpriteFrameCache::instance();

    SpriteFrame* mast = cache.pictureFrame("img/mast.png");
    ASSERT_TRUE(mast);
    // Nothing loaded this list explicitly; asking for the picture did.
    EXPECT_TRUE(cache.isLoaded("atlas/boat.plist"));
    EXPECT_EQ(mast->texture(), TextureCache::instance().textureForKey("sheets/boat.png"));
    EXPECT_EQ(mast->rectInPixels(), Rect(30, 2, 8, 6));
    EXPECT_EQ(cache.pictureFrame("img/mast.png"), mast);

    struct Case {
        const char* file;
        Size size; // in pixels; zero when there is nothing to show
        size_t warnings;
    };
    const Case cases[] = {
        {"img/flag.png", {3, 5}, 0}, // not in the index: its own file
        {"img/sail.png", {4, 2}, 1}, // the index names an atlas that lacks it: said, then the file
        {"img/gone.png", {0, 0}, 1}, // nowhere: the missing file is named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The log keeps lines from earlier steps, so only the growth in the count belongs to this
        // case.
        const size_t before = log.countContaining(c.file);
        SpriteFrame* frame = cache.pictureFrame(c.file);
        EXPECT_EQ(frame ? frame->rectInPixels().size : Size{}, c.size);
        EXPECT_EQ(log.countContaining(c.file) - before, c.warnings);
    }

    // Sprites and nine-slice sprites made from the file name show the atlas's part.
    Sprite* sprite = Sprite::create("img/mast.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getSpriteFrame(), mast);
    // The rectangle is relative to the picture, not the atlas. The mast starts at (30,2), so a
    // part at (2,1) of 4 × 3 begins at (32,3) and ends at (36,6).
    Scale9Sprite* part = Scale9Sprite::create("img/mast.png", {2, 1, 4, 3}, {});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getOriginalSize(), Size(4, 3));
    // The bounds start inside out, so the first vertex replaces them. Opposite corners of each
    // quad are enough to find the extent.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (const Quad& q : part->localQuads())
        for (const Vertex& v : {q.bl, q.tr}) {
            u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
            v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
        }
    EXPECT_FLOAT_EQ(u0, 32 / 64.f); // pixels 32 … 36 across, 3 … 6 down of the atlas
    EXPECT_FLOAT_EQ(u1, 36 / 64.f);
    EXPECT_FLOAT_EQ(v0, 3 / 32.f);
    EXPECT_FLOAT_EQ(v1, 6 / 32.f);

    // Forgetting the frames forgets the index too: a pack found elsewhere is read afresh.
    cache.removeSpriteFrames();
    // The atlas list is still on disk, and no loose img/mast.png exists. Null therefore shows that
    // the old index is no longer consulted.
    std::filesystem::remove(dir.path / "w640" / SpriteFrameCache::kAtlasIndex);
    EXPECT_EQ(cache.pictureFrame("img/mast.png"), nullptr);
}

// A frame of a sheet is opaque when it and the ring of texels filtering reads around it are;
// the answer follows the texture's pixels when they are replaced.
TEST(SpriteFrameOpacity, TheFrameAndTheRingAroundItMustBeOpaque) {
    // 8 × 8, see-through but for the opaque block x 2..6, y 1..5 (5 × 5 texels).
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    for (int y = 1; y < 6; ++y)
        for (int x = 2; x < 7; ++x)
            pixels[size_t(y * 8 + x) * 4 + 3] = 255;
    RefPtr<Texture2D> sheet(Texture2D::create(8, 8, pixels));
    ASSERT_TRUE(sheet);
    // The sheet as a whole is see-through, so an opaque answer below can only come from looking at
    // the frame's own area.
    ASSERT_FALSE(sheet->isOpaque());
    // The first frame covers x 3..5 and y 2..4, and its ring reaches x 2..6 and y 1..5, exactly
    // the block. Turned, {4,2,3,1} covers x 4, y 2..4, with a ring inside the block; upright it
    // covers x 4..6, and its ring touches the clear column 7.
    const struct Case {
        const char* what;
        Rect rect;
        bool rotated;
        bool opaque;
    } cases[] = {
        {"inside with its ring", {3, 2, 3, 3}, false, true},
        {"the whole block: its ring is see-through", {2, 1, 5, 5}, false, false},
        {"turned: 1 wide, 3 high in the sheet", {4, 2, 3, 1}, true, true},
        {"the same upright: 3 wide, past the block", {4, 2, 3, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteFrame* frame = SpriteFrame::create(sheet.get(), c.rect, c.rotated, {}, c.rect.size);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->isOpaque(), c.opaque);
    }
    // Asked once before the pixels change, so that an answer kept from the old pixels would show
    // up as wrong.
    SpriteFrame* inside = SpriteFrame::create(sheet.get(), {3, 2, 3, 3}, false, {}, {3, 3});
    ASSERT_TRUE(inside->isOpaque());
    // Texel (4,4) lies inside the frame, and an alpha of 254 is already enough to make it not
    // opaque.
    pixels[size_t(4 * 8 + 4) * 4 + 3] = 254;
    sheet->updatePixels(pixels);
    EXPECT_FALSE(inside->isOpaque()) << "worked out again for the new pixels";
    // This test has no fixture to drain the pool, and the frames made here wait in it.
    AutoreleasePool::current().drain();
}

TEST_F(SpriteSheets, APictureIsDecodedWhenItsPixelsAreNeededAndOneBrokenSinceShowsNothing) {
    const auto file = dir.path / "w640/sheets/boat.png";
    // Read whole before any case overwrites the file; the stream closes when the lambda returns.
    const std::string good = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A PNG's signature and header chunk take 33 bytes, so 60 bytes keep the size readable but cut
    // the image data. Empty bytes mark the case that writes a valid 8 × 8 picture instead.
    const struct {
        const char* what;
        std::string bytes; // the file's bytes once its size was read
    } cases[] = {
        {"cut after its header", good.substr(0, 60)},
        {"another picture's size", ""},
        {"no longer a picture", "not a picture at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case spoiled the file, and the cache would hand back its old texture for
        // this name, so both are renewed.
        std::ofstream(file, std::ios::binary) << good;
        TextureCache::instance().removeAllTextures();
        Texture2D* texture = TextureCache::instance().addImage("sheets/boat.png");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->pixelsWide(), 64);
        EXPECT_EQ(texture->pixelsHigh(), 32);
        EXPECT_FALSE(texture->holdsPixels()) << "only the header is read up front";
        // Asking for the pixels decodes the file, which must still be intact at this point.
        ASSERT_EQ(texture->pixels(), std::vector<uint8_t>(64 * 32 * 4, 255));
        EXPECT_TRUE(texture->isOpaque());
        // Pixels that came from a file may be dropped, as they can be read again. This forces the
        // next request back to the file.
        EXPECT_TRUE(texture->releasePixels());
        EXPECT_FALSE(texture->holdsPixels());

        if (c.bytes.empty())
            ASSERT_TRUE(writePng(file.string(), Image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}));
        else
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        log.lines.clear();
        // The size read from the header stands even when the new file is a valid 8 × 8 picture:
        // the result is 64 × 32 texels of zeros.
        EXPECT_EQ(texture->pixels(), std::vector<uint8_t>(64 * 32 * 4, 0)) << "see-through, at its size";
        EXPECT_FALSE(texture->isOpaque());
        // One warning covers both the pixel request and the opacity question.
        EXPECT_EQ(log.countContaining("cannot be read"), 1u);
    }
    // Pixels given, not read from a file: nothing to read them again from, so they stay.
    RefPtr<Texture2D> made(Texture2D::create(2, 2, std::vector<uint8_t>(16, 9)));
    EXPECT_FALSE(made->releasePixels());
    EXPECT_EQ(made->pixels(), std::vector<uint8_t>(16, 9));
}
