// Contact sheets: every picture and sheet frame of the pack laid out with its name, for eyes.
#pragma once

#include "Canvas.h"

#include <cairo.h>

#include <functional>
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

// Pictures by pack path or frame name, for the mock screens.
using PictureLookup = std::function<cairo_surface_t*(const std::string&)>;

// A battle screen laid out as the game places it (640 x 960 design units at content scale 1.3),
// written to "<dir>/mock-battle.png" so the board, fighters and HUD can be judged together.
bool writeBattleMock(const std::string& dir, const PictureLookup& picture, std::string& error);

} // namespace artgen
