// Looks: the drawing routines the manifest names, one per kind of picture.
#pragma once

#include "Canvas.h"
#include "Icons.h"
#include "Manifest.h"

#include <functional>
#include <map>
#include <string>

namespace artgen {

struct Context {
    const IconSets& icons;
    const FontFace& font;
    const Manifest& manifest;
};

using Look = std::function<void(Canvas&, const Picture&, const Context&)>;
using LookTable = std::map<std::string, Look>;

// Every look by its manifest name.
const LookTable& looks();

void addUiLooks(LookTable& table);
void addBoardLooks(LookTable& table);
void addFigureLooks(LookTable& table);
void addEffectLooks(LookTable& table);
void addSceneryLooks(LookTable& table);

// Shared pieces used by several looks.
// The text of a picture in its language: param "zh" or "en" (falling back to "text").
std::string pictureText(const Picture& p);
// A glossy pill or rounded button face in `color`, filling the box.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgba& color, double radius);
// A wooden panel with a parchment inset; `half` leaves the right edge open for a mirrored copy.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const std::string& style, bool half);
void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgba& fill);
void drawPadlock(cairo_t* cr, double x, double y, double w, double h);
// A hero figure (the set's drawing on its boat, barrel or wave) in the box, facing its side.
// A fighter's person with its pirate pieces (param "props" of its hero line) in a square of side s.
void drawCrewMember(cairo_t* cr, const Context& ctx, const Hero& hero, double x, double y, double s,
                    const IconStyle& style);
void drawHeroFigure(cairo_t* cr, const Context& ctx, const Hero& hero, double x, double y, double w, double h,
                    bool withBase);

} // namespace artgen
