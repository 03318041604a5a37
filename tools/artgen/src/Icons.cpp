/*
 * Loads icon sets from JSON packages and draws their icons with librsvg. IconSets resolves a
 * "set:name" id, through aliases if needed, and wraps the icon's body in a complete SVG document.
 * drawIcon renders that document to a scratch surface at device resolution, then paints the
 * outline ring and the picture into the caller's context. Ids that fail gather in a per-thread
 * string until takeIconErrors hands them over.
 */
#include "Icons.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace artgen {

namespace {
const std::string kDefaultTint = "#fff4d6";

bool readJson(const std::string& file, Json::Value& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    Json::CharReaderBuilder builder;
    std::string errs;
    if (!Json::parseFromStream(builder, in, &out, &errs)) {
        error = "cannot parse " + file + ": " + errs;
        return false;
    }
    return true;
}
} // namespace

bool IconSets::load(const std::vector<std::string>& packageDirs, std::string& error) {
    // A failure stops at that package, and the sets loaded before it stay in place.
    for (const std::string& dir : packageDirs) {
        Json::Value icons, info, package;
        if (!readJson(dir + "/icons.json", icons, error) || !readJson(dir + "/info.json", info, error) ||
            !readJson(dir + "/package.json", package, error))
            return false;
        std::string prefix = icons["prefix"].asString();
        Set& set = sets_[prefix];
        set.icons = icons["icons"];
        set.aliases = icons["aliases"];
        // A set without a default size falls back to 16 by 16, and svg falls back to the set's
        // size when an icon has none.
        set.width = icons.get("width", 16).asInt();
        set.height = icons.get("height", 16).asInt();
        infos_.push_back({prefix, info["name"].asString(), package["version"].asString(),
                          info["author"]["name"].asString(), info["author"]["url"].asString(),
                          info["license"]["title"].asString(), info["license"]["spdx"].asString(),
                          info["license"]["url"].asString()});
    }
    return true;
}

// The result points into sets_, so it holds only until load replaces that set. The set argument is
// filled as soon as the prefix is known, even if the name is not found.
const Json::Value* IconSets::find(const std::string& id, const Set*& set) const {
    auto colon = id.find(':');
    if (colon == std::string::npos) return nullptr;
    auto it = sets_.find(id.substr(0, colon));
    if (it == sets_.end()) return nullptr;
    set = &it->second;
    std::string name = id.substr(colon + 1);
    // Four look-ups allow a chain of up to three aliases, and the limit also ends a chain that
    // loops back on itself.
    for (int hop = 0; hop < 4; ++hop) {
        if (set->icons.isMember(name)) return &set->icons[name];
        if (!set->aliases.isMember(name)) return nullptr;
        name = set->aliases[name]["parent"].asString();
    }
    return nullptr;
}

bool IconSets::has(const std::string& id) const {
    const Set* set = nullptr;
    return find(id, set) != nullptr;
}

std::string IconSets::svg(const std::string& id, const std::string& tint) const {
    const Set* set = nullptr;
    const Json::Value* icon = find(id, set);
    if (!icon) return {};
    int w = icon->get("width", set->width).asInt();
    int h = icon->get("height", set->height).asInt();
    std::string body = (*icon)["body"].asString();
    // one-colour sets draw in "currentColor": a light parchment unless the look asks otherwise
    if (!tint.empty() || body.find("currentColor") != std::string::npos) {
        const std::string& colour = tint.empty() ? kDefaultTint : tint;
        // Each search resumes where the colour was inserted, so the tint must not contain the word
        // it replaces. Icons without "currentColor" keep their own colours.
        for (size_t at = body.find("currentColor"); at != std::string::npos;
             at = body.find("currentColor", at))
            body.replace(at, 12, colour);
    }
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << ' ' << h << "\">" << body << "</svg>";
    return out.str();
}

namespace {
thread_local std::string iconErrors;
bool iconFailed(const std::string& id) {
    iconErrors += (iconErrors.empty() ? "" : ", ") + id;
    return false;
}
} // namespace

std::string takeIconErrors() {
    return std::exchange(iconErrors, {});
}

bool drawIcon(cairo_t* cr, const IconSets& icons, const std::string& id, double x, double y, double w,
              double h, const IconStyle& style) {
    std::string doc = icons.svg(id, style.tint);
    if (doc.empty()) return iconFailed(id);
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &err);
    if (!handle) {
        if (err) g_error_free(err);
        return iconFailed(id);
    }
    double iw = 0, ih = 0;
    // A document without a usable size is treated as square.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || iw <= 0 || ih <= 0) iw = ih = 1;
    // The smaller ratio keeps the whole icon inside: 32 by 16 in a box of 64 by 64 gives 2, so it
    // is drawn 64 by 32.
    double fit = std::min(w / iw, h / ih);
    double dw = iw * fit, dh = ih * fit;

    cairo_save(cr);
    // With the origin at the box centre, turning and mirroring leave the icon in its box.
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, style.rotate);
    if (style.mirror) cairo_scale(cr, -1, 1);

    // Render at device resolution into a scratch surface so the outline ring can use its alpha.
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    // Device pixels per user unit, measured as a length so that rotation does not change it. The
    // lower limit keeps the division by density finite.
    double density = std::max(0.01, std::hypot(dx, dy));
    // The ring needs room around the icon, plus one unit for soft edges. An icon 40 wide with
    // outline 2 takes 46 units, or 60 pixels at density 1.3.
    double pad = style.outline + 1;
    int pw = static_cast<int>(std::ceil((dw + 2 * pad) * density));
    int ph = static_cast<int>(std::ceil((dh + 2 * pad) * density));
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* sc = cairo_create(scratch);
    cairo_scale(sc, density, density);
    RsvgRectangle viewport{pad, pad, dw, dh};
    rsvg_handle_render_document(handle, sc, &viewport, nullptr);
    cairo_destroy(sc);
    g_object_unref(handle);

    cairo_translate(cr, -dw / 2 - pad, -dh / 2 - pad);
    // From here one unit is one scratch pixel, so the ring radius below is multiplied by density.
    // The ring goes first and the icon covers its inside.
    cairo_scale(cr, 1 / density, 1 / density);
    if (style.outline > 0)
        paintHalo(cr, scratch, 0, 0, 1, style.outlineColor.withAlpha(style.outlineColor.a * style.alpha),
                  style.outline * density);
    cairo_set_source_surface(cr, scratch, 0, 0);
    cairo_paint_with_alpha(cr, style.alpha);
    cairo_surface_destroy(scratch);
    cairo_restore(cr);
    return true;
}

} // namespace artgen
