/*
 * Draws rows of results as PNG charts with Cairo: win rates as lines, win rates as a heat map, and
 * a campaign as three stacked panels. Each plot function lists its gates, sizes a Canvas from
 * their count, paints back to front and ends in the canvas's write, whose result it returns. Gates
 * are placed by their index in that list, not by number, so gaps in the numbering take no room.
 * Colour, font size and path are state of the one Cairo context, so drawing steps set what they
 * need first. releaseFonts comes after the last plot.
 */
#include "Plots.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace sim {

namespace {

// Margins in pixels around the plot area: the left one holds right-aligned scale labels, the
// bottom one the gate labels. A 900 x 480 canvas leaves 800 x 390 to draw in.
constexpr int kLeft = 70, kRight = 30, kTop = 40, kBottom = 50;

// Owns the surface and the context drawing on it. The order of the two members matters: the
// context is created from the surface, and members are destroyed in reverse, so the context goes
// first.
struct Canvas {
    int width, height;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr;
    // A new RGB24 surface starts out black, so it is painted white before anything else.
    Canvas(int w, int h)
        : width(w), height(h),
          surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy),
          cr(cairo_create(surface.get()), cairo_destroy) {
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr.get(), 12);
    }
    double plotW() const { return width - kLeft - kRight; }
    // Every how many gates a gate label goes under the plot: about twelve, and never closer than
    // a five-digit sea gate's label is wide.
    size_t labelStep(size_t gates) const {
        constexpr double kLabelWidth = 60;
        // On a 900 pixel canvas 800 / 60 lets 13 labels fit. For 20 gates, 20 / 12 gives 1 but 20
        // / 13 rounded up gives 2, so every second gate is labelled. The 1 below keeps the step
        // above zero for an empty list.
        const auto fit = static_cast<size_t>(std::max(1.0, plotW() / kLabelWidth));
        return std::max<size_t>({1, gates / 12, (gates + fit - 1) / fit});
    }
    double plotH() const { return height - kTop - kBottom; }
    // Spreads n points from edge to edge: with three on a 900 pixel canvas they land at 70, 470
    // and 870. A single point goes in the middle, which also avoids dividing by zero.
    double x(double i, double n) const { return kLeft + (n > 1 ? i / (n - 1) : 0.5) * plotW(); }
    // Cairo's y grows downwards, so the fraction is turned over: on a 480 pixel canvas 0 lies at
    // 430 and 1 at 40.
    double y(double fraction) const { return kTop + (1 - fraction) * plotH(); }
    // `py` is the baseline. `alignX` 0 starts the text at `px`, 0.5 centres it there and 1 ends it
    // there. Colour and size are whatever the context holds.
    void text(double px, double py, const std::string& s, double alignX = 0) {
        cairo_text_extents_t e;
        cairo_text_extents(cr.get(), s.c_str(), &e);
        cairo_move_to(cr.get(), px - alignX * e.width, py);
        cairo_show_text(cr.get(), s.c_str());
    }
    // Puts the font back to 12 but leaves the colour black.
    void title(const std::string& s) {
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_set_font_size(cr.get(), 16);
        text(width / 2.0, 24, s, 0.5);
        cairo_set_font_size(cr.get(), 12);
    }
    // Percent grid on the left, gate labels under the plot every `every` gates.
    void axes(const std::vector<int>& gates, const char* leftLabel, double leftMax) {
        cairo_t* c = cr.get();
        cairo_set_line_width(c, 1);
        // Five lines; a `leftMax` of 100 labels them 0, 25, 50, 75 and 100. The line and its label
        // share one source colour, so both set it on each pass.
        for (int k = 0; k <= 4; ++k) {
            cairo_set_source_rgb(c, 0.88, 0.88, 0.88);
            cairo_move_to(c, kLeft, y(k / 4.0));
            cairo_line_to(c, width - kRight, y(k / 4.0));
            cairo_stroke(c);
            cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
            char label[32];
            std::snprintf(label, sizeof label, "%g", leftMax * k / 4);
            text(kLeft - 6, y(k / 4.0) + 4, label, 1);
        }
        const size_t every = labelStep(gates.size());
        for (size_t i = 0; i < gates.size(); i += every)
            text(x(static_cast<double>(i), static_cast<double>(gates.size())), height - kBottom + 18,
                 std::to_string(gates[i]), 0.5);
        text(16, kTop - 10, leftLabel);
        text(width / 2.0, height - 10, "gate", 0.5);
    }
    bool write(const std::string& path) {
        // Finishes pending drawing before the pixels are read.
        cairo_surface_flush(surface.get());
        if (cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS) return true;
        std::fprintf(stderr, "sim: could not write %s\n", path.c_str());
        return false;
    }
};

// plotWinRates takes these in turn and wraps after eight, so a ninth level looks like the first.
// plotCampaign picks its three by index.
const double kColours[][3] = {{0.12, 0.47, 0.71}, {0.84, 0.15, 0.16}, {0.17, 0.63, 0.17}, {0.58, 0.4, 0.74},
                              {1.0, 0.5, 0.05},   {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.5, 0.5, 0.5}};

// Keeps the order of first appearance and drops repeats. A gate's index here is its column in the
// plots.
std::vector<int> gatesInOrder(const std::vector<GateRow>& rows) {
    std::vector<int> gates;
    for (const GateRow& row : rows)
        if (std::find(gates.begin(), gates.end(), row.figures.gate) == gates.end())
            gates.push_back(row.figures.gate);
    return gates;
}

} // namespace

bool plotWinRates(const std::string& path, const std::vector<GateRow>& rows) {
    const std::vector<int> gates = gatesInOrder(rows);
    // A sweep draws a line per level; a campaign, each gate once at the player's level, one line.
    const bool sweep = gates.size() < rows.size();
    // Ten gates at three levels make 30 rows, more than the gates, hence three lines; without
    // repeats all rows share key 0. The pointers lead into `rows`, and each line keeps the order
    // of the rows.
    std::map<int, std::vector<const GateRow*>> byLevel;
    for (const GateRow& row : rows)
        byLevel[sweep ? row.figures.level : 0].push_back(&row);
    // Six pixels a gate, but at least 900: up to 133 gates fit the minimum, and 200 make it 1300.
    Canvas canvas(std::max(900, static_cast<int>(gates.size()) * 6 + kLeft + kRight), 480);
    canvas.title("win rate per gate (95 % band)");
    canvas.axes(gates, "win %", 100);
    cairo_t* c = canvas.cr.get();
    const double n = static_cast<double>(gates.size());
    // Looks the gate up in the full list, so a level that lacks some gates still lines up with the
    // others.
    auto position = [&](int gate) {
        return static_cast<double>(std::find(gates.begin(), gates.end(), gate) - gates.begin());
    };
    int colour = 0;
    for (const auto& [level, line] : byLevel) {
        const double* rgb = kColours[colour++ % 8];
        // The band is one polygon: out along the upper bounds, back along the lower ones. On an
        // empty path the first cairo_line_to acts as a move.
        cairo_new_path(c);
        cairo_set_source_rgba(c, rgb[0], rgb[1], rgb[2], 0.18);
        for (size_t i = 0; i < line.size(); ++i)
            cairo_line_to(c, canvas.x(position(line[i]->figures.gate), n),
                          canvas.y(line[i]->figures.interval().high));
        for (size_t i = line.size(); i-- > 0;)
            cairo_line_to(c, canvas.x(position(line[i]->figures.gate), n),
                          canvas.y(line[i]->figures.interval().low));
        cairo_close_path(c);
        cairo_fill(c);
        // The line is drawn after its band, so it lies on top in full colour.
        cairo_set_source_rgb(c, rgb[0], rgb[1], rgb[2]);
        cairo_set_line_width(c, 1.6);
        cairo_new_path(c);
        for (const GateRow* row : line)
            cairo_line_to(c, canvas.x(position(row->figures.gate), n), canvas.y(row->figures.winRate()));
        cairo_stroke(c);
        // `colour` has already moved on, so it counts from 1 here. With three levels the key's
        // baselines are 392, 407 and 422 on this 480 pixel canvas, the last level lowest.
        if (byLevel.size() > 1) {
            // The key sits on a white box in the lower left, under the easy gates' lines.
            const double y =
                canvas.height - kBottom - 8 - 15.0 * (static_cast<double>(byLevel.size()) - colour);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_rectangle(c, kLeft + 6, y - 11, 70, 14);
            cairo_fill(c);
            cairo_set_source_rgb(c, rgb[0], rgb[1], rgb[2]);
            canvas.text(kLeft + 10, y, "level " + std::to_string(level));
        }
    }
    return canvas.write(path);
}

bool plotHeatMap(const std::string& path, const std::vector<GateRow>& rows) {
    const std::vector<int> gates = gatesInOrder(rows);
    std::vector<int> levels;
    for (const GateRow& row : rows)
        if (std::find(levels.begin(), levels.end(), row.figures.level) == levels.end())
            levels.push_back(row.figures.level);
    // Sorted so that the lowest level is the top row whatever order the rows came in.
    std::sort(levels.begin(), levels.end());
    Canvas canvas(std::max(900, static_cast<int>(gates.size()) * 6 + kLeft + kRight),
                  120 + 24 * static_cast<int>(levels.size()));
    canvas.title("win rate: gate x level (red 0 %, green 100 %)");
    cairo_t* c = canvas.cr.get();
    // The floor of 1 here and below avoids dividing by zero when there are no rows.
    const double cellW = canvas.plotW() / std::max<size_t>(gates.size(), 1);
    const double cellH = canvas.plotH() / std::max<size_t>(levels.size(), 1);
    for (const GateRow& row : rows) {
        const double gx =
            static_cast<double>(std::find(gates.begin(), gates.end(), row.figures.gate) - gates.begin());
        const double ly =
            static_cast<double>(std::find(levels.begin(), levels.end(), row.figures.level) - levels.begin());
        const double r = row.figures.winRate();
        // Blends from (1, 0.25, 0.2) at no wins to (0, 0.85, 0.2) at all wins; half gives (0.5,
        // 0.55, 0.2).
        cairo_set_source_rgb(c, 1 - r, 0.25 + 0.6 * r, 0.2);
        // The extra half pixel overlaps the next cell, so no pale seams show where edges fall
        // between pixels. A gate and level without a row stays white.
        cairo_rectangle(c, kLeft + gx * cellW, kTop + ly * cellH, cellW + 0.5, cellH + 0.5);
        cairo_fill(c);
    }
    cairo_set_source_rgb(c, 0, 0, 0);
    for (size_t i = 0; i < levels.size(); ++i)
        canvas.text(kLeft - 6, kTop + (static_cast<double>(i) + 0.65) * cellH,
                    "lv " + std::to_string(levels[i]), 1);
    const size_t every = canvas.labelStep(gates.size());
    // Labels sit at the middle of a cell; Canvas::x would place them as points running from edge
    // to edge.
    for (size_t i = 0; i < gates.size(); i += every)
        canvas.text(kLeft + (static_cast<double>(i) + 0.5) * cellW, canvas.height - kBottom + 18,
                    std::to_string(gates[i]), 0.5);
    return canvas.write(path);
}

bool plotCampaign(const std::string& path, const std::vector<CampaignRow>& rows) {
    // Repeats are kept here, so index i means the same stop in `gates` and in `rows`, and the
    // loops below use it for both.
    std::vector<int> gates;
    for (const CampaignRow& r : rows)
        gates.push_back(r.gate);
    // Three panels, each on its own scale: level, bailey and diamonds held, attempts as bars.
    struct Series {
        const char* name;
        double (*value)(const CampaignRow&);
        const double* rgb;
    };
    // The lambdas capture nothing, which lets them become the plain function pointers of Series.
    const Series series[] = {
        {"level", [](const CampaignRow& r) { return static_cast<double>(r.level); }, kColours[0]},
        {"bailey held", [](const CampaignRow& r) { return static_cast<double>(r.bailey); }, kColours[4]},
        {"diamonds held", [](const CampaignRow& r) { return static_cast<double>(r.diamonds); }, kColours[2]},
    };
    constexpr int kPanel = 170;
    // The 90 is the top and bottom margins together, so the three panels fill the plot area
    // exactly.
    Canvas canvas(std::max(900, static_cast<int>(gates.size()) * 6 + kLeft + kRight), 3 * kPanel + 90);
    canvas.title("campaign: what the player has on reaching each gate (grey bars: attempts, top 30)");
    cairo_t* c = canvas.cr.get();
    const double n = static_cast<double>(gates.size());
    for (int p = 0; p < 3; ++p) {
        const double top = kTop + p * kPanel, bottom = top + kPanel - 25;
        // Starting at 1 keeps the scale from dividing by zero when a series is zero throughout;
        // its line then lies on the panel's floor.
        double most = 1;
        for (const CampaignRow& r : rows)
            most = std::max(most, series[p].value(r));
        auto y = [&](double v) { return bottom - v / most * (bottom - top); };
        cairo_set_source_rgb(c, 0.88, 0.88, 0.88);
        cairo_set_line_width(c, 1);
        for (double f : {0.0, 0.5, 1.0}) {
            cairo_move_to(c, kLeft, y(f * most));
            cairo_line_to(c, canvas.width - kRight, y(f * most));
            cairo_stroke(c);
        }
        cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
        for (double f : {0.0, 0.5, 1.0}) {
            char label[32];
            std::snprintf(label, sizeof label, "%.0f", f * most);
            canvas.text(kLeft - 6, y(f * most) + 4, label, 1);
        }
        canvas.text(kLeft + 6, top + 12, series[p].name);
        // Attempts go behind the level line, before it is drawn. They have their own scale, not
        // the panel's: a panel is 145 pixels high, so 15 attempts reach 72.5 and 30 or more fill
        // it.
        if (p == 0) {
            cairo_set_source_rgb(c, 0.75, 0.75, 0.75);
            for (size_t i = 0; i < rows.size(); ++i) {
                const double h = std::min(rows[i].attempts, 30) / 30.0 * (bottom - top);
                cairo_rectangle(c, canvas.x(static_cast<double>(i), n) - 1.5, bottom - h, 3, h);
                cairo_fill(c);
            }
        }
        cairo_new_path(c);
        cairo_set_source_rgb(c, series[p].rgb[0], series[p].rgb[1], series[p].rgb[2]);
        cairo_set_line_width(c, 1.8);
        for (size_t i = 0; i < rows.size(); ++i)
            cairo_line_to(c, canvas.x(static_cast<double>(i), n), y(series[p].value(rows[i])));
        cairo_stroke(c);
    }
    cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
    const size_t every = canvas.labelStep(gates.size());
    for (size_t i = 0; i < gates.size(); i += every)
        canvas.text(canvas.x(static_cast<double>(i), n), canvas.height - kBottom + 30,
                    std::to_string(gates[i]), 0.5);
    return canvas.write(path);
}

// Cairo's caches may hold Fontconfig objects, so they are dropped first. Cairo also wants its
// objects destroyed by then; each Canvas is local to its plot function, so none outlives the call
// that made it.
void releaseFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace sim
