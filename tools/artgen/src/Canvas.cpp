/*
 * Wraps Cairo so pictures are drawn in design units: a Canvas owns the pixel surface and its
 * scaled context, and free functions build paths, fill, stroke and centre text on that context.
 * The path helpers append to the current path and the fill and stroke helpers keep it, so a caller
 * can layer several paints on one outline and then clear it with cairo_new_path. Text needs a
 * FontFace, which joins a FreeType face to a Cairo one.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

int toPixels(double units) {
    return std::max(1, static_cast<int>(std::lround(units * kContentScale)));
}

// t is not clamped: 0 gives this colour and 1 gives o. Alpha is blended too, which is why lighter
// and darker hand over their own alpha to keep it.
Rgba Rgba::mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
Rgba Rgba::lighter(double t) const {
    return mix({1, 1, 1, a}, t);
}
Rgba Rgba::darker(double t) const {
    return mix({0, 0, 0, a}, t);
}

Rgba parseColor(const std::string& hex) {
    // std::stoi throws on text that is not hex, so byte is called only after the checks below have
    // passed. "#ff8000" gives 1, 0.502, 0 and alpha 1.
    auto byte = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    bool digits = hex.size() > 1 && std::all_of(hex.begin() + 1, hex.end(), ::isxdigit);
    if (hex.empty() || hex[0] != '#' || !digits || (hex.size() != 7 && hex.size() != 9)) return {1, 0, 1, 1};
    return {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0};
}

Canvas::Canvas(double width, double height, bool inPixels)
    : width_(inPixels ? width / kContentScale : width), height_(inPixels ? height / kContentScale : height) {
    int pw = inPixels ? static_cast<int>(width) : toPixels(width);
    int ph = inPixels ? static_cast<int>(height) : toPixels(height);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cr_ = cairo_create(surface_);
    // Scaling by the rounded pixel size instead of 1.3 makes the last unit end exactly on the last
    // pixel: 33 units give 43 pixels and a scale of about 1.303.
    cairo_scale(cr_, pw / width_, ph / height_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}
int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the arcs overlap; 100 by 20 with r 15 uses
    // 10 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    constexpr double pi = std::numbers::pi;
    // Without a new sub-path the first arc would be joined by a line to the point where the path
    // last ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void leftRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Only one side is rounded, so the radius may take the whole width but still just half the
    // height.
    r = std::min({r, w, h / 2});
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void leftRoundedOutline(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w, h / 2});
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    // Both ends run one unit past the right edge, so the stroke still has its full width where the
    // mirrored half meets it.
    cairo_move_to(cr, x + w + 1, y);
    cairo_arc_negative(cr, x + r, y + r, r, 3 * pi / 2, pi);
    cairo_arc_negative(cr, x + r, y + h - r, r, pi, pi / 2);
    cairo_line_to(cr, x + w + 1, y + h);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    // Even steps use the outer radius and odd ones the inner, starting straight up at rotation 0.
    // Five points give ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context keeps its own reference, so the pattern stays the current source after this.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeKeep(cairo_t* cr, const Rgba& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

namespace {
// Adds nothing to the path. It selects font and size on the context, which cairo_text_path later
// relies on, and returns the ink box relative to the text origin.
void textPath(cairo_t* cr, const FontFace& font, const std::string& utf8, double size, double& x0, double& y0,
              double& w, double& h) {
    cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    x0 = ext.x_bearing;
    y0 = ext.y_bearing;
    w = ext.width;
    h = ext.height;
}
} // namespace

void measureText(cairo_t* cr, const FontFace& font, const std::string& utf8, double size, double& w,
                 double& h) {
    double x0, y0;
    textPath(cr, font, utf8, size, x0, y0, w, h);
}

void drawText(cairo_t* cr, const FontFace& font, const std::string& utf8, double cx, double cy,
              const TextStyle& style) {
    double size = style.size, x0, y0, w, h;
    textPath(cr, font, utf8, size, x0, y0, w, h);
    // The outline sticks out on both sides and counts towards maxWidth: with 100 and an outline of
    // 3, text 188 wide is halved to fit 94.
    double room = style.maxWidth - 2 * style.outlineWidth;
    if (style.maxWidth > 0 && w > room && w > 0) {
        size *= room / w;
        textPath(cr, font, utf8, size, x0, y0, w, h);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    // Subtracting the bearings puts the ink, not the text origin, at the centre: cx 50, w 20 and
    // x0 2 start the text at 38 and its ink at 40.
    cairo_move_to(cr, cx - w / 2 - x0, cy - h / 2 - y0);
    cairo_text_path(cr, utf8.c_str());
    if (style.outlineWidth > 0) {
        // The stroke is centred on the glyph edge and the fill then covers its inner half, so
        // twice the width leaves outlineWidth visible.
        strokeKeep(cr, style.outline, style.outlineWidth * 2);
    }
    if (style.fillBottom.r >= 0) {
        fillVertical(cr, cy - h / 2, cy + h / 2, style.fill, style.fillBottom);
    } else {
        setColor(cr, style.fill);
        cairo_fill_preserve(cr);
    }
    if (style.bold) {
        // The stroke takes one flat colour, so gradient text uses the midpoint of its two ends.
        strokeKeep(cr, style.fillBottom.r >= 0 ? style.fill.mix(style.fillBottom, 0.5) : style.fill,
                   size * 0.03);
    }
    // cairo_restore does not bring back the path, so it is cleared by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void paintHalo(cairo_t* cr, cairo_surface_t* shape, double x, double y, double scale, const Rgba& color,
               double radius) {
    cairo_save(cr);
    setColor(cr, color);
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        double a = i * 2 * std::numbers::pi / kSteps;
        cairo_save(cr);
        // The shift comes before the scale, so radius is in the caller's units. The 24 copies sit
        // 15 degrees apart.
        cairo_translate(cr, x + radius * std::cos(a), y + radius * std::sin(a));
        cairo_scale(cr, scale, scale);
        cairo_mask_surface(cr, shape, 0, 0);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& file) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) return;
    if (FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face) != 0) return;
    // Cairo does not take over the FreeType face, so impl_ must keep it open. After either early
    // return face_ stays null and ok() is false.
    face_ = cairo_ft_font_face_create_for_ft_face(impl_->face, 0);
}

// The cache reset reaches the whole process, so this should run only after all threads have
// finished drawing.
FontFace::~FontFace() {
    if (face_) cairo_font_face_destroy(face_);
    // Cairo may still hold the face in its font cache; let it go before FreeType does.
    cairo_debug_reset_static_data();
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

} // namespace artgen
