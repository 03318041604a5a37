// Checks of the generated resource pack and of the manifest that drives it.
#include "Pack.h"
#include "Canvas.h"
#include "Manifest.h"
#include "Sheets.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Binary mode keeps the bytes exact for the comparisons between packs. A file that can't be opened
// reads as an empty string, so its absence shows up in the caller's check of the contents.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parsed once, on the first call, and shared by the tests of this process. A load failure is
// reported in whichever test calls first. It is an EXPECT because an ASSERT can't be used in a
// lambda that returns a value.
const Manifest& manifest() {
    static const Manifest m = [] {
        Manifest out;
        std::string error;
        EXPECT_TRUE(loadManifest(ARTGEN_MANIFEST_FILE, out, error)) << error;
        return out;
    }();
    return m;
}

// Decoded size of a PNG, or {-1, -1} when it does not decode.
std::pair<int, int> pngSize(const fs::path& file) {
    // Cairo hands back a surface object even when the file is missing or broken, with the error in
    // its status. So the status decides the result, and the destroy below is right on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    std::pair<int, int> size{-1, -1};
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

// Entries marked as pixels already carry their final size; the others are converted by toPixels,
// the same rounding the size checks must expect.
std::pair<int, int> expectedPixels(const Picture& p) {
    if (p.pixels) return {static_cast<int>(p.width), static_cast<int>(p.height)};
    return {toPixels(p.width), toPixels(p.height)};
}

// The generator's inputs as written by the build, one argument a line.
PackOptions optionsFromBuild() {
    std::istringstream in(readFile(ARTGEN_ARGS_FILE));
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) args.push_back(line);
    PackOptions o;
    // Arguments are read in pairs, a flag and then its value. Flags not listed here are skipped,
    // and o.out is left for the test to set, so a test doesn't write over the build's own pack.
    // Repeated --icons values add up in order, while for the other flags the last value wins.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& k = args[i];
        const std::string& v = args[i + 1];
        if (k == "--manifest") o.manifest = v;
        if (k == "--heroes") o.heroes = v;
        if (k == "--icons") o.iconDirs.push_back(v);
        if (k == "--font") o.font = v;
        if (k == "--font-license") o.fontLicense = v;
        if (k == "--gray") o.gray = v;
    }
    o.quiet = true;
    return o;
}

// Maps each regular file's path relative to root to its bytes, so trees under different roots can
// be compared key by key.
std::map<std::string, std::string> allFiles(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readFile(e.path());
    return out;
}

// A temporary folder that lives as long as the object, and so is also removed when a failed ASSERT
// leaves the test early. The process id in the name keeps test processes running side by side
// apart, and the first remove_all clears what an earlier process with the same id may have left.
struct ScratchDir {
    fs::path path;
    explicit ScratchDir(const std::string& name)
        : path(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() { fs::remove_all(path); }
};

} // namespace

TEST(ArtgenPack, HoldsEveryFileOfTheManifest) {
    const fs::path pack = ARTGEN_PACK_DIR;
    std::vector<std::string> files = manifest().files();
    // Without this, an empty manifest would pass the loop below without checking a thing.
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files)
        EXPECT_TRUE(fs::is_regular_file(pack / f)) << f;
}

TEST(ArtgenPack, PicturesDecodeAtTheirManifestSize) {
    const fs::path pack = ARTGEN_PACK_DIR;
    for (const Picture& p : manifest().pictures) {
        // Pictures in a sheet or an atlas have no file of their own; their sizes are checked as
        // frames in the next test.
        if (!p.sheet.empty() || !p.atlas.empty()) continue;
        EXPECT_EQ(pngSize(pack / p.path), expectedPixels(p)) << p.path;
    }
}

// Every plist (a sheet's, an atlas's loose pictures') names its texture and holds its frames at
// their sizes; the frames of all plists of one texture lie inside it, 2 pixels apart.
TEST(ArtgenPack, SheetFramesLieInsideTheirTextureAndApart) {
    const fs::path pack = ARTGEN_PACK_DIR;
    // One shape for both kinds of plist, a sheet's and an atlas's loose pictures', so the loop
    // below can check them alike.
    struct Plist {
        std::string file, texture;
        std::vector<const Picture*> pictures;
    };
    std::vector<Plist> plists;
    for (const std::string& sheet : manifest().sheets)
        plists.push_back({sheet, manifest().textureOfSheet(sheet), manifest().framesOf(sheet)});
    for (const Atlas& atlas : manifest().atlases) {
        Plist loose{atlas.plist(), atlas.texture, {}};
        // A picture that belongs to a sheet is listed by that sheet's plist even when the sheet
        // lies in an atlas, so it is not counted as loose here.
        for (const Picture& p : manifest().pictures)
            if (p.sheet.empty() && p.atlas == atlas.texture) loose.pictures.push_back(&p);
        plists.push_back(loose);
    }
    ASSERT_FALSE(manifest().atlases.empty());
    std::map<std::string, std::vector<FrameRect>> byTexture;
    for (const Plist& plist : plists) {
        SCOPED_TRACE(plist.file);
        std::vector<FrameRect> frames;
        std::string texture;
        int w = 0, h = 0;
        ASSERT_TRUE(readSheetPlist(readFile(pack / plist.file), frames, texture, w, h));
        EXPECT_EQ((fs::path(plist.file).parent_path() / texture).lexically_normal(), fs::path(plist.texture));
        EXPECT_EQ(pngSize(pack / plist.file).first, -1) << "a plist is no PNG";
        // The size written in the plist must be the real size of the PNG, since the bounds check
        // below relies on w and h.
        EXPECT_EQ(pngSize(pack / plist.texture), std::make_pair(w, h));
        std::map<std::string, FrameRect> byName;
        for (const FrameRect& f : frames) {
            // Two pixels stay free at all four edges. In a texture 64 wide, a frame 10 wide may
            // start anywhere from x = 2 to x = 52.
            EXPECT_TRUE(f.x >= 2 && f.y >= 2 && f.x + f.w + 2 <= w && f.y + f.h + 2 <= h) << f.name;
            byName[f.name] = f;
            // Frames are gathered by texture and not by plist, because several plists can share
            // one atlas texture and their frames must not collide either.
            byTexture[plist.texture].push_back(f);
        }
        for (const Picture* p : plist.pictures) {
            auto it = byName.find(p->path);
            ASSERT_NE(it, byName.end()) << "lacks " << p->path;
            EXPECT_EQ(std::make_pair(it->second.w, it->second.h), expectedPixels(*p)) << p->path;
        }
        // With every expected picture found above, equal counts rule out extra frames. Duplicates
        // show too, since byName merges equal names but frames keeps both.
        EXPECT_EQ(frames.size(), plist.pictures.size());
    }
    for (const auto& [texture, frames] : byTexture)
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const FrameRect &a = frames[i], &b = frames[j];
                // Two frames are apart when a gap of at least 2 pixels separates them on one axis.
                // With a at x = 2 and 16 wide, b to its right must start at 20 or later. The gap
                // leaves each frame one pixel for its repeated border.
                bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y ||
                             b.y + b.h + 2 <= a.y;
                EXPECT_TRUE(apart) << texture << ": " << a.name << " is too near " << b.name;
            }
    // the index names each loose picture's atlas plist, and nothing else
    std::string index = readFile(pack / kAtlasIndex);
    size_t listed = 0;
    for (const Picture& p : manifest().pictures) {
        if (!p.sheet.empty() || p.atlas.empty()) continue;
        ++listed;
        const Atlas* atlas = manifest().atlasNamed(p.atlas);
        ASSERT_NE(atlas, nullptr);
        // The search includes the line break and indent between key and string, so the index's
        // layout is part of what is checked.
        EXPECT_NE(index.find("<key>" + p.path + "</key>\n    <string>" + atlas->plist() + "</string>"),
                  std::string::npos)
            << p.path;
    }
    size_t keys = 0;
    // Stepping one character past a match keeps find from returning the same one again.
    for (size_t at = 0; (at = index.find("<key>", at)) != std::string::npos; ++at)
        ++keys;
    // Each loose picture was found above, so an equal number of keys means the index has no other
    // entries.
    EXPECT_EQ(keys, listed);
}

// Packed into an atlas, a picture keeps its pixels, and its border pixels repeat one pixel out.
TEST(ArtgenPack, AtlasFramesHoldThePicturesAsDrawnAlone) {
    // Builds the same pictures twice, once without and once with an atlas line, then compares each
    // frame in the atlas with the picture drawn without it.
    ScratchDir scratch("artgen-atlas-");
    const std::string pictures = "font conf/Lolita-V2.ttf\n"
                                 "pic img/star.png 30x30 star\n"
                                 "pic img/block.png 20x11 solid color=#3080c0\n"
                                 "pic img/bar.png 50x8 bar color=#ff5040\n"
                                 "sheet fx.plist\n"
                                 "frame fx.plist fx_{1..2}.png 16x16 star\n";
    PackOptions o = optionsFromBuild();
    std::string error;
    // Both builds share o and change just the manifest and the output folder, so a difference
    // between the results comes from the atlas line.
    auto build = [&](const std::string& name, const std::string& extra) {
        const fs::path file = scratch.path / (name + ".txt");
        std::ofstream(file) << pictures << extra;
        o.manifest = file.string();
        o.out = (scratch.path / name).string();
        return buildPack(o, error);
    };
    ASSERT_TRUE(build("alone", "")) << error;
    ASSERT_TRUE(build("packed", "atlas atlas/all.png img/*.png fx.plist\n")) << error;
    const fs::path alone = scratch.path / "alone", packed = scratch.path / "packed";
    EXPECT_FALSE(fs::exists(packed / "img")) << "atlas pictures have no files of their own";

    auto load = [](const fs::path& png) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
        return s;
    };
    cairo_surface_t* atlas = load(packed / "atlas/all.png");
    auto pixel = [](cairo_surface_t* s, int x, int y) {
        // The stride is in bytes, so the row offset is added to the byte pointer before the cast;
        // x then counts whole 32-bit pixels.
        const uint32_t v = reinterpret_cast<const uint32_t*>(
            cairo_image_surface_get_data(s) + size_t(y) * cairo_image_surface_get_stride(s))[x];
        // an opaque picture is stored as colour only and comes back without alpha
        return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? v | 0xff000000u : v;
    };
    // Covers both ways into an atlas: loose pictures, listed in the atlas's own plist, and frames
    // of a sheet, which keep the sheet's plist.
    std::vector<std::pair<std::string, std::string>> members = {{"atlas/all.plist", "img/star.png"},
                                                                {"atlas/all.plist", "img/block.png"},
                                                                {"atlas/all.plist", "img/bar.png"},
                                                                {"fx.plist", "fx_1.png"},
                                                                {"fx.plist", "fx_2.png"}};
    for (const auto& [plist, name] : members) {
        SCOPED_TRACE(name);
        std::vector<FrameRect> frames;
        std::string texture;
        int w = 0, h = 0;
        ASSERT_TRUE(readSheetPlist(readFile(packed / plist), frames, texture, w, h));
        auto f =
            std::find_if(frames.begin(), frames.end(), [&](const FrameRect& r) { return r.name == name; });
        ASSERT_NE(f, frames.end());
        cairo_surface_t* own = nullptr;
        if (name.starts_with("img/")) {
            own = load(alone / name);
        } else { // a sheet frame drawn alone is its place in the sheet of its own
            std::vector<FrameRect> sheetFrames;
            // texture, w and h are overwritten here, but they are not used again for this member.
            // The frames go to a vector of their own because f still points into the first one.
            ASSERT_TRUE(readSheetPlist(readFile(alone / plist), sheetFrames, texture, w, h));
            auto g = std::find_if(sheetFrames.begin(), sheetFrames.end(),
                                  [&](const FrameRect& r) { return r.name == name; });
            cairo_surface_t* sheet = load(alone / "fx.png");
            own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g->w, g->h);
            cairo_t* cr = cairo_create(own);
            // Shifting the sheet by minus the frame's position puts the frame's corner at 0, 0. A
            // frame at (20, 2) is drawn with the sheet at (-20, -2), and the new surface's size
            // cuts off the rest.
            cairo_set_source_surface(cr, sheet, -g->x, -g->y);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(sheet);
        }
        // The sizes must agree before the loop, which reads both surfaces at coordinates taken
        // from f.
        ASSERT_EQ(cairo_image_surface_get_width(own), f->w);
        ASSERT_EQ(cairo_image_surface_get_height(own), f->h);
        long differ = 0, ring = 0;
        // The loops run one pixel beyond the frame on each side. For a 30x30 picture that is 32 x
        // 32 = 1024 positions, 900 inside and 124 in the ring. Reading one pixel outside the frame
        // stays within the atlas as long as frames keep their 2-pixel margin.
        for (int y = -1; y <= f->h; ++y)
            for (int x = -1; x <= f->w; ++x) {
                // Clamping picks the nearest pixel of the picture, so a position in the ring
                // expects the border pixel next to it, and a corner of the ring expects the corner
                // pixel.
                const uint32_t want = pixel(own, std::clamp(x, 0, f->w - 1), std::clamp(y, 0, f->h - 1));
                const bool inside = x >= 0 && y >= 0 && x < f->w && y < f->h;
                if (pixel(atlas, f->x + x, f->y + y) != want) ++(inside ? differ : ring);
            }
        EXPECT_EQ(differ, 0) << "pixels differ from the picture drawn alone";
        EXPECT_EQ(ring, 0) << "border pixels not repeated around the frame";
        cairo_surface_destroy(own);
    }
    cairo_surface_destroy(atlas);
    // the pack's pictures keep their colour premultiplied and say so
    const std::string mark = std::string("tEXtalpha") + '\0' + "premultiplied";
    for (const char* png : {"img/star.png", "fx.png"})
        EXPECT_NE(readFile(alone / png).find(mark), std::string::npos) << png;
    EXPECT_NE(readFile(packed / "atlas/all.png").find(mark), std::string::npos);
}

TEST(ArtgenPack, NumberAtlasesHoldThirteenCellsFromMinus) {
    for (const char* atlas : {"img/fight_addboold.png", "img/fight_subboold.png"}) {
        auto picture = std::find_if(manifest().pictures.begin(), manifest().pictures.end(),
                                    [&](const Picture& p) { return p.path == atlas; });
        ASSERT_NE(picture, manifest().pictures.end()) << atlas;
        // The characters follow their ASCII order from '-' (45) to '9' (57), so a character's cell
        // is its code minus 45. '0' is cell 3 and starts at x = 54; the whole strip is 234 x 42.
        EXPECT_EQ(expectedPixels(*picture), std::make_pair(13 * 18, 42))
            << atlas; // "-./0123456789", 18 x 42 each
    }
}

TEST(ArtgenPack, CreditsNameEverySetUsed) {
    std::set<std::string> prefixes;
    // Splits a value at commas and keeps what stands before the colon of each part, so "a:b,c"
    // gives just "a". It runs over all parameters, not only icon ids, so a colon in a parameter of
    // another kind would add a prefix and break the comparison below.
    auto collect = [&](const std::string& value) {
        std::istringstream list(value);
        for (std::string id; std::getline(list, id, ',');)
            if (auto colon = id.find(':'); colon != std::string::npos) prefixes.insert(id.substr(0, colon));
    };
    for (const Picture& p : manifest().pictures)
        for (const auto& [k, v] : p.params)
            collect(v);
    for (const auto& [id, hero] : manifest().heroes)
        collect(hero.figure);
    // The set must match exactly. Using another icon set in the manifest fails here, which is the
    // reminder to add its credits to the list below.
    ASSERT_EQ(prefixes, (std::set<std::string>{"fluent-emoji-flat", "game-icons"}));
    std::string credits = readFile(fs::path(ARTGEN_PACK_DIR) / "CREDITS.txt");
    for (const char* needle :
         {"@iconify-json/fluent-emoji-flat", "Microsoft Corporation", "MIT", "@iconify-json/game-icons",
          "GameIcons", "CC BY 3.0", "https://github.com/game-icons/icons"})
        EXPECT_NE(credits.find(needle), std::string::npos) << needle;
}

TEST(ArtgenPack, TwoRunsGiveIdenticalBytes) {
    ScratchDir scratch("artgen-twice-");
    PackOptions o = optionsFromBuild();
    std::string error;
    o.out = (scratch.path / "a").string();
    // The runs use 2 and 5 threads, so output that depended on the order in which workers finish
    // would differ between them.
    o.threads = 2;
    ASSERT_TRUE(buildPack(o, error)) << error;
    o.out = (scratch.path / "b").string();
    o.threads = 5;
    ASSERT_TRUE(buildPack(o, error)) << error;
    auto a = allFiles(scratch.path / "a"), b = allFiles(scratch.path / "b");
    // Equal counts let the loop go over a alone and still prove that both packs hold the same
    // names.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a)
        EXPECT_TRUE(b.count(name) && b[name] == bytes) << name;
    // and the build's own pack is the same drawing
    auto built = allFiles(ARTGEN_PACK_DIR);
    for (const auto& [name, bytes] : a)
        EXPECT_EQ(built[name], bytes) << name;
}

TEST(ArtgenPack, AFailedEntryIsNamedAndLeavesThePackAsItWas) {
    ScratchDir scratch("artgen-fail-");
    fs::path bad = scratch.path / "bad.txt";
    std::ofstream(bad)
        << "font conf/Lolita-V2.ttf\npic img/fine.png 10x10 star\npic img/broken.png 10x10 nosuchlook\n";
    fs::create_directories(scratch.path / "pack");
    // Stands for the pack of an earlier run, which a failed build must leave in place.
    std::ofstream(scratch.path / "pack" / "old.txt") << "old pack";
    PackOptions o = optionsFromBuild();
    o.manifest = bad.string();
    o.out = (scratch.path / "pack").string();
    std::string error;
    EXPECT_FALSE(buildPack(o, error));
    EXPECT_NE(error.find("img/broken.png (manifest line 3)"), std::string::npos) << error;
    EXPECT_EQ(readFile(scratch.path / "pack" / "old.txt"), "old pack");
    EXPECT_FALSE(fs::exists(scratch.path / "pack" / "img"));
    // The folder around the pack is searched as well, so a failed build may not leave a half-built
    // one beside it.
    for (const auto& e : fs::directory_iterator(scratch.path))
        EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
}

// Sheets stay within 2048 pixels a side while their frames fit in that, grow to 4096 only for a
// frame that needs it, and refuse what fits in neither.
TEST(ArtgenSheets, PackWithinWhatPhonesSampleOrRefuse) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        bool fits;
        int maxSide;
    };
    // Cases on either side of the limits. 200 frames of 98x100 cover 1,960,000 of the 4,194,304
    // pixels in a 2048 square. A width of 3000 needs 3004 with its margins, so it must go past
    // 2048. Four frames of 2000x2000 would fit a 4096 square, at 4006 a side with gaps, but five
    // cover 20,000,000 pixels and it has 16,777,216.
    const std::vector<Case> cases = {
        {"many small", std::vector<std::pair<int, int>>(200, {98, 100}), true, 2048},
        {"one tall beside small ones", {{832, 1820}, {390, 169}, {286, 120}, {234, 104}}, true, 2048},
        {"wider than 2048", {{3000, 40}, {20, 20}}, true, 4096},
        {"wider than 4096", {{4100, 10}}, false, 0},
        {"more than 4096 x 4096 holds", std::vector<std::pair<int, int>>(5, {2000, 2000}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FrameRect> frames;
        // Frames go in with their sizes and a position of 0, 0; packSheet must fill in the
        // positions, which the margin check below would otherwise reject.
        for (size_t i = 0; i < c.sizes.size(); ++i)
            frames.push_back({"f" + std::to_string(i), 0, 0, c.sizes[i].first, c.sizes[i].second});
        int w = 0, h = 0;
        ASSERT_EQ(packSheet(frames, w, h), c.fits);
        // A refused case has no sheet to measure, so its maxSide of 0 is not read.
        if (!c.fits) continue;
        EXPECT_LE(std::max(w, h), c.maxSide);
        long used = 0;
        for (const FrameRect& f : frames)
            used += long(f.w) * f.h;
        // Guards against wasted texture space. The 200 equal frames must fill over 80 percent of
        // the sheet; the cases with a few uneven frames, which leave larger holes, must fill over
        // half.
        EXPECT_GT(double(used) / (double(w) * h), c.sizes.size() > 4 ? 0.8 : 0.5) << w << "x" << h;
        for (size_t i = 0; i < frames.size(); ++i) {
            const FrameRect& a = frames[i];
            EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.w + 2 <= w && a.y + a.h + 2 <= h) << a.name;
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const FrameRect& b = frames[j];
                EXPECT_TRUE(a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y ||
                            b.y + b.h + 2 <= a.y)
                    << a.name << " is too near " << b.name;
            }
        }
    }
}

// A null error means the text must parse and give exactly these paths. Otherwise error is a
// fragment the message must contain, and paths is not looked at.
struct ManifestCase {
    const char* name;
    const char* text;
    std::vector<std::string> paths; // expected picture paths, in order; empty with error expected
    const char* error;
};

class ArtgenManifest : public testing::TestWithParam<ManifestCase> {};

TEST_P(ArtgenManifest, ExpandsOrRejects) {
    const ManifestCase& c = GetParam();
    Manifest m;
    std::string error;
    bool ok = parseManifest(c.text, m, error);
    if (c.error) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // What a rejected text leaves in m is not checked.
        return;
    }
    ASSERT_TRUE(ok) << error;
    std::vector<std::string> paths;
    for (const Picture& p : m.pictures)
        paths.push_back(p.path);
    // Compares order as well as content, so runs must expand upwards and an English twin must
    // follow its original.
    EXPECT_EQ(paths, c.paths);
}

// The accepted cases fix the expansion rules: {0008..0011} keeps its leading zeros, {9..10} gets
// none, pic2 adds a twin ending in _en, and a # inside a line is not a comment. The rejected ones
// fix the line number and the start of the reason. The last argument names each test after its
// case, so case names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArtgenManifest,
    testing::Values(
        ManifestCase{"PaddedRun",
                     "sheet a.plist\nframe a.plist fx_{0008..0011}.png 10x10 burst\n",
                     {"fx_0008.png", "fx_0009.png", "fx_0010.png", "fx_0011.png"},
                     nullptr},
        ManifestCase{
            "PlainRun", "pic img/i_{9..10}.png 5x5 star\n", {"img/i_9.png", "img/i_10.png"}, nullptr},
        ManifestCase{"EnglishTwin",
                     "pic2 img/t.png 5x5 text zh=\"字\" en=\"A b\"\n",
                     {"img/t.png", "img/t_en.png"},
                     nullptr},
        ManifestCase{"ColourIsNoComment",
                     "# a comment\npic img/c.png 5x5 star color=#ff0000\n",
                     {"img/c.png"},
                     nullptr},
        ManifestCase{
            "Duplicate", "pic img/x.png 5x5 star\npic img/x.png 5x5 star\n", {}, "line 2: duplicate"},
        ManifestCase{"UndeclaredSheet", "frame s.plist f.png 5x5 star\n", {}, "line 1: frame of undeclared"},
        ManifestCase{"BadSize", "pic img/x.png 5by5 star\n", {}, "line 1: bad size"},
        ManifestCase{"WordsNeedAnEnglishTwin",
                     "pic img/t.png 5x5 banner text=\"失败\"\n",
                     {},
                     "line 1: img/t.png carries words"},
        ManifestCase{"AtlasMemberMatchingNothing",
                     "pic img/a.png 5x5 star\natlas atlas/x.png img/a.png img/b*.png\n",
                     {},
                     "line 2: atlas member img/b*.png matches no sheet"},
        ManifestCase{"PictureInTwoAtlases",
                     "pic img/a.png 5x5 star\natlas atlas/x.png img/*.png\natlas atlas/y.png img/a.png\n",
                     {},
                     "line 3: img/a.png is already in atlas atlas/x.png"},
        ManifestCase{"AtlasTextureIsAPng",
                     "pic img/a.png 5x5 star\natlas atlas/x.jpg img/a.png\n",
                     {},
                     "line 2: atlas texture"},
        ManifestCase{"WordsInAFrameToo",
                     "sheet a.plist\nframe a.plist f.png 5x5 text zh=\"字\"\n",
                     {},
                     "line 2: f.png carries words"}),
    [](const testing::TestParamInfo<ManifestCase>& info) { return info.param.name; });

TEST(ArtgenManifestValues, RunValuesReachParameters) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(parseManifest("pic img/l_{1..2}.png 5x5 combo n={+2} hero={}\n", m, error)) << error;
    ASSERT_EQ(m.pictures.size(), 2u);
    // The second picture has run value 2, so {+2} gives 2 + 2 = 4 and {} gives the plain 2. The
    // phase goes from 0 at the first picture of the run to 1 at the last.
    EXPECT_EQ(m.pictures[1].param("n"), "4");
    EXPECT_EQ(m.pictures[1].param("hero"), "2");
    EXPECT_DOUBLE_EQ(m.pictures[1].phase(), 1.0);
    EXPECT_DOUBLE_EQ(m.pictures[0].phase(), 0.0);
}
