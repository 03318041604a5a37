// Sky, sea, clouds, islands, battle backgrounds, the mission wheel and titles.
#include "Looks.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace artgen {

namespace {
// Paints skies, seas, clouds, islands and titles straight from a picture's size and parameters,
// and joins the looks of all the sets into one table. Clouds and wave bands have shared helpers,
// which the single pictures and the battle backdrop both use. Variety between missions is computed
// from the mission number, not drawn at random, so the same parameters give the same layout each
// time. looks() builds the table on its first call and hands out that one table from then on.
constexpr double pi = std::numbers::pi;

// Picks entry `index` of a comma list, cycling.
std::string cycle(const std::string& list, int index) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string s; std::getline(in, s, ',');)
        items.push_back(s);
    // This also keeps the modulo below from dividing by zero. For "a,b,c" and index 4 the
    // remainder is 1, so the result is "b". An empty entry between two commas counts as an item.
    if (items.empty()) return {};
    return items[static_cast<size_t>(index) % items.size()];
}

void cloudShape(cairo_t* cr, double x, double y, double w, double h) {
    // Without a new sub-path, cairo would draw a line from the last point to the start of the next
    // circle. All four pieces go into one path for the caller to fill at once, so a translucent
    // cloud shows no darker patches where they overlap.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.25, y + h * 0.62, h * 0.36, 0, 2 * pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.45, y + h * 0.42, h * 0.42, 0, 2 * pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w * 0.68, y + h * 0.52, h * 0.36, 0, 2 * pi);
    cairo_new_sub_path(cr);
    roundedRect(cr, x + w * 0.12, y + h * 0.55, w * 0.76, h * 0.43, h * 0.2);
}

void drawCloud(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // The winding rule fills overlapping pieces as one body; the even-odd rule could leave holes
    // there. The blue copy is painted first and 3 units lower, so it shows as shade under the
    // white one.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cloudShape(cr, x, y + 3, w, h - 3);
    setColor(cr, Rgba{0.55, 0.7, 0.9, 0.5 * alpha});
    cairo_fill(cr);
    cloudShape(cr, x, y, w, h - 4);
    fillVertical(cr, y, y + h, Rgba{1, 1, 1, alpha}, Rgba{0.86, 0.93, 1, alpha});
    cairo_new_path(cr);
}

// Sea band with rows of wave crests; `period` keeps the crests repeating along x.
void seaBand(cairo_t* cr, double x0, double y0, double w, double h, double period, double phase) {
    cairo_rectangle(cr, x0, y0, w, h);
    fillVertical(cr, y0, y0 + h, palette::seaLight, palette::seaDeep);
    cairo_new_path(cr);
    // At least two rows, then one for each full 28 units: a height of 120 gives 4 rows, 27.5 units
    // apart. Lower rows have higher waves and fainter lines.
    int rows = std::max(2, static_cast<int>(h / 28));
    for (int r = 0; r < rows; ++r) {
        double y = y0 + 8 + r * (h - 10) / rows;
        double amp = 3 + r * 0.8, shift = phase + r * period * 0.37;
        cairo_move_to(cr, x0 - period, y);
        // The first curve is stretched by the shift, so the row starts a whole period left of the
        // band, and it runs on past the right edge as well. Nothing is clipped here: both callers
        // span the full canvas, and the excess falls outside it.
        for (double x = x0 - period; x < x0 + w + period; x += period / 4) {
            // Waves are a quarter period long, so only the remainder of the shift matters. With
            // period 160 and phase 0, row 1 has a shift of 59.2 and moves by 19.2.
            double xs = x + std::fmod(shift, period / 4);
            cairo_curve_to(cr, xs + period / 16, y - amp, xs + period * 3 / 16, y - amp, xs + period / 4, y);
        }
        setColor(cr, palette::white.withAlpha(0.5 - r * 0.06));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

void sky(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Rgba top = parseColor(p.param("top", "#2f7fe0")), bottom = parseColor(p.param("bottom", "#bfeaff"));
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so this gives up only
    // ours; leaving it out would leak the pattern.
    cairo_pattern_destroy(g);
    // sun glow high on the right
    cairo_arc(cr, w * 0.78, h * 0.16, 150, 0, 2 * pi);
    // The glow fades to the same colour at zero alpha exactly at the circle's edge, so no rim
    // shows.
    fillRadial(cr, w * 0.78, h * 0.16, 150, Rgba{1, 1, 0.85, 0.8}, Rgba{1, 1, 0.85, 0});
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.78, h * 0.16, 44, 0, 2 * pi);
    setColor(cr, Rgba{1, 0.97, 0.8});
    cairo_fill(cr);
}

void cloud(Canvas& c, const Picture&, const Context&) {
    drawCloud(c.cr(), 2, 2, c.width() - 4, c.height() - 4, 1);
}

void seaTop(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // The band starts 6 units down so that the 3-unit surface line, centred on its edge, is not
    // cut by the top of the picture.
    seaBand(cr, 0, 6, w, h - 6, 160, 0);
    cairo_move_to(cr, 0, 6);
    cairo_line_to(cr, w, 6);
    setColor(cr, palette::white.withAlpha(0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Tiles with itself when copies overlap by `overlap` units: the look repeats every w − overlap.
void seaStrip(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    // Four waves fill one period. With w = 735 and an overlap of 95 the period is 640 and a wave
    // 160, so a copy moved by 640 meets the same crests. The overlap must stay below w, because
    // the wave length is also the step of both loops.
    double w = c.width(), h = c.height(), period = w - p.number("overlap", 95);
    double crest = h * 0.3, wave = period / 4;
    cairo_move_to(cr, 0, crest);
    // Running at least one wave past the right edge keeps the closing side of the shape, and its
    // white outline, out of the picture.
    for (double x = 0; x < w + wave; x += wave) {
        cairo_curve_to(cr, x + wave * 0.25, crest - 14, x + wave * 0.55, crest - 14, x + wave * 0.7,
                       crest - 2);
        cairo_curve_to(cr, x + wave * 0.8, crest + 6, x + wave * 0.9, crest + 4, x + wave, crest);
    }
    cairo_line_to(cr, w + wave, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, crest - 14, h, palette::sea.lighter(0.15), palette::seaDeep);
    strokeKeep(cr, palette::white.withAlpha(0.9), 3);
    cairo_new_path(cr);
    for (double x = 0; x < w + wave; x += wave) {
        cairo_arc(cr, x + wave * 0.45, crest + 14, 4, 0, 2 * pi);
        setColor(cr, palette::white.withAlpha(0.5));
        cairo_fill(cr);
    }
}

void island(Canvas& c, const Picture&, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // sand hill meeting the bottom edge, palms and a hut
    cairo_move_to(cr, 0, h);
    cairo_curve_to(cr, w * 0.1, h * 0.45, w * 0.35, h * 0.3, w * 0.55, h * 0.32);
    cairo_curve_to(cr, w * 0.8, h * 0.34, w * 0.95, h * 0.5, w, h);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.3, h, palette::sand, palette::sand.darker(0.2));
    strokeKeep(cr, palette::outline, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.12, h * 0.72);
    cairo_curve_to(cr, w * 0.3, h * 0.52, w * 0.6, h * 0.5, w * 0.86, h * 0.7);
    cairo_line_to(cr, w * 0.86, h);
    cairo_line_to(cr, w * 0.12, h);
    cairo_close_path(cr);
    setColor(cr, Rgba{0.35, 0.75, 0.3});
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::outline.withAlpha(0.6), 2);
    cairo_new_path(cr);
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:palm-tree", w * 0.12, h * 0.0, h * 0.6, h * 0.6,
             {.outline = 2});
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:palm-tree", w * 0.68, h * 0.08, h * 0.5, h * 0.5,
             {.mirror = true, .outline = 2});
    // The flag's lower end is at 0.42 h, below the sand's top at about 0.32 h. It is painted after
    // the hill, so it seems planted in it.
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:pirate-flag", w * 0.45, h * 0.12, h * 0.3, h * 0.3,
             {.outline = 2});
}

void waterRing(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, (w / 2 - 3) * (1 - i * 0.25), (h / 2 - 3) * (1 - i * 0.25));
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        // The ellipse is a unit circle under a stretched scale. The path outlives the restore,
        // while the pen uses the scale in force when it strokes; stroking before the restore would
        // make the line thick and uneven.
        cairo_restore(cr);
        setColor(cr, palette::white.withAlpha(0.85 - i * 0.2));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// The upper-right quarter of the round sea of the mission wheel: centre at the lower-left corner.
void seaQuarter(Canvas& c, const Picture&, const Context&) {
    cairo_t* cr = c.cr();
    double R = c.height();
    // Centre, arc and closing line make a wedge for the fill; angles run from straight up to the
    // right, since y grows downwards. The later arcs leave the centre out, so the two straight
    // sides get no line where quarters meet.
    cairo_move_to(cr, 0, R);
    cairo_arc(cr, 0, R, R - 3, -pi / 2, 0);
    cairo_close_path(cr);
    fillRadial(cr, 0, R, R, palette::seaLight, palette::sea.darker(0.1));
    cairo_new_path(cr);
    cairo_arc(cr, 0, R, R - 3, -pi / 2, 0);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, 0, R, R - 12, -pi / 2, 0);
    setColor(cr, palette::white.withAlpha(0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 1; i <= 4; ++i) {
        cairo_arc(cr, 0, R, R * i / 5.0, -pi / 2, 0);
        setColor(cr, palette::white.withAlpha(0.18));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Battle backdrop: sky and far sea of a mission; fighters stand just above its lower edge.
void battleBackground(Canvas& c, const Picture& p, const Context& ctx) {
    struct Mood {
        Rgba top, horizon, sea;
        const char* far;
    };
    static const Mood moods[] = {
        {{0.25, 0.6, 0.95}, {0.75, 0.92, 1}, {0.1, 0.55, 0.9}, "fluent-emoji-flat:desert-island"},
        {{0.95, 0.5, 0.35}, {1, 0.85, 0.55}, {0.2, 0.45, 0.75}, "fluent-emoji-flat:sailboat"},
        {{0.1, 0.15, 0.38}, {0.35, 0.35, 0.65}, {0.06, 0.22, 0.45}, "fluent-emoji-flat:crescent-moon"},
        {{0.35, 0.42, 0.55}, {0.7, 0.75, 0.8}, {0.15, 0.35, 0.5}, "fluent-emoji-flat:cloud-with-lightning"},
        {{0.4, 0.75, 0.7}, {0.9, 1, 0.85}, {0.05, 0.6, 0.65}, "fluent-emoji-flat:spouting-whale"},
        {{0.55, 0.3, 0.7}, {1, 0.7, 0.8}, {0.25, 0.3, 0.7}, "fluent-emoji-flat:ship"},
    };
    int n = static_cast<int>(p.number("value", 1));
    // Missions 1 to 6 each have their own mood, and 7 starts again with the first.
    const Mood& m = moods[(n - 1) % 6];
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), seaTopY = h - 120;
    cairo_rectangle(cr, 0, 0, w, seaTopY);
    fillVertical(cr, 0, seaTopY, m.top, m.horizon);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // The multipliers only scatter the clouds. For mission 1 the widths are 157, 130, 183 and
        // 156.
        double cw = 120 + (n * 37 + i * 53) % 80;
        drawCloud(cr, std::fmod(n * 97.0 + i * 173.0, w - 60) - 30, 30 + ((n + i) * 41) % 160, cw, cw * 0.45,
                  0.85);
    }
    double fs = 90;
    // The far object starts between 60 and w - 150 and is 90 wide, so it stays 60 units from
    // either side. Its lower quarter goes below the waterline, and the sea painted next covers
    // that part, so it stands on the horizon.
    drawIcon(cr, ctx.icons, m.far, std::fmod(n * 151.0, w - fs - 120) + 60, seaTopY - fs * 0.75, fs, fs,
             {.alpha = 0.85});
    seaBand(cr, 0, seaTopY, w, h - seaTopY, 160, n * 23.0);
    cairo_move_to(cr, 0, seaTopY);
    cairo_line_to(cr, w, seaTopY);
    setColor(cr, palette::white.withAlpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Mission button: an island standing up on its rock, a different isle for every mission.
void missionButton(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    int idx = static_cast<int>(p.number("index"));
    std::string icon = cycle(p.param("icons"), idx);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 16);
    // The ellipse runs from h - 30 to h - 2. The isle's icon ends at h - 22 and is painted later,
    // so it stands on the sand.
    cairo_scale(cr, w / 2 - 4, 14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    fillVertical(cr, h - 30, h, palette::sand, palette::sand.darker(0.3));
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
    double s = std::min(w, h - 10) * 0.95;
    drawIcon(cr, ctx.icons, icon, (w - s) / 2, h - 22 - s, s, s, {.outline = 3});
    // number flag
    double fx = w * 0.78, fy = h * 0.16;
    cairo_arc(cr, fx, fy, 15, 0, 2 * pi);
    fillVertical(cr, fy - 15, fy + 15, palette::sail.lighter(0.2), palette::sail.darker(0.2));
    strokeKeep(cr, palette::outline, 2.5);
    cairo_new_path(cr);
    drawText(cr, ctx.font, p.param("value"), fx, fy, {.size = 18, .outlineWidth = 2, .maxWidth = 26});
}

// A title: big gold words, an optional line below, and an optional figure on the left.
void title(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), left = 0;
    std::string icon = p.param("icon");
    if (!icon.empty() && pictureText(p).empty()) {
        // A title without words (it serves both languages): the figure alone, centred.
        const double s = h * 0.95;
        drawIcon(cr, ctx.icons, icon, (w - s) / 2, (h - s) / 2, s, s, {.outline = 3});
        return;
    }
    if (!icon.empty()) {
        double s = h * 0.8;
        drawIcon(cr, ctx.icons, icon, 0, (h - s) / 2, s, s, {.outline = 3});
        // Only 0.9 of the icon's side is kept free, so the words may come close to it. For w = 400
        // and h = 100 the icon is 80 wide, left is 72, the words centre on 236 and have 328 units
        // of room.
        left = s * 0.9;
    }
    double cx = (left + w) / 2, room = w - left;
    // "size" is a share of the height here, while textStyle in the panel looks takes it as plain
    // units.
    TextStyle big{.size = h * p.number("size", 0.55),
                  .fill = Rgba{1, 0.98, 0.8},
                  .fillBottom = palette::gold,
                  .outlineWidth = h * 0.05,
                  .maxWidth = room};
    std::string sub = p.param(p.param("lang") == "en" ? "sub_en" : "sub_zh");
    // Without a second line the words sit in the middle; with one they move up to 0.4 h to make
    // room for it.
    drawText(cr, ctx.font, pictureText(p), cx, sub.empty() ? h / 2 : h * 0.4, big);
    if (!sub.empty())
        drawText(cr, ctx.font, sub, cx, h * 0.82,
                 {.size = h * 0.2, .fill = palette::white, .outlineWidth = 3, .maxWidth = room * 0.95});
}

} // namespace

void addSceneryLooks(LookTable& t) {
    t["sky"] = sky;
    t["cloud"] = cloud;
    t["seatop"] = seaTop;
    t["seastrip"] = seaStrip;
    t["island"] = island;
    t["waterring"] = waterRing;
    t["seaquarter"] = seaQuarter;
    t["battlebg"] = battleBackground;
    t["missionbutton"] = missionButton;
    t["title"] = title;
}

const LookTable& looks() {
    // A local static is set up once, on the first call, even with several threads, and stays valid
    // until the program ends. The sets are added in this order by plain assignment, so a name used
    // by two sets would keep the later look.
    static const LookTable table = [] {
        LookTable t;
        addUiLooks(t);
        addBoardLooks(t);
        addFigureLooks(t);
        addEffectLooks(t);
        addSceneryLooks(t);
        return t;
    }();
    return table;
}

} // namespace artgen
