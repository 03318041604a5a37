// The battle board: tiles and their special looks, cells, ice, the board backdrop, HUD gauges, numbers.
#include "Looks.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {
constexpr double pi = std::numbers::pi;

// Six sea treasures of clearly different outline, each on a tile of its own colour.
struct TileKind {
    // An id in "set:name" form, as drawIcon expects it.
    const char* icon;
    Rgba color;
};
// The order matters: the manifest's "kind" 1 to 6 picks the entry, counted from one.
const TileKind kTileKinds[] = {
    {"fluent-emoji-flat:spiral-shell", {0.94, 0.38, 0.57}},  // pink
    {"fluent-emoji-flat:tropical-fish", {1.00, 0.80, 0.22}}, // yellow
    {"fluent-emoji-flat:crab", {0.24, 0.72, 0.55}},          // green
    {"fluent-emoji-flat:coin", {0.55, 0.40, 0.85}},          // purple
    {"fluent-emoji-flat:gem-stone", {1.00, 0.52, 0.25}},     // orange
    {"fluent-emoji-flat:octopus", {0.25, 0.62, 0.98}},       // blue
};

// Builds the blank tile in layers: a soft shadow 1.5 lower than the body, a dark body, the
// coloured face and a gloss. The path is empty on return.
void tileBody(cairo_t* cr, double w, double h, const Rgba& color) {
    double m = 3, r = 15;
    roundedRect(cr, m, m + 1.5, w - 2 * m, h - 2 * m, r);
    setColor(cr, palette::outline.withAlpha(0.45));
    cairo_fill(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m - 1.5, r);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    // The face sits 2.5 inside the dark body, and its corner radius shrinks by the same 2.5 so the
    // rim is equally wide around the corners. That puts it at 5.5, 5.5 with size w - 11 by h -
    // 12.5 and radius 12.5, the numbers the frames of tile and skillTile repeat.
    double in = m + 2.5;
    roundedRect(cr, in, in, w - 2 * in, h - 2 * in - 1.5, r - 2.5);
    fillVertical(cr, in, h - in, color.lighter(0.35), color.darker(0.12));
    // fillVertical keeps the path, so without this the gloss would be painted over the whole face
    // as well.
    cairo_new_path(cr);
    // bevel: light upper rim, darker lower band
    roundedRect(cr, in + 3, in + 2.5, w - 2 * in - 6, (h - 2 * in) * 0.42, r - 5);
    fillVertical(cr, in, in + (h - 2 * in) * 0.45, palette::white.withAlpha(0.5),
                 palette::white.withAlpha(0.05));
    cairo_new_path(cr);
}

void tileIcon(cairo_t* cr, const Context& ctx, const std::string& icon, double w, double h,
              double scale = 0.72) {
    // The icon box is a square on the shorter side. It is raised by one unit because the shadow
    // takes room at the bottom and the face sits slightly above the picture's centre.
    double s = std::min(w, h) * scale;
    drawIcon(cr, ctx.icons, icon, (w - s) / 2, (h - s) / 2 - 1, s, s,
             {.outline = 2.2, .outlineColor = palette::white});
}

// The column-blast looks are the row-blast ones turned a quarter: after this the drawing is
// laid out along x with w and h swapped to match.
void turnUpright(cairo_t* cr, double& w, double& h, bool vertical) {
    if (!vertical) return;
    // The centre moves to the origin, the axes turn a quarter, and the origin moves back by the
    // swapped half sizes. For a tile of 76 by 78 the left middle of the turned box lands on the
    // top middle of the tile. The turn stays on the context, so callers wrap it in save and
    // restore.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, pi / 2);
    cairo_translate(cr, -h / 2, -w / 2);
    std::swap(w, h);
}

// A glowing stripe through the tile with an arrowhead at each end: the line-blast looks.
void blastStripe(cairo_t* cr, double w, double h, bool vertical) {
    cairo_save(cr);
    turnUpright(cr, w, h, vertical);
    // These sizes are taken after the turn, so w is the length along the blast in both directions.
    double cy = h / 2, band = h * 0.36;
    cairo_rectangle(cr, 6, cy - band / 2, w - 12, band);
    // The gradient runs across the stripe, clear at both edges and brightest in the middle, which
    // gives the glow without a hard border.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - band / 2, 0, cy + band / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void blastHeads(cairo_t* cr, double w, double h, bool vertical) {
    cairo_save(cr);
    turnUpright(cr, w, h, vertical);
    double cy = h / 2, s = h * 0.17;
    for (int side = 0; side < 2; ++side) {
        // dir points from the tip back into the tile. At a width of 76 the tips are at 4 and 72,
        // and each base lies 1.3 * s further in.
        double tip = side == 0 ? 4 : w - 4, dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, tip, cy);
        cairo_line_to(cr, tip + dir * s * 1.3, cy - s);
        cairo_line_to(cr, tip + dir * s * 1.3, cy + s);
        cairo_close_path(cr);
    }
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 3);
    // The outline is stroked before the fill, so the fill covers its inner half and the heads stay
    // bright.
    cairo_stroke_preserve(cr);
    setColor(cr, Rgba{1, 1, 0.8});
    cairo_fill(cr);
    cairo_restore(cr);
}

// A twelve-pointed star that reaches half the shorter side, so its tips touch the tile's edge. It
// is nearly opaque in the middle and fades to alpha 0.6 at the tips.
void sparkleRing(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2;
    // electric golden burst behind the treasure
    starPath(cr, cx, cy, std::min(w, h) * 0.5, std::min(w, h) * 0.3, 12);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::min(w, h) * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.85, 0.2, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.55, 0.05, 0.6);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeKeep(cr, palette::outline.withAlpha(0.8), 1.5);
    cairo_new_path(cr);
}

// Draws a treasure tile, with "mode" choosing the look: "b" adds a burst and a frame, "h" and "v"
// a line blast, and other values give the plain tile.
void tile(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // A kind out of range is pulled to the nearest valid one, so 0 draws the shell and 9 the
    // octopus. Kind 3 becomes index 2, the crab.
    int kind = std::clamp(static_cast<int>(p.number("kind", 1)), 1, 6) - 1;
    std::string mode = p.param("mode", "n");
    const TileKind& k = kTileKinds[kind];
    tileBody(cr, w, h, mode == "b" ? k.color.lighter(0.15) : k.color);
    // Painting order is depth here: the burst lies over the body, the smaller icon over the burst,
    // and the frame on top.
    if (mode == "b") {
        sparkleRing(cr, w, h);
        tileIcon(cr, ctx, k.icon, w, h, 0.62);
        // gold frame marks the group bomb
        roundedRect(cr, 5.5, 5.5, w - 11, h - 12.5, 12.5);
        strokeKeep(cr, palette::gold, 3);
        cairo_new_path(cr);
        return;
    }
    if (mode == "h" || mode == "v") {
        // The stripe goes under the icon and the heads go over it, so the direction stays readable
        // whatever the treasure covers.
        blastStripe(cr, w, h, mode == "v");
        tileIcon(cr, ctx, k.icon, w, h, 0.62);
        blastHeads(cr, w, h, mode == "v");
        return;
    }
    tileIcon(cr, ctx, k.icon, w, h);
}

void chest(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    tileBody(cr, w, h, palette::sand);
    // Margins of 16% on both sides and a width of 68% centre the chest.
    double bx = w * 0.16, bw = w * 0.68, lidTop = h * 0.2, lidBottom = h * 0.45, bottom = h * 0.8;
    // lid
    cairo_move_to(cr, bx, lidBottom);
    cairo_line_to(cr, bx, lidTop + h * 0.1);
    // The control points are at 0.16 h and the curve's ends at 0.3 h, so the top of the lid peaks
    // at 0.195 h, just about lidTop.
    cairo_curve_to(cr, bx, lidTop - h * 0.04, bx + bw, lidTop - h * 0.04, bx + bw, lidTop + h * 0.1);
    cairo_line_to(cr, bx + bw, lidBottom);
    cairo_close_path(cr);
    fillVertical(cr, lidTop, lidBottom, palette::woodLight, palette::wood);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    // box
    cairo_rectangle(cr, bx, lidBottom, bw, bottom - lidBottom);
    fillVertical(cr, lidBottom, bottom, palette::wood, palette::woodDark);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    // gold bands and lock
    setColor(cr, palette::gold);
    // The bands cover 18 to 28% and 72 to 82% of the box width, so they are symmetric about the
    // lock.
    for (double x : {bx + bw * 0.18, bx + bw * 0.72}) {
        cairo_rectangle(cr, x, lidTop + h * 0.02, bw * 0.1, bottom - lidTop - h * 0.02);
        cairo_fill_preserve(cr);
        strokeKeep(cr, palette::outline, 1.5);
        cairo_new_path(cr);
        // strokeKeep left the outline colour as the source, so gold is set again for the next
        // band.
        setColor(cr, palette::gold);
    }
    roundedRect(cr, w / 2 - w * 0.08, lidBottom - h * 0.06, w * 0.16, h * 0.17, 3);
    // The lock plate straddles the seam between lid and box, which lies at lidBottom, and its
    // gradient covers exactly the plate's height.
    fillVertical(cr, lidBottom - h * 0.06, lidBottom + h * 0.11, palette::gold.lighter(0.3),
                 palette::goldDark);
    strokeKeep(cr, palette::outline, 2);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, lidBottom + h * 0.01, w * 0.025, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    // sparkle
    starPath(cr, bx + bw * 0.95, lidTop, w * 0.09, w * 0.025, 4);
    setColor(cr, palette::white);
    cairo_fill(cr);
}

void bombTile(Canvas& c, const Picture&, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    tileBody(cr, w, h, Rgba{0.85, 0.2, 0.18});
    double cx = w / 2, cy = h / 2;
    // The slight turn of 0.2 radians keeps the ten tips from lining up with the tile's edges.
    starPath(cr, cx, cy, w * 0.46, w * 0.3, 10, 0.2);
    setColor(cr, Rgba{1, 0.85, 0.3, 0.9});
    cairo_fill(cr);
    tileIcon(cr, ctx, "fluent-emoji-flat:bomb", w, h, 0.7);
}

void skillTile(Canvas& c, const Picture&, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    tileBody(cr, w, h, Rgba{0.16, 0.3, 0.75});
    double cx = w / 2, cy = h / 2;
    // Three rings at 18, 27 and 36% of the width, with alpha falling from 0.35 through 0.27 to
    // 0.19. They are drawn before the icon, which covers their middle.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx, cy, w * (0.18 + i * 0.09), 0, 2 * pi);
        setColor(cr, Rgba{0.6, 0.9, 1, 0.35 - i * 0.08});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    tileIcon(cr, ctx, "fluent-emoji-flat:high-voltage", w, h, 0.68);
    roundedRect(cr, 5.5, 5.5, w - 11, h - 12.5, 12.5);
    strokeKeep(cr, Rgba{0.6, 0.95, 1}, 2.5);
    cairo_new_path(cr);
}

void thingTile(Canvas& c, const Picture&, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // There is no tileBody here: the rock fills 90% of the shorter side and has just a
    // half-transparent dark plate behind it.
    roundedRect(cr, 3, 3, w - 6, h - 7, 15);
    setColor(cr, palette::outline.withAlpha(0.5));
    cairo_fill(cr);
    double s = std::min(w, h) * 0.9;
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:rock", (w - s) / 2, (h - s) / 2, s, s,
             {.outline = 2, .outlineColor = palette::outline});
}

void cellBackground(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, 12);
    // Both gradient ends have alpha 0.55, so whatever is painted behind the cell shows through.
    fillVertical(cr, 0, h, Rgba{0.55, 0.82, 0.98, 0.55}, Rgba{0.3, 0.6, 0.9, 0.55});
    strokeKeep(cr, Rgba{0.85, 0.95, 1, 0.6}, 1.5);
    cairo_new_path(cr);
}

void ice(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 12);
    // The gradient runs corner to corner and stays between alpha 0.6 and 0.82, clearest in the
    // middle, so what lies under the ice can still be seen.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.92, 0.98, 1, 0.82);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.6, 0.88, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.95, 1, 0.8);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeKeep(cr, Rgba{1, 1, 1, 0.95}, 3);
    cairo_new_path(cr);
    // frost streaks and cracks
    setColor(cr, palette::white.withAlpha(0.85));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, w * 0.18, h * 0.42);
    cairo_line_to(cr, w * 0.42, h * 0.18);
    cairo_move_to(cr, w * 0.2, h * 0.62);
    cairo_line_to(cr, w * 0.62, h * 0.2);
    cairo_stroke(cr);
    setColor(cr, Rgba{0.35, 0.65, 0.9, 0.7});
    cairo_set_line_width(cr, 1.3);
    // The crack is one line with a branch: the second move returns to its first bend at 0.7 w,
    // 0.66 h. Both parts are stroked together, so the 0.7 alpha does not add up where they meet.
    cairo_move_to(cr, w * 0.62, h * 0.85);
    cairo_line_to(cr, w * 0.7, h * 0.66);
    cairo_line_to(cr, w * 0.84, h * 0.6);
    cairo_move_to(cr, w * 0.7, h * 0.66);
    cairo_line_to(cr, w * 0.66, h * 0.52);
    cairo_stroke(cr);
}

void selectMarker(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Counting down paints the widest stroke first. Widths 11, 9, 7 and 5 at alpha 0.22 pile up
    // towards the middle to about 0.63, which makes the glow, and the last pass puts an opaque
    // line of width 3 on top.
    for (int i = 4; i >= 0; --i) {
        roundedRect(cr, 4, 4, w - 8, h - 8, 15);
        setColor(cr, i == 0 ? Rgba{1, 1, 0.85} : Rgba{1, 0.85, 0.2, 0.22});
        cairo_set_line_width(cr, i == 0 ? 3 : 3 + i * 2);
        cairo_stroke(cr);
    }
}

// Character atlas: cells of the label's item size counted in picture pixels.
void digitAtlas(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    // Drops the canvas scale, so one unit is one pixel and the cells keep whole-pixel edges when
    // the cell size is whole.
    cairo_identity_matrix(cr);
    // The characters follow their character codes without a gap, so a glyph's cell is its code
    // minus that of '-'. '0' is cell 3 and starts at x 54 with the default width of 18.
    const std::string glyphs = "-./0123456789";
    double cellW = p.number("cellw", 18), cellH = p.number("cellh", 42);
    Rgba fill = parseColor(p.param("color", "#ffffff"));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        TextStyle s;
        s.size = cellH * 0.78;
        s.fill = fill.lighter(0.35);
        s.fillBottom = fill;
        s.outline = palette::outline;
        s.outlineWidth = 2.2;
        // drawText takes the outline off both sides, so 13.6 of the default 18 pixels are left for
        // the glyph itself.
        s.maxWidth = cellW;
        s.bold = false;
        std::string g(1, glyphs[i]);
        // drawText centres on the ink box, which would lift a full stop to mid-height. Its centre
        // is therefore set low, at 32.76 of 42, while the hyphen sits at 21.
        double cy = glyphs[i] == '-' ? cellH * 0.5 : glyphs[i] == '.' ? cellH * 0.78 : cellH * 0.52;
        cairo_save(cr);
        // The clip keeps an outline from running into the neighbouring cell.
        cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
        cairo_clip(cr);
        drawText(cr, ctx.font, g, i * cellW + cellW / 2, cy, s);
        cairo_restore(cr);
    }
}

// Sea floor and the framed well that holds the board (board spans y 110 … 656 from the bottom).
void bottomBackground(Canvas& c, const Picture&, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, Rgba{0.12, 0.45, 0.78}, Rgba{0.04, 0.2, 0.45});
    cairo_new_path(cr);
    // light shafts
    for (int i = 0; i < 5; ++i) {
        double x = 40 + i * 140;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 0);
        cairo_line_to(cr, x - 60, h);
        cairo_line_to(cr, x - 140, h);
        cairo_close_path(cr);
    }
    setColor(cr, palette::white.withAlpha(0.05));
    cairo_fill(cr);
    // sand floor with shells and weed below the board
    double sandTop = h - 96;
    cairo_move_to(cr, 0, sandTop + 10);
    // Each step adds one wave 80 long. Including x equal to w makes the last wave end past the
    // right edge, so the sand has no gap there.
    for (double x = 0; x <= w; x += 80)
        cairo_curve_to(cr, x + 20, sandTop - 8, x + 60, sandTop + 8, x + 80, sandTop + 4);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, sandTop, h, palette::sand, palette::sand.darker(0.25));
    strokeKeep(cr, palette::sand.darker(0.45), 2);
    cairo_new_path(cr);
    // The corals end at h - 80, which plants them 16 units into the sand. They come before the
    // board frame, which covers their inner sides.
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:coral", 4, h - 150, 70, 70);
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:coral", w - 74, h - 150, 70, 70, {.mirror = true});
    // board well: wood frame around the 7 x 7 grid. The picture sits on the screen's bottom edge but the
    // board rises by (H - 960) / 4 on screens taller than 2:3, so the well reaches up to where a 16:9
    // screen puts the board's top row.
    constexpr double kRise = (640.0 * 16 / 9 - 960) / 4;
    // gw and gh are seven cells less one unit, and 54.5 on each side centres the well in a width
    // of 640. kRise is about 44.4; it is taken from the top and added to the height, so the bottom
    // edge stays at h - 111.
    double gx = 54.5, gw = 7 * 76 - 1, gy = h - 656 - kRise, gh = 7 * 78 - 1 + kRise;
    roundedRect(cr, gx - 16, gy - 16, gw + 32, gh + 32, 26);
    fillVertical(cr, gy - 16, gy + gh + 16, palette::woodLight, palette::woodDark);
    strokeKeep(cr, palette::outline, 4);
    cairo_new_path(cr);
    // The dark well lies 10 units inside the wooden frame, and the difference is the visible wood.
    roundedRect(cr, gx - 6, gy - 6, gw + 12, gh + 12, 18);
    setColor(cr, Rgba{0.04, 0.14, 0.32, 0.92});
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    // Four gold studs, one on each corner of the frame.
    for (double x : {gx - 8, gx + gw + 8})
        for (double y : {gy - 8, gy + gh + 8}) {
            cairo_arc(cr, x, y, 5, 0, 2 * pi);
            setColor(cr, palette::gold);
            cairo_fill_preserve(cr);
            strokeKeep(cr, palette::outline, 1.5);
            cairo_new_path(cr);
        }
    // lower strip behind the item buttons
    roundedRect(cr, 6, h - 104, w - 12, 98, 24);
    setColor(cr, palette::outline.withAlpha(0.25));
    cairo_fill(cr);
}

void combo(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    int n = static_cast<int>(p.number("n", 3));
    static const Rgba tints[] = {{1, 0.9, 0.3},   {1, 0.7, 0.2}, {1, 0.5, 0.2},
                                 {1, 0.35, 0.35}, {0.9, 0.4, 1}, {0.4, 0.8, 1}};
    // n 3 takes the first tint, and 8 or more the last, so long combos keep the blue.
    Rgba tint = tints[std::clamp(n - 3, 0, 5)];
    starPath(cr, w * 0.3, h * 0.5, h * 0.55, h * 0.36, 14, 0.1);
    setColor(cr, tint.withAlpha(0.9));
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    // The number has no maxWidth and is not shrunk for long values, while the word below is
    // limited to 56% of the picture's width.
    TextStyle big{.size = h * 0.8, .fill = palette::white, .fillBottom = tint, .outlineWidth = 5};
    drawText(cr, ctx.font, std::to_string(n), w * 0.3, h * 0.5, big);
    TextStyle word{.size = h * 0.38,
                   .fill = palette::white,
                   .fillBottom = tint,
                   .outlineWidth = 4,
                   .maxWidth = w * 0.56};
    drawText(cr, ctx.font, "COMBO", w * 0.72, h * 0.46, word);
    // The exclamation marks grow with the combo: n 3 gives one, n 5 three, and from 8 on there are
    // six.
    drawText(cr, ctx.font, std::string(static_cast<size_t>(std::min(n - 2, 6)), '!'), w * 0.72, h * 0.82,
             {.size = h * 0.3, .fill = tint, .outlineWidth = 3});
}

// Rampage gauge: fills upwards, so the whole picture is the full look.
void powerGauge(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // The radius is half of the inset width, so the ends are half circles.
    roundedRect(cr, 2, 2, w - 4, h - 4, w / 2 - 2);
    // The gradient starts at the bottom, matching the upward fill: yellow at the foot, orange at
    // 60% and red at the top.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 1, 0.45, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.1, 0.15);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.22, 7, w * 0.2, h - 14, w * 0.1);
    setColor(cr, palette::white.withAlpha(0.45));
    cairo_fill(cr);
}

// Frame of both life bars: troughs at the left and right ends, a skull medallion between them.
void lifeBarsFrame(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    // The trough size comes from "barw" and "barh", so it can be matched to the bars laid over it.
    double w = c.width(), h = c.height(), barW = p.number("barw", 266), barH = p.number("barh", 20);
    double cy = h / 2;
    roundedRect(cr, 0, cy - barH / 2 - 6, w, barH + 12, (barH + 12) / 2);
    setColor(cr, palette::outline.withAlpha(0.85));
    cairo_fill(cr);
    // One trough starts at the left edge and the other ends at the right edge. Each is 2 units
    // shorter than its bar at both ends and one unit taller above and below.
    for (double x : {0.0, w - barW}) {
        roundedRect(cr, x + 2, cy - barH / 2 - 1, barW - 4, barH + 2, barH / 2);
        fillVertical(cr, cy - barH / 2, cy + barH / 2, Rgba{0.15, 0.1, 0.12}, Rgba{0.32, 0.25, 0.28});
        cairo_new_path(cr);
    }
    cairo_arc(cr, w / 2, cy, h / 2 - 1, 0, 2 * pi);
    fillVertical(cr, 0, h, palette::gold.lighter(0.2), palette::goldDark);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    double s = h * 0.66;
    // The medallion carries crossed swords, at two thirds of the picture's height, painted last so
    // they lie over the disc.
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:crossed-swords", w / 2 - s / 2, cy - s / 2, s, s);
}

void shadow(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // A unit circle under the stretched axes becomes an ellipse that fills the picture. Cairo
    // stores path points already transformed, so the shape survives the restore while the gradient
    // below works in plain units.
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    // The fade is a circle of radius w / 2, not an ellipse. At 100 by 40 it reaches zero at the
    // left and right tips, while the top edge, 20 from the centre, still has alpha 0.3.
    fillRadial(cr, w / 2, h / 2, w / 2, Rgba{0, 0.05, 0.15, 0.5}, Rgba{0, 0.05, 0.15, 0});
    cairo_new_path(cr);
}

} // namespace

// Registers the looks under the names the manifest uses. The functions are local to the unnamed
// namespace, so other code reaches them through this table, and a name that is already present is
// replaced.
void addBoardLooks(LookTable& t) {
    t["tile"] = tile;
    t["chest"] = chest;
    t["bombtile"] = bombTile;
    t["skilltile"] = skillTile;
    t["thing"] = thingTile;
    t["cellbg"] = cellBackground;
    t["ice"] = ice;
    t["selectmarker"] = selectMarker;
    t["digits"] = digitAtlas;
    t["bottombg"] = bottomBackground;
    t["combo"] = combo;
    t["powergauge"] = powerGauge;
    t["lifebars"] = lifeBarsFrame;
    t["shadow"] = shadow;
}

} // namespace artgen
