#include "Pack.h"

#include "HeroNames.h"

#include "Canvas.h"
#include "Icons.h"
#include "Looks.h"
#include "Manifest.h"
#include "Particles.h"
#include "Preview.h"
#include "Sheets.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace artgen {

bool writePng(const std::string& file, cairo_surface_t* surface) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

bool writeText(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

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
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (size_t i; ok && (i = next++) < n;)
            if (!job(i)) ok = false;
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    return ok;
}

class Progress {
  public:
    Progress(size_t total, bool quiet) : total_(total), quiet_(quiet) {}
    void step(const std::string& what) {
        size_t done = ++done_;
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

struct Build {
    const PackOptions& options;
    const Manifest& manifest;
    const Context& ctx;
    fs::path tmp;
    unsigned threads;
    std::vector<std::unique_ptr<Canvas>> drawn;
    std::mutex errorMutex;
    std::string error;

    bool fail(const std::string& why) {
        std::lock_guard lock(errorMutex);
        if (error.empty()) error = why;
        return false;
    }

    bool drawPictures() {
        const auto& table = looks();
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
            if (cairo_status(canvas->cr()) != CAIRO_STATUS_SUCCESS)
                return fail(where(p) + ": " + cairo_status_to_string(cairo_status(canvas->cr())));
            if (p.sheet.empty() && !writePng((tmp / p.path).string(), canvas->surface()))
                return fail(where(p) + ": cannot write the PNG");
            drawn[i] = std::move(canvas);
            progress.step(p.path);
            return true;
        });
    }

    bool writeSheets() {
        return parallelFor(manifest.sheets.size(), threads, [&](size_t s) {
            const std::string& sheet = manifest.sheets[s];
            std::vector<FrameRect> rects;
            std::map<std::string, const Canvas*> byName;
            for (size_t i = 0; i < manifest.pictures.size(); ++i) {
                const Picture& p = manifest.pictures[i];
                if (p.sheet != sheet) continue;
                rects.push_back({p.path, 0, 0, drawn[i]->pixelWidth(), drawn[i]->pixelHeight()});
                byName[p.path] = drawn[i].get();
            }
            if (rects.empty()) return fail(sheet + ": sheet without frames");
            int w = 0, h = 0;
            packShelves(rects, w, h);
            cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* cr = cairo_create(texture);
            for (const FrameRect& r : rects) {
                cairo_set_source_surface(cr, byName[r.name]->surface(), r.x, r.y);
                cairo_rectangle(cr, r.x, r.y, r.w, r.h);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            std::string textureFile = sheetTexture(sheet);
            bool ok = writePng((tmp / textureFile).string(), texture);
            cairo_surface_destroy(texture);
            if (!ok) return fail(sheet + ": cannot write " + textureFile);
            // the texture name is relative to the plist, which sits beside it
            std::string plist = sheetPlist(rects, fs::path(textureFile).filename().string(), w, h);
            return writeText(tmp / sheet, plist) || fail(sheet + ": cannot write the plist");
        });
    }

    bool writeParticles() {
        for (const Particle& p : manifest.particles) {
            std::string why;
            std::string plist = particlePlist(p, why);
            if (plist.empty()) return fail(why);
            fs::path texture = fs::path(p.path).parent_path() / p.texture;
            if (!writeText(tmp / p.path, plist) ||
                !writePng((tmp / texture).string(), particleTexture(p)->surface()))
                return fail(p.path + ": cannot write the particle file or its texture");
        }
        return true;
    }

    bool copyFiles() {
        for (const std::string& shader : manifest.shaders) {
            std::string text;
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

    bool writePreview() {
        if (options.preview.empty()) return true;
        std::error_code ec;
        fs::create_directories(options.preview, ec);
        for (const auto& entry : fs::directory_iterator(options.preview, ec))
            if (entry.path().extension() == ".png") fs::remove(entry.path(), ec);
        std::map<std::string, std::vector<PreviewItem>> groups;
        for (size_t i = 0; i < manifest.pictures.size(); ++i) {
            const Picture& p = manifest.pictures[i];
            std::string group =
                p.sheet.empty() ? p.path.substr(0, p.path.find('/')) : "sheet-" + sheetTexture(p.sheet);
            if (group.size() > 4 && group.ends_with(".png")) group.resize(group.size() - 4);
            Canvas& c = *drawn[i];
            groups[group].push_back({p.path, c.surface(), 0, 0, c.pixelWidth(), c.pixelHeight()});
        }
        std::string why;
        for (const auto& [name, items] : groups)
            if (!writeContactSheets(options.preview, name, items, ctx.font, why)) return fail(why);
        std::map<std::string, cairo_surface_t*> byName;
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
    fs::path tmp = out.parent_path() / ("." + out.filename().string() + ".partial");
    std::error_code ec;
    fs::remove_all(tmp, ec);
    fs::create_directories(tmp, ec);
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    Build build{options, manifest, ctx, tmp, threads, {}, {}, {}};
    bool ok = build.drawPictures() && build.writeSheets() && build.writeParticles() && build.copyFiles();
    if (ok) {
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
