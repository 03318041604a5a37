/*
 * Draws, packs and writes a whole resource pack into a hidden sibling folder, then renames that
 * folder into place once all stages have succeeded. buildPack loads the inputs and runs the stages
 * of Build in a fixed order: pictures, packed textures, particles, copied files, and the preview
 * after the swap. Finished canvases stay in memory under the same index as their manifest entry,
 * and the packing and preview stages read them there, so drawing has to come first. Drawing and
 * packing are spread over threads, and the first failure message recorded is the one the caller
 * gets.
 */
#include "Pack.h"

#include "HeroNames.h"

#include <png.h>

#include "Canvas.h"
#include "Icons.h"
#include "Looks.h"
#include "Manifest.h"
#include "Particles.h"
#include "Preview.h"
#include "Sheets.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace artgen {

// Scans the pixels for transparency first, because the colour type must be known before the header
// is written, then converts and writes one row at a time. A surface that is not ARGB32 is refused
// before the file is opened.
bool writePng(const std::string& file, cairo_surface_t* surface) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the file below
    // fails and reports it.
    fs::create_directories(fs::path(file).parent_path(), ec);
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return false;
    // an opaque picture is stored without its alpha, as colour only
    bool opaque = true;
    // Rows start `stride` bytes apart, which may be more than w * 4, so each row's address is
    // computed from the stride. Both loops end at the first pixel whose alpha is not 255.
    for (int y = 0; y < h && opaque; ++y) {
        const auto* argb = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w && opaque; ++x)
            opaque = argb[x] >> 24 == 0xff;
    }
    const int channels = opaque ? 3 : 4;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One row buffer is reused for the whole picture, w * 4 bytes with alpha or w * 3 without. It
    // is created before setjmp so that a libpng error jump does not skip its destructor.
    std::vector<png_byte> row(size_t(w) * size_t(channels));
    bool ok = false;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero. The block
    // is skipped, `ok` stays false, and the cleanup below still runs.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, out);
        png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Rows stored unfiltered: flat drawn art compresses as well without filters, and the
        // game's start waits on decoding, which the filters (Paeth most) slow down by half.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // Cairo's pixels are premultiplied already: stored so, the game's decoder has nothing to do.
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("alpha");
        text.text = const_cast<char*>("premultiplied");
        png_set_text(png, info, &text, 1);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            const auto* argb = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < w; ++x) {
                const uint32_t v = argb[x];
                png_byte* p = &row[size_t(x) * size_t(channels)];
                // ARGB32 is a native 32-bit word with alpha on top, so shifting works on either
                // byte order. For example 0x80402010 is written as 40 20 10 80 with alpha, in
                // hexadecimal.
                p[0] = png_byte(v >> 16);
                p[1] = png_byte(v >> 8);
                p[2] = png_byte(v);
                if (!opaque) p[3] = png_byte(v >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the expression so the file is closed even after an encoding error, and
    // so a failure to flush the last buffered bytes counts as a failed write.
    return std::fclose(out) == 0 && ok;
}

namespace {

// Binary mode keeps the bytes as given, without newline translation, which matters because the
// font goes through here as well as text.
bool writeText(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Leaves `text` alone when the file cannot be opened. An empty file is not an error: it gives an
// empty string and true.
bool readText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Runs job(i) for i in [0, n) on `threads` workers; the first error stops handing out work.
bool parallelFor(size_t n, unsigned threads, const std::function<bool(size_t)>& job) {
    // The shared counter gives each index to exactly one worker, so jobs that write only to their
    // own slot need no lock.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // `ok` is tested before an index is taken, so after a failure no new job starts once a
        // worker sees it. Jobs already running still finish, and the function returns only after
        // all workers are joined.
        for (size_t i; ok && (i = next++) < n;)
            if (!job(i)) ok = false;
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 4 threads means 3 started here plus
    // the caller. With 0 or 1 the caller does all the work alone.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    return ok;
}

// Reports drawing progress to stderr from several workers at once, about once per quarter rather
// than once per picture. The counter is atomic; lastQuarter_ and the output are guarded by the
// mutex.
class Progress {
  public:
    Progress(size_t total, bool quiet) : total_(total), quiet_(quiet) {}
    void step(const std::string& what) {
        size_t done = ++done_;
        // Integer division gives the quarter: of 200 pictures, the 49th gives 196 / 200 = 0 and
        // the 50th gives 1, which triggers a line. The lower bound of 1 prevents division by zero.
        size_t quarter = done * 4 / std::max<size_t>(total_, 1);
        std::lock_guard lock(mutex_);
        if (quiet_ || quarter == lastQuarter_) return;
        lastQuarter_ = quarter;
        std::cerr << "artgen: " << done << "/" << total_ << " pictures drawn (" << what << ")\n";
    }

  private:
    size_t total_;
    bool quiet_;
    std::atomic<size_t> done_{0};
    size_t lastQuarter_ = 0;
    std::mutex mutex_;
};

std::string where(const Picture& p) {
    return (p.sheet.empty() ? p.path : p.sheet + " frame " + p.path) + " (manifest line " +
           std::to_string(p.line) + ")";
}

std::string credits(const IconSets& icons, const std::string& fontPath, const std::string& licensePath) {
    std::vector<IconSetInfo> sets = icons.sets();
    // Sorted by prefix so the text does not depend on the order in which the sets are listed.
    std::sort(sets.begin(), sets.end(), [](auto& a, auto& b) { return a.prefix < b.prefix; });
    std::ostringstream o;
    o << "Tarrowind resource pack\n\n"
         "The pictures are drawn by tools/artgen from its own shapes and figures of these icon sets:\n\n";
    for (const IconSetInfo& s : sets) {
        o << s.name << " (npm package @iconify-json/" << s.prefix << " " << s.version << ")\n"
          << "  Author:  " << s.author << " - " << s.authorUrl << "\n"
          << "  Licence: " << s.license << " (" << s.licenseSpdx << ") - " << s.licenseUrl << "\n\n";
    }
    o << "Font: " << fontPath << " joins Droid Sans Fallback (Chinese glyphs, Apache License 2.0) and\n"
      << "  DejaVu Sans Bold (Latin glyphs, Bitstream Vera licence); both licences are in " << licensePath
      << ".\n";
    return o.str();
}

// State shared by the stages of one build. It holds references to the options, manifest and
// context, so those must outlive it. A stage that fails records the reason through fail() and
// returns false.
struct Build {
    const PackOptions& options;
    const Manifest& manifest;
    const Context& ctx;
    fs::path tmp;
    unsigned threads;
    // Slot i holds the canvas of manifest.pictures[i]. Slots are filled by drawPictures and stay
    // null until then.
    std::vector<std::unique_ptr<Canvas>> drawn;
    std::mutex errorMutex;
    std::string error;

    // Always returns false so callers can write `return fail(...)` or `ok || fail(...)`. The first
    // message is kept and later ones are dropped; the lock is needed because several workers may
    // fail together.
    bool fail(const std::string& why) {
        std::lock_guard lock(errorMutex);
        if (error.empty()) error = why;
        return false;
    }

    bool drawPictures() {
        const auto& table = looks();
        // Sized before the workers start, so the vector never reallocates while they store into
        // their slots.
        drawn.resize(manifest.pictures.size());
        Progress progress(manifest.pictures.size(), options.quiet);
        return parallelFor(manifest.pictures.size(), threads, [&](size_t i) {
            const Picture& p = manifest.pictures[i];
            auto look = table.find(p.look);
            if (look == table.end()) return fail(where(p) + ": unknown look '" + p.look + "'");
            auto canvas = std::make_unique<Canvas>(p.width, p.height, p.pixels);
            takeIconErrors();
            look->second(*canvas, p, ctx);
            if (std::string lost = takeIconErrors(); !lost.empty())
                return fail(where(p) + ": icon not in the sets: " + lost);
            // A Cairo context keeps its first error and ignores later drawing, so one check after
            // the whole look catches a failure at any step.
            if (cairo_status(canvas->cr()) != CAIRO_STATUS_SUCCESS)
                return fail(where(p) + ": " + cairo_status_to_string(cairo_status(canvas->cr())));
            // Only a loose picture outside an atlas gets its own PNG here. Sheet frames and atlas
            // members are written by writeSheets as part of a packed texture.
            if (p.sheet.empty() && p.atlas.empty() && !writePng((tmp / p.path).string(), canvas->surface()))
                return fail(where(p) + ": cannot write the PNG");
            drawn[i] = std::move(canvas);
            progress.step(p.path);
            return true;
        });
    }

    // One picture placed in a packed texture, and the plist that names it.
    struct Placed {
        const Picture* picture;
        FrameRect rect;
    };

    // One texture file of packed pictures: their rectangles and the texture's size.
    struct Packed {
        std::string file;
        int w = 0, h = 0;
        std::vector<Placed> placed;
    };

    // Places the members, paints them into one texture and writes it. Also fills in the size and
    // `placed` of `packed`, which writePlist needs, so this must succeed before any plist is
    // written.
    bool packTexture(const std::vector<size_t>& members, Packed& packed) {
        const std::string& textureFile = packed.file;
        std::vector<FrameRect> rects;
        for (size_t i : members) // names unique within the texture: two sheets may share a frame name
            rects.push_back({std::to_string(i), 0, 0, drawn[i]->pixelWidth(), drawn[i]->pixelHeight()});
        int& w = packed.w;
        int& h = packed.h;
        if (!packSheet(rects, w, h)) return fail(textureFile + ": its pictures do not fit in 4096 x 4096");
        cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(texture);
        for (const FrameRect& r : rects) {
            // The name is the picture's index, so finding the canvas does not rely on packSheet
            // keeping the rectangles in their original order.
            const size_t i = std::stoul(r.name);
            // the border pixels repeat one pixel out, as a texture's own edge would under filtering
            cairo_set_source_surface(cr, drawn[i]->surface(), r.x, r.y);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            // A 32 x 32 frame at (10, 20) is painted as 34 x 34 from (9, 19). The rectangle
            // recorded below leaves this border out, so the plist still names the true frame.
            cairo_rectangle(cr, r.x - 1, r.y - 1, r.w + 2, r.h + 2);
            cairo_fill(cr);
            packed.placed.push_back({&manifest.pictures[i], {manifest.pictures[i].path, r.x, r.y, r.w, r.h}});
        }
        cairo_destroy(cr);
        bool ok = writePng((tmp / textureFile).string(), texture);
        cairo_surface_destroy(texture);
        return ok || fail(textureFile + ": cannot write the texture");
    }

    // The plist of the placed pictures that belong to `sheet` ("" for an atlas's loose pictures).
    bool writePlist(const std::string& plist, const std::string& sheet, const Packed& packed) {
        std::vector<FrameRect> rects;
        for (const Placed& p : packed.placed)
            if (p.picture->sheet == sheet) rects.push_back(p.rect);
        // the texture name is relative to the plist
        const std::string relative =
            fs::path(packed.file).lexically_relative(fs::path(plist).parent_path()).generic_string();
        return writeText(tmp / plist, sheetPlist(rects, relative, packed.w, packed.h)) ||
               fail(plist + ": cannot write the plist");
    }

    // Each unit becomes one texture and is handled by one job, which gathers its members, packs
    // them and writes the plists that refer to the texture.
    bool writeSheets() {
        // a sheet of its own, or an atlas with its sheets and loose pictures
        std::vector<std::string> units;
        // Sheets inside an atlas are left out here, because the atlas's own unit writes their
        // plists; listing them too would pack their frames a second time.
        for (const std::string& sheet : manifest.sheets)
            if (!manifest.atlasOfSheet(sheet)) units.push_back(sheet);
        for (const Atlas& atlas : manifest.atlases)
            units.push_back(atlas.texture);
        std::mutex indexMutex;
        std::map<std::string, std::string> index; // loose picture -> atlas plist
        bool ok = parallelFor(units.size(), threads, [&](size_t u) {
            // Units mix sheet names and atlas textures; a null result means this one is a plain
            // sheet.
            const Atlas* atlas = manifest.atlasNamed(units[u]);
            std::vector<size_t> members;
            for (size_t i = 0; i < manifest.pictures.size(); ++i) {
                const Picture& p = manifest.pictures[i];
                if (atlas ? p.atlas == atlas->texture : p.sheet == units[u]) members.push_back(i);
            }
            if (members.empty()) return fail(units[u] + ": sheet without frames");
            Packed packed{atlas ? atlas->texture : sheetTexture(units[u]), 0, 0, {}};
            if (!packTexture(members, packed)) return false;
            if (!atlas) return writePlist(units[u], units[u], packed);
            for (const std::string& sheet : atlas->sheets)
                if (!writePlist(sheet, sheet, packed)) return false;
            // Atlas units run in parallel and share the index map, so inserting needs the lock.
            std::lock_guard lock(indexMutex);
            for (const Placed& p : packed.placed)
                if (p.picture->sheet.empty()) index[p.picture->path] = atlas->plist();
            return writePlist(atlas->plist(), "", packed);
        });
        // Without atlases no index file is written. Otherwise the workers have been joined by now,
        // so the map is read without the lock.
        if (!ok || manifest.atlases.empty()) return ok;
        return writeText(tmp / kAtlasIndex, atlasIndexPlist(index)) ||
               fail(std::string(kAtlasIndex) + ": cannot write");
    }

    bool writeParticles() {
        for (const Particle& p : manifest.particles) {
            std::string why;
            std::string plist = particlePlist(p, why);
            if (plist.empty()) return fail(why);
            if (!writeText(tmp / p.path, plist)) return fail(p.path + ": cannot write the particle file");
        }
        return true;
    }

    bool copyFiles() {
        for (const std::string& shader : manifest.shaders) {
            std::string text;
            // Only the file name is used to find the source, while the pack path decides where it
            // goes: "shaders/gray.vsh" would be read as gray.vsh from the options.gray folder.
            fs::path source = fs::path(options.gray) / fs::path(shader).filename();
            if (!readText(source, text)) return fail(shader + ": cannot read " + source.string());
            if (!writeText(tmp / shader, text)) return fail(shader + ": cannot write");
        }
        std::string font, license;
        if (!readText(options.font, font)) return fail(manifest.font + ": cannot read " + options.font);
        if (!readText(options.fontLicense, license))
            return fail(manifest.fontLicense() + ": cannot read " + options.fontLicense);
        if (!writeText(tmp / manifest.font, font) || !writeText(tmp / manifest.fontLicense(), license))
            return fail(manifest.font + ": cannot write");
        if (!writeText(tmp / "CREDITS.txt", credits(ctx.icons, manifest.font, manifest.fontLicense())))
            return fail("CREDITS.txt: cannot write");
        return true;
    }

    // Reads the canvases still held in `drawn`, not the files of the pack. An empty preview folder
    // name turns the stage off.
    bool writePreview() {
        if (options.preview.empty()) return true;
        std::error_code ec;
        fs::create_directories(options.preview, ec);
        // Removes PNGs of an earlier run, so that a group which no longer exists leaves no sheet
        // behind.
        for (const auto& entry : fs::directory_iterator(options.preview, ec))
            if (entry.path().extension() == ".png") fs::remove(entry.path(), ec);
        std::map<std::string, std::vector<PreviewItem>> groups;
        for (size_t i = 0; i < manifest.pictures.size(); ++i) {
            const Picture& p = manifest.pictures[i];
            std::string group =
                p.sheet.empty() ? p.path.substr(0, p.path.find('/')) : "sheet-" + sheetTexture(p.sheet);
            // Group names: "img/x.png" gives "img", a frame of sushi.plist gives "sheet-sushi",
            // and a picture in the top folder, having no slash, gives its own name without ".png".
            if (group.size() > 4 && group.ends_with(".png")) group.resize(group.size() - 4);
            Canvas& c = *drawn[i];
            groups[group].push_back({p.path, c.surface(), 0, 0, c.pixelWidth(), c.pixelHeight()});
        }
        std::string why;
        for (const auto& [name, items] : groups)
            if (!writeContactSheets(options.preview, name, items, ctx.font, why)) return fail(why);
        std::map<std::string, cairo_surface_t*> byName;
        // Keyed by path alone, so when two sheets share a frame name the later one in the manifest
        // wins.
        for (size_t i = 0; i < manifest.pictures.size(); ++i)
            byName[manifest.pictures[i].path] = drawn[i]->surface();
        auto lookup = [&](const std::string& name) {
            auto it = byName.find(name);
            return it == byName.end() ? nullptr : it->second;
        };
        return writeBattleMock(options.preview, lookup, why) || fail(why);
    }
};

} // namespace

// Reads and checks the manifest, hero table, icons and font before touching the disk, so a bad
// input fails early.
bool buildPack(const PackOptions& options, std::string& error) {
    Manifest manifest;
    if (!loadManifest(options.manifest, manifest, error)) return false;
    std::ifstream heroTable(options.heroes, std::ios::binary);
    if (!heroTable) {
        error = "cannot open the hero table " + options.heroes;
        return false;
    }
    std::ostringstream heroJson;
    heroJson << heroTable.rdbuf();
    if (!applyHeroNames(heroJson.str(), manifest, error)) return false;
    IconSets icons;
    if (!icons.load(options.iconDirs, error)) return false;
    FontFace font(options.font);
    if (!font.ok()) {
        error = manifest.font + ": cannot load the font " + options.font;
        return false;
    }
    Context ctx{icons, font, manifest};

    fs::path out = fs::absolute(options.out);
    // Beside the target, so the final step is a rename within one folder: "dist/pack" is built in
    // "dist/.pack.partial".
    fs::path tmp = out.parent_path() / ("." + out.filename().string() + ".partial");
    std::error_code ec;
    // Clears what an interrupted run may have left, which would otherwise end up in the new pack.
    fs::remove_all(tmp, ec);
    fs::create_directories(tmp, ec);
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    Build build{options, manifest, ctx, tmp, threads, {}, {}, {}};
    bool ok = build.drawPictures() && build.writeSheets() && build.writeParticles() && build.copyFiles();
    if (ok) {
        // The existing pack is moved aside first, because a folder cannot be renamed onto one that
        // still has files in it.
        fs::path old = out.parent_path() / ("." + out.filename().string() + ".old");
        fs::remove_all(old, ec);
        if (fs::exists(out)) fs::rename(out, old, ec);
        fs::rename(tmp, out, ec);
        if (ec) {
            build.fail("cannot move the pack into " + out.string() + ": " + ec.message());
            ok = false;
        }
        fs::remove_all(old, ec);
    }
    if (!ok) {
        fs::remove_all(tmp, ec);
        error = build.error;
        return false;
    }
    if (!build.writePreview()) {
        error = build.error;
        return false;
    }
    if (!options.quiet) std::cerr << "artgen: pack ready in " << out.string() << "\n";
    return true;
}

} // namespace artgen
