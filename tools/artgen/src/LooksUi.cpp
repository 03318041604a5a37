// Panels, buttons, badges, stars, padlocks, bars and text pictures.
#include "Looks.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

namespace {
// Paints the parts of the user interface as layered shapes: a dark outline, a shaded body, a
// highlight and then an icon or words. Each look reads its options from the picture's parameters,
// with colorParam and textStyle supplying defaults and pictureText choosing the words by language.
// Button faces, panels, stars and padlocks are open to other code as functions of their own, and
// the looks here wrap them. Dashes, colours and line widths are state of the drawing context, so
// each step sets what it needs and clears a dash pattern after use.
constexpr double pi = std::numbers::pi;

Rgba colorParam(const Picture& p, const std::string& key, const Rgba& fallback) {
    std::string v = p.param(key);
    return v.empty() ? fallback : parseColor(v);
}

TextStyle textStyle(const Picture& p, double size, double maxWidth) {
    TextStyle s;
    // This comes before the outline because the default stroke depends on the final size: a
    // twelfth of it, but at least 2. Size 18 gives 2 and size 48 gives 4.
    s.size = p.number("size", size);
    s.fill = colorParam(p, "color", palette::white);
    // The lower gradient colour is set only when the picture names one; otherwise the style keeps
    // its own default.
    if (!p.param("color2").empty()) s.fillBottom = parseColor(p.param("color2"));
    s.outline = colorParam(p, "outline", palette::outline);
    s.outlineWidth = p.number("stroke", std::max(2.0, s.size / 12));
    s.maxWidth = maxWidth;
    return s;
}
} // namespace

// The language code is itself the parameter that holds the words, so lang "en" reads "en". If that
// is empty, the shared "text" is used. An empty result tells callers that the picture has no
// words, and several then change their layout.
std::string pictureText(const Picture& p) {
    std::string lang = p.param("lang", "zh");
    std::string t = p.param(lang);
    return t.empty() ? p.param("text") : t;
}

void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgba& color, double radius) {
    // All the margins come from this one unit. The rim shows 0.9 o on each side of the body, and
    // the shadow 0.8 o below the rim: for h = 60, o is 3, giving 2.7 and 2.4.
    double o = std::max(2.0, h * 0.05);
    // drop shadow, dark rim, body, lower lip, gloss
    roundedRect(cr, x + o, y + o * 1.5, w - 2 * o, h - 2 * o, radius);
    setColor(cr, palette::outline.withAlpha(0.35));
    cairo_fill(cr);
    roundedRect(cr, x + o / 2, y + o / 2, w - o * 1.5, h - o * 1.8, radius);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    double ix = x + o * 1.4, iy = y + o * 1.4, iw = w - o * 3.3, ih = h - o * 3.6;
    // The radius shrinks along with the box, so the corners of rim and body stay nearly parallel.
    roundedRect(cr, ix, iy, iw, ih, radius - o);
    fillVertical(cr, iy, iy + ih, color.lighter(0.25), color.darker(0.25));
    cairo_new_path(cr);
    roundedRect(cr, ix + o, iy + o * 0.8, iw - 2 * o, ih * 0.42, std::max(1.0, radius - 2 * o));
    fillVertical(cr, iy, iy + ih * 0.45, palette::white.withAlpha(0.55), palette::white.withAlpha(0.08));
    cairo_new_path(cr);
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, const std::string& style, bool half) {
    // fills a closed shape, then strokes it (left open along the seam of a half)
    auto shape = [&](double sx, double sy, double sw, double sh, double r, auto&& paint, const Rgba& line,
                     double width) {
        (half ? leftRoundedRect : roundedRect)(cr, sx, sy, sw, sh, r);
        paint();
        cairo_new_path(cr);
        (half ? leftRoundedOutline : roundedRect)(cr, sx, sy, sw, sh, r);
        setColor(cr, line);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    bool blue = style == "blue";
    Rgba frame = blue ? palette::seaDeep.lighter(0.1) : palette::wood;
    Rgba inner = blue ? Rgba{0.80, 0.93, 1.0} : palette::parchment;
    double rim = 20, r = 40, m = 4;
    // A half gives up the margin only on its left and runs to the right edge. For w = 300 a half
    // frame is 296 wide and a whole one 292.
    double ow = half ? w - m : w - 2 * m;
    shape(
        x + m, y + m, ow, h - 2 * m, r,
        [&] { fillVertical(cr, y, y + h, frame.lighter(0.18), frame.darker(0.22)); }, palette::outline, 6);
    if (!blue) {
        // wood grain on the frame
        cairo_save(cr);
        (half ? leftRoundedRect : roundedRect)(cr, x + m, y + m, ow, h - 2 * m, r);
        // The grain lines are longer than the frame is wide, so they are clipped to it. They come
        // before the inset, which then covers all but the part on the rim.
        cairo_clip(cr);
        setColor(cr, palette::woodDark.withAlpha(0.35));
        cairo_set_line_width(cr, 1.6);
        for (double gy = y + 9; gy < y + h; gy += 13) {
            cairo_move_to(cr, x, gy);
            cairo_curve_to(cr, x + w * 0.3, gy - 4, x + w * 0.6, gy + 4, x + w + 10, gy);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // For a half with w = 300 the inset starts at 24 and is 276 wide, so it ends exactly on the
    // seam.
    double ix = x + m + rim, iy = y + m + rim, iw = half ? w - m - rim : w - 2 * (m + rim),
           ih = h - 2 * (m + rim);
    shape(
        ix, iy, iw, ih, r - rim / 2,
        [&] {
            // The light is centred on the seam of a half, so two halves side by side share one
            // glow.
            fillRadial(cr, x + w * (half ? 1.0 : 0.5), y + h * 0.4, std::max(w, h) * 0.9, inner,
                       inner.darker(0.12));
        },
        palette::outline.withAlpha(0.85), 3.5);
    // a gold cord just inside the inset
    (half ? leftRoundedOutline : roundedRect)(cr, ix + 8, iy + 8, iw - (half ? 8 : 16), ih - 16,
                                              r - rim / 2 - 6);
    setColor(cr, (blue ? palette::white : palette::goldDark).withAlpha(0.55));
    cairo_set_line_width(cr, 2);
    cairo_set_dash(cr, (const double[]){10, 6}, 2, 0);
    cairo_stroke(cr);
    // A dash stays set in the context; without this reset the rivets' outlines and later strokes
    // would be broken too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // gold rivets on the frame
    for (double ry : {y + m + rim / 2, y + h - m - rim / 2})
        for (double rx : half ? std::vector<double>{x + m + r * 0.9, x + w * 0.62}
                              : std::vector<double>{x + m + r * 0.9, x + w - m - r * 0.9}) {
            cairo_arc(cr, rx, ry, 4.5, 0, 2 * pi);
            fillVertical(cr, ry - 4.5, ry + 4.5, palette::gold.lighter(0.4), palette::goldDark);
            strokeKeep(cr, palette::outline, 1.4);
            cairo_new_path(cr);
        }
}

void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgba& fill) {
    starPath(cr, cx, cy + r * 0.05, r, r * 0.48, 5);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, std::max(1.5, r * 0.16));
    // The outline is stroked first and the fill then covers its inner half. At r = 50 the line is
    // 8 wide and 4 units remain visible, which keeps small stars from turning dark.
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - r, cy + r, fill.lighter(0.3), fill.darker(0.15));
    cairo_new_path(cr);
    starPath(cr, cx - r * 0.08, cy - r * 0.1, r * 0.45, r * 0.2, 5);
    setColor(cr, palette::white.withAlpha(0.45));
    cairo_fill(cr);
}

void drawPadlock(cairo_t* cr, double x, double y, double w, double h) {
    double bw = w * 0.86, bh = h * 0.55, bx = x + (w - bw) / 2, by = y + h - bh - h * 0.04;
    cairo_set_line_width(cr, w * 0.14);
    setColor(cr, palette::outline);
    // From pi to 2 pi is the upper half circle, since y grows downwards. The centre lies on the
    // top edge of the body, so both ends of the shackle meet the body painted after it. The
    // second, thinner stroke turns the dark arc into metal with an outline.
    cairo_arc(cr, x + w / 2, by, w * 0.28, pi, 2 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, w * 0.07);
    setColor(cr, palette::grey.lighter(0.3));
    cairo_arc(cr, x + w / 2, by, w * 0.28, pi, 2 * pi);
    cairo_stroke(cr);
    roundedRect(cr, bx, by, bw, bh, w * 0.12);
    fillVertical(cr, by, by + bh, palette::gold.lighter(0.2), palette::goldDark);
    strokeKeep(cr, palette::outline, std::max(1.5, w * 0.06));
    cairo_new_path(cr);
    cairo_arc(cr, x + w / 2, by + bh * 0.42, w * 0.09, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    cairo_rectangle(cr, x + w / 2 - w * 0.035, by + bh * 0.42, w * 0.07, bh * 0.35);
    cairo_fill(cr);
}

namespace {

void solid(Canvas& c, const Picture& p, const Context&) {
    roundedRect(c.cr(), 0, 0, c.width(), c.height(), p.number("radius", 0));
    setColor(c.cr(), colorParam(p, "color", palette::outline));
    cairo_fill(c.cr());
}

void numBadge(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Three discs, each smaller than the last, leave a dark rim of 1.5 units and a white ring of 2
    // around the red. The radii come from the width, and no number is painted here.
    cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 2.5, 0, 2 * pi);
    setColor(cr, palette::white);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 4.5, 0, 2 * pi);
    fillVertical(cr, 0, h, Rgba{1, 0.36, 0.3}, Rgba{0.78, 0.1, 0.1});
    cairo_new_path(cr);
}

void star(Canvas& c, const Picture& p, const Context&) {
    Rgba fill = p.param("grey") == "1" ? Rgba{0.45, 0.47, 0.5} : palette::gold;
    drawStar(c.cr(), c.width() / 2, c.height() / 2, std::min(c.width(), c.height()) * 0.47, fill);
}

void starSlot(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    // Radius, offset and inner ratio are those of star and drawStar, so a star laid over the slot
    // fits it. Change them together.
    double r = std::min(c.width(), c.height()) * 0.47;
    starPath(cr, c.width() / 2, c.height() / 2 + r * 0.05, r, r * 0.48, 5);
    setColor(cr, palette::outline.withAlpha(0.55));
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::woodDark, r * 0.1);
    cairo_new_path(cr);
}

void padlock(Canvas& c, const Picture&, const Context&) {
    drawPadlock(c.cr(), c.width() * 0.1, c.height() * 0.05, c.width() * 0.8, c.height() * 0.9);
}

void textPicture(Canvas& c, const Picture& p, const Context& ctx) {
    TextStyle s = textStyle(p, c.height() * 0.72, c.width() - 4);
    if (p.param("color").empty()) {
        // With no colour given the words turn gold, and this replaces a "color2" as well.
        s.fill = Rgba{1, 0.97, 0.75};
        s.fillBottom = palette::gold;
    }
    std::string text = pictureText(p);
    double cx = c.width() / 2;
    if (p.param("align") == "left") {
        double w, h;
        measureText(c.cr(), ctx.font, text, s.size, w, h);
        // drawText takes the middle of the words, so left alignment has to be worked out from
        // their width. With 80 units of text and an outline of 3, cx is 44 and the letters start
        // at 4. The width is capped because text that is too long is held to the picture.
        cx = std::min(w, c.width() - 2 * s.outlineWidth) / 2 + s.outlineWidth + 1;
    }
    drawText(c.cr(), ctx.font, text, cx, c.height() / 2, s);
}

void button(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    drawButtonFace(cr, 0, 0, w, h, colorParam(p, "color", palette::green), p.number("radius", h * 0.45));
    std::string icon = p.param("icon");
    std::string text = pictureText(p);
    // Starting point for the words when there is no icon; the icon branch moves it to the icon's
    // right edge.
    double textLeft = w * 0.1;
    if (!icon.empty()) {
        double is = h * p.number("iconsize", 0.62);
        // An icon alone is centred, and one with words goes to the left. For 200 by 60 it is 37.2
        // wide from 20 to 57.2, which leaves 126.8 units for words centred on 120.6.
        double ix = text.empty() ? (w - is) / 2 : w * 0.1;
        drawIcon(cr, ctx.icons, icon, ix, (h - is) / 2 - h * 0.04, is, is, {.outline = 1.5});
        textLeft = ix + is;
    }
    if (!text.empty()) {
        TextStyle s = textStyle(p, h * 0.42, w - textLeft - w * 0.08);
        drawText(cr, ctx.font, text, (textLeft + w * 0.92) / 2, h * 0.46, s);
    }
}

void roundButton(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    Rgba color = colorParam(p, "color", palette::sea);
    cairo_arc(cr, w / 2 + 1.5, h / 2 + 2.5, r - 2, 0, 2 * pi);
    setColor(cr, palette::outline.withAlpha(0.35));
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r - 3, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r - 6, 0, 2 * pi);
    // The light centre lies up and to the left of the middle, which makes the disc look domed.
    fillRadial(cr, w / 2 - r * 0.3, h / 2 - r * 0.4, r * 1.3, color.lighter(0.35), color.darker(0.25));
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r - 9, 0, 2 * pi);
    strokeKeep(cr, palette::gold, 3);
    cairo_new_path(cr);
    double is = r * 2 * p.number("iconsize", 0.6);
    std::string icon = p.param("icon");
    // "pause" and "plus" are drawn by hand and never reach the icon set; any other name is looked
    // up there.
    if (icon == "pause") {
        setColor(cr, palette::white);
        for (double dx : {-0.22, 0.08}) {
            roundedRect(cr, w / 2 + dx * r * 1.5, h / 2 - r * 0.38, r * 0.22, r * 0.76, 3);
            cairo_fill_preserve(cr);
            strokeKeep(cr, palette::outline, 2.5);
            setColor(cr, palette::white);
            // The second fill covers the inner half of the outline so that the thin bars stay
            // white. The colour must be set again because the stroke changed it.
            cairo_fill(cr);
        }
    } else if (icon == "plus") {
        for (int pass = 0; pass < 2; ++pass) {
            setColor(cr, pass == 0 ? palette::outline : palette::white);
            // The dark pass is wider than the white one, leaving 0.09 r of outline along each side
            // of the arms.
            cairo_set_line_width(cr, pass == 0 ? r * 0.42 : r * 0.24);
            cairo_move_to(cr, w / 2 - r * 0.45, h / 2);
            cairo_line_to(cr, w / 2 + r * 0.45, h / 2);
            cairo_move_to(cr, w / 2, h / 2 - r * 0.45);
            cairo_line_to(cr, w / 2, h / 2 + r * 0.45);
            cairo_stroke(cr);
        }
    } else if (!icon.empty()) {
        drawIcon(cr, ctx.icons, icon, (w - is) / 2, (h - is) / 2, is, is, {.outline = 2});
    }
    std::string text = pictureText(p);
    if (!text.empty()) {
        TextStyle s = textStyle(p, r * 0.42, w * 0.95);
        // The words sit low, across the bottom of the disc, and leave the middle to the icon.
        drawText(cr, ctx.font, text, w / 2, h * 0.82, s);
    }
}

void closeButton(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    // Centre and radius both come from the width, so the picture is meant to be square.
    double w = c.width(), r = w / 2;
    cairo_arc(cr, r, r, r - 2, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    cairo_arc(cr, r, r, r - 5, 0, 2 * pi);
    fillVertical(cr, 0, w, Rgba{1, 0.4, 0.35}, Rgba{0.75, 0.1, 0.1});
    cairo_new_path(cr);
    cairo_arc(cr, r, r, r - 8, 0, 2 * pi);
    strokeKeep(cr, palette::gold, 2.5);
    cairo_new_path(cr);
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass == 0 ? palette::outline : palette::white);
        cairo_set_line_width(cr, pass == 0 ? r * 0.34 : r * 0.2);
        double d = r * 0.34;
        cairo_move_to(cr, r - d, r - d);
        cairo_line_to(cr, r + d, r + d);
        cairo_move_to(cr, r + d, r - d);
        cairo_line_to(cr, r - d, r + d);
        cairo_stroke(cr);
    }
}

void arrow(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    bool left = p.param("dir") == "left";
    if (left) {
        cairo_translate(cr, w, 0);
        // The arrow is defined once, pointing right, and reflected for the left. The shading runs
        // from top to bottom, so the reflection does not change it.
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, w * 0.1, h * 0.36);
    cairo_line_to(cr, w * 0.52, h * 0.36);
    cairo_line_to(cr, w * 0.52, h * 0.12);
    cairo_line_to(cr, w * 0.92, h * 0.5);
    cairo_line_to(cr, w * 0.52, h * 0.88);
    cairo_line_to(cr, w * 0.52, h * 0.64);
    cairo_line_to(cr, w * 0.1, h * 0.64);
    cairo_close_path(cr);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 0, h, palette::gold.lighter(0.3), palette::goldDark);
    cairo_new_path(cr);
}

// "bottom" leaves that fraction of the height free below the frame, where the game hangs a row of
// buttons across the frame's lower edge.
void panel(Canvas& c, const Picture& p, const Context&) {
    // With a height of 300 and "bottom" at 0.1 the frame is 270 high and 30 units stay clear. A
    // picture that gives no "half" gets the left half only.
    const double h = c.height() * (1 - p.number("bottom", 0));
    drawPanel(c.cr(), 0, 0, c.width(), h, p.param("style", "wood"), p.param("half", "1") == "1");
}

void plate(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), r = p.number("radius", std::min(18.0, h / 3));
    std::string style = p.param("style", "sand");
    // The named styles have fixed colours; only an unknown style name makes the plate read
    // "color".
    Rgba fill = style == "sand"    ? palette::sand
                : style == "wood"  ? palette::wood
                : style == "dark"  ? Rgba{0.10, 0.16, 0.28, 0.82}
                : style == "blue"  ? Rgba{0.55, 0.82, 0.98}
                : style == "paper" ? palette::parchment
                                   : colorParam(p, "color", palette::sand);
    roundedRect(cr, 2, 2, w - 4, h - 4, r);
    fillVertical(cr, 0, h, fill.lighter(0.12), fill.darker(0.1));
    strokeKeep(cr, palette::outline.withAlpha(style == "dark" ? 0.9 : 1), 3);
    cairo_new_path(cr);
    // The dark plate is translucent and has no highlight.
    if (style != "dark") {
        roundedRect(cr, 7, 6, w - 14, h * 0.3, std::max(1.0, r - 5));
        setColor(cr, palette::white.withAlpha(0.18));
        cairo_fill(cr);
    }
    std::string icon = p.param("icon");
    if (!icon.empty()) {
        double is = h * 0.7;
        drawIcon(cr, ctx.icons, icon, h * 0.15, (h - is) / 2, is, is, {.outline = 1.5});
    }
    std::string text = pictureText(p);
    // The words centre on the whole plate, with or without an icon.
    if (!text.empty()) drawText(cr, ctx.font, text, w / 2, h / 2, textStyle(p, h * 0.45, w * 0.9));
}

void bar(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rgba color = colorParam(p, "color", palette::green);
    // A radius of half the height makes both ends round, for the bar as for the trough below.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    fillVertical(cr, 0, h, color.lighter(0.35), color.darker(0.2));
    strokeKeep(cr, color.darker(0.5), 1.2);
    cairo_new_path(cr);
    roundedRect(cr, h * 0.3, h * 0.14, w - h * 0.6, h * 0.3, h * 0.15);
    setColor(cr, palette::white.withAlpha(0.5));
    cairo_fill(cr);
}

void barTrough(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    double in = p.number("inset", 4);
    // The groove is inset evenly and stays round at the ends: a height of 30 with inset 4 gives a
    // groove 22 high with radius 11. The inset must stay below half the height.
    roundedRect(cr, in, in, w - 2 * in, h - 2 * in, (h - 2 * in) / 2);
    fillVertical(cr, in, h - in, Rgba{0.12, 0.1, 0.12}, Rgba{0.3, 0.26, 0.28});
    cairo_new_path(cr);
}

void iconPicture(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), m = p.number("margin", 0.06);
    std::string bg = p.param("bg");
    if (bg == "circle") {
        double r = std::min(w, h) / 2 - 2;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * pi);
        fillRadial(cr, w / 2, h / 2 - r * 0.3, r * 1.2,
                   colorParam(p, "color", palette::seaLight).lighter(0.3),
                   colorParam(p, "color", palette::seaLight).darker(0.2));
        strokeKeep(cr, palette::outline, 3);
        cairo_new_path(cr);
        // On a disc the margin is at least 0.18 so that the icon's corners stay inside. In a
        // square of 100 the icon is 64 wide, its corners are 45.3 from the centre and the disc's
        // radius is 48.
        m = std::max(m, 0.18);
    }
    drawIcon(cr, ctx.icons, p.param("icon"), w * m, h * m, w * (1 - 2 * m), h * (1 - 2 * m),
             {.tint = p.param("tint"), .outline = p.number("outline", 2)});
}

void counterFrame(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 3, w - 4, h - 6, (h - 6) / 2);
    setColor(cr, Rgba{0.08, 0.12, 0.22, 0.85});
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::gold, 2.5);
    cairo_new_path(cr);
    std::string icon = p.param("icon");
    // The icon takes a square at the left end, which leaves the rest of the capsule free.
    if (!icon.empty()) drawIcon(cr, ctx.icons, icon, 1, 1, h - 2, h - 2, {.outline = 1.5});
}

void rays(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    Rgba color = colorParam(p, "color", Rgba{1, 0.92, 0.5});
    cairo_translate(cr, w / 2, h / 2);
    int n = static_cast<int>(p.number("rays", 16));
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * pi / n;
        cairo_move_to(cr, 0, 0);
        // A ray spans 0.9 pi / n of the 2 pi / n between neighbours, so a little under half the
        // circle is covered. With 16 rays each is about 10 degrees wide, one every 22.5 degrees.
        cairo_arc(cr, 0, 0, r, a - pi / n * 0.45, a + pi / n * 0.45);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, g);
    // All the rays are one path filled in a single go, so their gradient runs unbroken from the
    // middle to clear at the rim.
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r * 0.45, 0, 2 * pi);
    cairo_pattern_t* core = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.45);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(core, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    cairo_pattern_destroy(g);
}

void glowRing(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    Rgba color = colorParam(p, "color", Rgba{1, 0.95, 0.3});
    // The six faint strokes end at nearly the same outer edge, from r - 3.6 to r - 3.1, but reach
    // inwards by different amounts. Where all of them overlap the glow is about 54 percent opaque,
    // and it thins towards the centre.
    for (int i = 6; i >= 1; --i) {
        cairo_arc(cr, w / 2, h / 2, r - 3 - i * 1.2, 0, 2 * pi);
        setColor(cr, color.withAlpha(0.12));
        cairo_set_line_width(cr, i * 2.2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, w / 2, h / 2, r - 6, 0, 2 * pi);
    setColor(cr, palette::white);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    std::string icon = p.param("icon");
    if (!icon.empty()) {
        double is = r * 0.8;
        drawIcon(cr, ctx.icons, icon, w - is - 2, 2, is, is, {.outline = 1.5});
    }
}

void tick(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    for (int pass = 0; pass < 2; ++pass) {
        // The path is built again in each pass because cairo_stroke uses it up. The dark pass is
        // wider and shows around the green one.
        cairo_move_to(cr, w * 0.16, h * 0.52);
        cairo_line_to(cr, w * 0.42, h * 0.78);
        cairo_line_to(cr, w * 0.86, h * 0.22);
        setColor(cr, pass == 0 ? palette::outline : palette::green.lighter(0.2));
        cairo_set_line_width(cr, pass == 0 ? w * 0.26 : w * 0.15);
        cairo_stroke(cr);
    }
}

// A ribbon with folded ends carrying a text.
void banner(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rgba color = colorParam(p, "color", palette::sail);
    double tail = h * 0.45, body = h * 0.78, top = (h - body) / 2;
    for (int side = 0; side < 2; ++side) {
        // dir turns the same outline inwards from either edge, so the two tails mirror each other.
        double x0 = side == 0 ? 0 : w, dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x0, top + body * 0.25);
        // A tail is 1.6 tail units long, but the body starts at 1, so the body painted later hides
        // the inner end. For h = 100 the tail reaches 72 and the body begins at 45.
        cairo_line_to(cr, x0 + dir * tail * 1.6, top + body * 0.25);
        cairo_line_to(cr, x0 + dir * tail * 1.6, top + body * 1.1);
        cairo_line_to(cr, x0, top + body * 1.1);
        cairo_line_to(cr, x0 + dir * tail * 0.6, top + body * 0.68);
        cairo_close_path(cr);
        setColor(cr, color.darker(0.3));
        cairo_fill_preserve(cr);
        strokeKeep(cr, palette::outline, 3);
        cairo_new_path(cr);
    }
    double bx = tail, bw = w - 2 * tail;
    cairo_move_to(cr, bx, top + 3);
    cairo_curve_to(cr, bx + bw * 0.3, top - body * 0.08, bx + bw * 0.7, top - body * 0.08, bx + bw, top + 3);
    cairo_line_to(cr, bx + bw, top + body * 0.92);
    cairo_curve_to(cr, bx + bw * 0.7, top + body * 0.84, bx + bw * 0.3, top + body * 0.84, bx,
                   top + body * 0.92);
    cairo_close_path(cr);
    fillVertical(cr, top, top + body, color.lighter(0.2), color.darker(0.15));
    strokeKeep(cr, palette::outline, 3.5);
    cairo_new_path(cr);
    std::string icon = p.param("icon");
    double textLeft = bx + bw * 0.06;
    if (!icon.empty()) {
        double is = body * 0.9;
        drawIcon(cr, ctx.icons, icon, bx + bw * 0.04, top, is, is, {.outline = 2});
        textLeft = bx + bw * 0.04 + is;
    }
    // "textend" keeps the words left of what the game lays over the ribbon's right part.
    const double textRight = bx + bw * p.number("textend", 0.94);
    std::string text = pictureText(p);
    if (!text.empty()) {
        TextStyle s = textStyle(p, body * 0.5, textRight - textLeft);
        if (p.param("color2").empty() && p.param("textcolor").empty()) {
            // "color" names the ribbon here, and textStyle has already taken it for the letters,
            // so the usual gold has to be put back or the words would match the cloth.
            s.fill = Rgba{1, 0.97, 0.8};
            s.fillBottom = palette::gold;
        }
        drawText(cr, ctx.font, text, (textLeft + textRight) / 2, top + body * 0.45, s);
    }
    // A ribbon that speaks to both languages carries a row of pictures ("row=a,b,...") instead.
    std::vector<std::string> row;
    for (std::string rest = p.param("row"); !rest.empty();) {
        const size_t comma = rest.find(',');
        row.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    // Treating an empty row as one slot avoids dividing by zero. Three pictures on a ribbon of 500
    // by 100 get slots of about 120 units; the body's height then limits each picture to 62.4.
    const double slot = (textRight - textLeft) / std::max<size_t>(row.size(), 1);
    for (size_t k = 0; k < row.size(); ++k) {
        const double is = std::min(slot * 0.9, body * 0.8);
        drawIcon(cr, ctx.icons, row[k], textLeft + slot * (k + 0.5) - is / 2,
                 top + (body - is) / 2 - body * 0.04, is, is, {.outline = 2});
    }
}

// Frame over a hero icon: its colour tells the hero's quality 1 … 5.
void qualityFrame(Canvas& c, const Picture& p, const Context&) {
    static const Rgba colors[] = {
        {0.85, 0.87, 0.9}, {0.35, 0.85, 0.35}, {0.25, 0.6, 1.0}, {0.72, 0.38, 0.95}, {1.0, 0.6, 0.12}};
    // Levels outside the range are pulled to its ends, which keeps the colour index valid and the
    // row of stars between 1 and 5.
    int q = std::clamp(static_cast<int>(p.number("level", 1)), 1, 5);
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 3, 3, w - 6, h - 6, 16);
    strokeKeep(cr, palette::outline, 9);
    // The same path is stroked twice, 9 wide and then 5, which leaves 2 units of dark line on both
    // sides of the colour.
    strokeKeep(cr, colors[q - 1], 5);
    cairo_new_path(cr);
    for (int i = 0; i < q; ++i) {
        // The row is centred on the frame: three stars sit at -13, 0 and 13 from the middle, two
        // at -6.5 and 6.5.
        double gap = 13, x = w / 2 + (i - (q - 1) / 2.0) * gap;
        drawStar(cr, x, h - 7, 6, colors[q - 1]);
    }
}

void speechBubble(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 4, 4, w - 8, h - 8, 60);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    // Filling after the stroke hides the inner half of the 6-unit outline, so 3 units of it show.
    fillVertical(cr, 0, h, palette::white, palette::parchment);
    cairo_new_path(cr);
    roundedRect(cr, 14, 14, w - 28, h - 28, 50);
    setColor(cr, palette::gold.withAlpha(0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_set_dash(cr, (const double[]){8, 6}, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void bubble(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * pi);
    // The middle is clearer than the rim, so what lies behind the bubble stays visible through it.
    fillRadial(cr, w / 2, h / 2, r, Rgba{0.85, 0.95, 1, 0.35}, Rgba{0.45, 0.8, 1, 0.85});
    strokeKeep(cr, palette::white, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r + 1, 0, 2 * pi);
    setColor(cr, palette::seaDeep);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.33, h * 0.3);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, r * 0.28, 0, 2 * pi);
    // The flattened circle keeps its shape after the restore, because the path was laid down under
    // the scale.
    cairo_restore(cr);
    setColor(cr, palette::white.withAlpha(0.8));
    cairo_fill(cr);
}

} // namespace

void addUiLooks(LookTable& t) {
    // A look that paints nothing, so a picture can ask for an empty canvas by name.
    t["blank"] = [](Canvas&, const Picture&, const Context&) {};
    t["solid"] = solid;
    t["numbadge"] = numBadge;
    t["star"] = star;
    t["starslot"] = starSlot;
    t["padlock"] = padlock;
    t["text"] = textPicture;
    t["button"] = button;
    t["roundbutton"] = roundButton;
    t["close"] = closeButton;
    t["arrow"] = arrow;
    t["panel"] = panel;
    t["plate"] = plate;
    t["bar"] = bar;
    t["trough"] = barTrough;
    t["icon"] = iconPicture;
    t["counter"] = counterFrame;
    t["rays"] = rays;
    t["glowring"] = glowRing;
    t["tick"] = tick;
    t["banner"] = banner;
    t["quality"] = qualityFrame;
    t["speech"] = speechBubble;
    t["bubble"] = bubble;
}

} // namespace artgen
