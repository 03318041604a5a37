// Contact sheets: every picture and sheet frame of the pack laid out with its name, for eyes.
#pragma once

#include "Canvas.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct PreviewItem {
    std::string name;
    cairo_surface_t* surface = nullptr; // borrowed
    int x = 0, y = 0, w = 0, h = 0;     // part of the surface to show (a frame of a sheet)
};

// Writes "<dir>/<title>-<n>.png" pages of at most `perPage` items. False when a page cannot be written.
bool writeContactSheets(const std::string& dir, const std::string& title,
                        const std::vector<PreviewItem>& items, const FontFace& font, std::string& error);

} // namespace artgen
