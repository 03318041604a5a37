#include "Preview.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

namespace {
constexpr int kColumns = 8, kRows = 6, kCellW = 180, kCellH = 170, kPicH = 146;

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

bool writeContactSheets(const std::string& dir, const std::string& title,
                        const std::vector<PreviewItem>& items, const FontFace& font, std::string& error) {
    const size_t perPage = kColumns * kRows;
    for (size_t page = 0; page * perPage < items.size(); ++page) {
        size_t count = std::min(perPage, items.size() - page * perPage);
        int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellW, rows * kCellH);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.2, 0.22, 0.26);
        cairo_paint(cr);
        for (size_t i = 0; i < count; ++i) {
            const PreviewItem& it = items[page * perPage + i];
            int cx = static_cast<int>(i % kColumns) * kCellW, cy = static_cast<int>(i / kColumns) * kCellH;
            double fit =
                std::min({static_cast<double>(kCellW - 8) / it.w, static_cast<double>(kPicH) / it.h, 2.0});
            int dw = std::max(1, static_cast<int>(it.w * fit)),
                dh = std::max(1, static_cast<int>(it.h * fit));
            int dx = cx + (kCellW - dw) / 2, dy = cy + 2 + (kPicH - dh) / 2;
            checker(cr, dx, dy, dw, dh);
            cairo_save(cr);
            cairo_rectangle(cr, dx, dy, dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx, dy);
            cairo_scale(cr, fit, fit);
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
        bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(sheet);
        if (!ok) {
            error = "cannot write contact sheet " + file;
            return false;
        }
    }
    return true;
}

} // namespace artgen
