/*
 * Draws two kinds of PNG for judging the pack by eye: numbered contact sheets of labelled
 * pictures, and one mock battle screen. The contact sheet writer cuts the item list into pages and
 * gives each page its own cairo surface, on which every item gets a checkered backdrop, the
 * picture and a caption. The battle mock works in design units on a scaled context and puts each
 * picture down by its anchor through one helper. Both take pictures as surfaces they never free,
 * free just the surfaces they create, and report a failed write through `error` and a false
 * result.
 */
#include "Preview.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

namespace {
// A page holds 8 x 6 = 48 items. Of a cell's 170 pixels of height the picture area takes 146,
// which leaves 24 below it for the caption.
constexpr int kColumns = 8, kRows = 6, kCellW = 180, kCellH = 170, kPicH = 146;

// The backdrop lets transparent parts of a picture be told from light or dark ones. Squares on the
// right and bottom edges are cut to what is left, so a 25 pixel wide area gets columns of 10, 10
// and 5 and nothing spills into the cell around it.
void checker(cairo_t* cr, int x, int y, int w, int h) {
    for (int cy = 0; cy < h; cy += 10)
        for (int cx = 0; cx < w; cx += 10) {
            cairo_rectangle(cr, x + cx, y + cy, std::min(10, w - cx), std::min(10, h - cy));
            double v = ((cx + cy) / 10) % 2 ? 0.78 : 0.9;
            cairo_set_source_rgb(cr, v, v, v * 1.02);
            cairo_fill(cr);
        }
}
} // namespace

// An empty list writes no page and still succeeds. The first page that fails ends the run, and
// pages written before it stay on disk.
bool writeContactSheets(const std::string& dir, const std::string& title,
                        const std::vector<PreviewItem>& items, const FontFace& font, std::string& error) {
    const size_t perPage = kColumns * kRows;
    for (size_t page = 0; page * perPage < items.size(); ++page) {
        size_t count = std::min(perPage, items.size() - page * perPage);
        // Rounds up so a partly filled row still gets its height: 9 items give (9 + 7) / 8 = 2
        // rows, and the last page is no taller than it needs to be.
        int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellW, rows * kCellH);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.2, 0.22, 0.26);
        cairo_paint(cr);
        for (size_t i = 0; i < count; ++i) {
            const PreviewItem& it = items[page * perPage + i];
            int cx = static_cast<int>(i % kColumns) * kCellW, cy = static_cast<int>(i / kColumns) * kCellH;
            // Large pictures shrink to the tighter of the two limits, while small ones grow at
            // most twice. A 20 x 20 icon could grow 7.3 times by height but is drawn at 40 x 40.
            double fit =
                std::min({static_cast<double>(kCellW - 8) / it.w, static_cast<double>(kPicH) / it.h, 2.0});
            // A very long, thin picture could round down to nothing on its short side, so each
            // side keeps at least one pixel.
            int dw = std::max(1, static_cast<int>(it.w * fit)),
                dh = std::max(1, static_cast<int>(it.h * fit));
            int dx = cx + (kCellW - dw) / 2, dy = cy + 2 + (kPicH - dh) / 2;
            checker(cr, dx, dy, dw, dh);
            cairo_save(cr);
            cairo_rectangle(cr, dx, dy, dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx, dy);
            cairo_scale(cr, fit, fit);
            // The offset brings the frame's corner to the origin. Without the clip set above, the
            // neighbouring frames of the same sheet would be painted over the rest of the page.
            cairo_set_source_surface(cr, it.surface, -it.x, -it.y);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string label = it.name + " " + std::to_string(it.w) + "x" + std::to_string(it.h);
            drawText(
                cr, font, label, cx + kCellW / 2.0, cy + kPicH + 12,
                {.size = 11, .fill = {1, 1, 1}, .outlineWidth = 0, .maxWidth = kCellW - 4.0, .bold = false});
        }
        cairo_destroy(cr);
        char name[64];
        std::snprintf(name, sizeof name, "-%02zu.png", page + 1);
        std::string file = dir + "/" + title + name;
        // The result is kept first so that the surface is freed on the failure path too.
        bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(sheet);
        if (!ok) {
            error = "cannot write contact sheet " + file;
            return false;
        }
    }
    return true;
}

namespace {
// Draws a picture with its anchor at design point (x, y); y counts up from the bottom as in the game.
void place(cairo_t* cr, cairo_surface_t* s, double x, double y, double ax, double ay, double scale = 1) {
    const double screenH = 960;
    // A picture the lookup does not have leaves a gap in the mock instead of stopping it.
    if (!s) return;
    double w = cairo_image_surface_get_width(s) / kContentScale,
           h = cairo_image_surface_get_height(s) / kContentScale;
    cairo_save(cr);
    // The steps apply in this order so that `scale` works around the anchor, which stays on (x,
    // y). Since cairo counts y downwards, an anchor ay above the bottom edge lies (1 - ay) * h
    // below the top: with ay = 0 the bottom edge sits on the point.
    cairo_translate(cr, x, screenH - y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -ax * w, -(1 - ay) * h);
    // Undoes the context's content scale, so at scale 1 one picture pixel covers one output pixel.
    cairo_scale(cr, 1 / kContentScale, 1 / kContentScale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}
} // namespace

// Pictures are painted from back to front, so the order of the calls decides what covers what.
bool writeBattleMock(const std::string& dir, const PictureLookup& pic, std::string& error) {
    const double W = 640, H = 960;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, toPixels(W), toPixels(H));
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, kContentScale, kContentScale);
    place(cr, pic("img/login_bg.png"), 320, 0, 0.5, 0);
    place(cr, pic("img/game_bottom_bg.png"), 320, 0, 0.5, 0);
    // Seven columns 76 apart with centres 37.5 in span 6 * 76 + 75 = 531 units, and (640 - 531) /
    // 2 = 54.5 centres them.
    const double ox = 54.5, oy = 110;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col) {
            double x = ox + 76 * col + 37.5, y = oy + 78 * row + 38.5;
            place(cr, pic("img/item_bg.png"), x, y, 0.5, 0.5);
            // A fixed formula instead of chance keeps the mock the same from run to run. Row 1,
            // column 2 gives 7 + 6 + 2 = 15, hence tile 15 % 6 + 1 = 4 with letter 'h' at index 5:
            // sp_tile_4_h.png.
            int n = (row * 7 + col * 3 + row * col) % 31;
            std::string frame =
                n < 24    ? "sp_tile_" + std::to_string(n % 6 + 1) + "_" + "nnnnvhnnbn"[n % 10] + ".png"
                : n == 24 ? "sp_baoXiang.png"
                : n == 25 ? "sp_bomb.png"
                : n == 26 ? "sp_skill.png"
                : n == 27 ? "sp_thing.png"
                          : "sp_tile_" + std::to_string(n % 6 + 1) + "_n.png";
            place(cr, pic(frame), x, y, 0.5, 0.5);
            // Row plus column is at most 12, so only the five cells where it equals 4 get ice, a
            // diagonal.
            if ((row + col) % 9 == 4) place(cr, pic("img/ice.png"), x, y, 0.5, 0.5);
        }
    place(cr, pic("img/game_shanshan.png"), ox + 76 * 3 + 37.5, oy + 78 * 3 + 38.5, 0.5, 0.5);
    place(cr, pic("img/fight_bg_1.png"), 320, 700, 0.5, 0);
    place(cr, pic("img/fight_shadow.png"), 122, 725, 0.5, 0.5, 0.78);
    place(cr, pic("hero/hero_1000.png"), 122, 725, 0.5, 0, 0.78);
    place(cr, pic("img/fight_shadow.png"), 520, 725, 0.5, 0.5, 0.78);
    place(cr, pic("hero/hero_1020.png"), 520, 725, 0.5, 0, 0.78);
    place(cr, pic("img/game_bar_bg.png"), 320, 698, 0.5, 0.5);
    // The two bars are anchored at their outer ends, x = 10 and x = 630, and reach inwards from
    // there.
    place(cr, pic("img/game_bar.png"), 320 - 310, 698, 0, 0.5);
    place(cr, pic("img/game_bar.png"), 320 + 310, 698, 1, 0.5);
    place(cr, pic("img/game_power_bar.png"), 320, 670, 0.5, 0);
    const char* buttons[] = {"pause", "cuizi", "life", "lan", "change", "reflash"};
    const double xs[] = {52, 152, 253, 355, 457, 560};
    for (int i = 0; i < 6; ++i)
        place(cr, pic(std::string("img/game_btn_") + buttons[i] + ".png"), xs[i], 55, 0.5, 0.5);
    place(cr, pic("img/cp9_num_bg.png"), 152 + 35, 55 + 35, 0.5, 0.5);
    for (int i = 0; i < 2; ++i) {
        place(cr, pic("img/paopao.png"), 220 + i * 100, H - 40, 0.5, 0.5);
        place(cr, pic(i ? "sp_baoXiang.png" : "sp_tile_3_n.png"), 220 + i * 100, H - 32, 0.5, 0.5, 0.85);
    }
    place(cr, pic("img/lianji_sp_3.png"), 320, H / 2, 0.5, 0.5);
    cairo_destroy(cr);
    std::string file = dir + "/mock-battle.png";
    bool ok = cairo_surface_write_to_png(out, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!ok) error = "cannot write " + file;
    return ok;
}

} // namespace artgen
