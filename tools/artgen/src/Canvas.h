// Drawing surface for one picture: Cairo in design units on a pixel surface at content scale 1.3.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace artgen {

inline constexpr double kContentScale = 1.3;

// Pixels of a picture that is `units` design units long: round(units * 1.3), at least 1.
int toPixels(double units);

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba mix(const Rgba& o, double t) const;
    Rgba lighter(double t) const;
    Rgba darker(double t) const;
};
// "#rrggbb" or "#rrggbbaa"; a bad string gives magenta so it is seen on the contact sheet.
Rgba parseColor(const std::string& hex);

// The house palette: flat, bright pirate sea.
namespace palette {
inline const Rgba outline{0.16, 0.10, 0.07};
inline const Rgba wood{0.62, 0.38, 0.18};
inline const Rgba woodDark{0.40, 0.23, 0.10};
inline const Rgba woodLight{0.80, 0.55, 0.30};
inline const Rgba sand{0.98, 0.86, 0.60};
inline const Rgba parchment{1.00, 0.95, 0.80};
inline const Rgba gold{1.00, 0.78, 0.20};
inline const Rgba goldDark{0.80, 0.52, 0.05};
inline const Rgba sea{0.11, 0.53, 0.90};
inline const Rgba seaDeep{0.05, 0.28, 0.63};
inline const Rgba seaLight{0.40, 0.80, 0.98};
inline const Rgba sky{0.45, 0.78, 1.00};
inline const Rgba sail{0.90, 0.22, 0.21};
inline const Rgba white{1, 1, 1};
inline const Rgba grey{0.62, 0.64, 0.66};
inline const Rgba green{0.30, 0.78, 0.31};
} // namespace palette

class FontFace;

// A picture being drawn. Coordinates are design units, y downwards, origin top-left.
class Canvas {
  public:
    // Size in design units (pixels = round(units * 1.3)), or in pixels when `inPixels`.
    Canvas(double width, double height, bool inPixels = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }
    int pixelWidth() const;
    int pixelHeight() const;

  private:
    double width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Path helpers and fills; all take design units.
void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Rounded on the left only; the right edge is straight (a panel half that is mirrored).
void leftRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// The same outline left open along the straight right edge, so a mirrored pair shows no seam.
void leftRoundedOutline(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// Fill the current path with a vertical gradient top→bottom, keeping the path.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);
void strokeKeep(cairo_t* cr, const Rgba& c, double width);

// Text in the pack font, centred at (cx, cy) by its ink box, shrunk to fit maxWidth when given.
struct TextStyle {
    double size = 30;
    Rgba fill = palette::white;
    Rgba fillBottom = {-1, 0, 0, 0}; // gradient end when r >= 0
    Rgba outline = palette::outline;
    double outlineWidth = 3; // 0 for none
    double maxWidth = 0;
    bool bold = true; // fake bold by a thin stroke in the fill colour
};
void drawText(cairo_t* cr, const FontFace& font, const std::string& utf8, double cx, double cy,
              const TextStyle& style);
// Width and height of the ink box of a text at a size.
void measureText(cairo_t* cr, const FontFace& font, const std::string& utf8, double size, double& w,
                 double& h);

// Paint `shape` (an alpha mask surface in pixels) in `color` around itself, offset in a ring.
void paintHalo(cairo_t* cr, cairo_surface_t* shape, double x, double y, double scale, const Rgba& color,
               double radius);

// The pack font, shared by every thread (Cairo locks its face).
class FontFace {
  public:
    explicit FontFace(const std::string& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    bool ok() const { return face_ != nullptr; }
    cairo_font_face_t* face() const { return face_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    cairo_font_face_t* face_ = nullptr;
};

} // namespace artgen
