// The fetched SVG icon sets: look-up by "set:name" and rendering with librsvg into Cairo.
#pragma once

#include "Canvas.h"

#include <json/json.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace artgen {

struct IconSetInfo {
    std::string prefix, name, version, author, authorUrl, license, licenseSpdx, licenseUrl;
};

class IconSets {
  public:
    // Reads every "<dir>/<package>/package/{icons,info,package}.json". False with `error` set on failure.
    bool load(const std::vector<std::string>& packageDirs, std::string& error);

    bool has(const std::string& id) const;
    // A standalone SVG document of the icon; "currentColor" becomes `tint` when one is given.
    std::string svg(const std::string& id, const std::string& tint = "") const;
    const std::vector<IconSetInfo>& sets() const { return infos_; }

  private:
    struct Set {
        Json::Value icons, aliases;
        int width = 16, height = 16;
    };
    const Json::Value* find(const std::string& id, const Set*& set) const;
    std::map<std::string, Set> sets_;
    std::vector<IconSetInfo> infos_;
};

// How an icon goes into a box: optional tint, mirror, and a dark outline ring around its shape.
struct IconStyle {
    std::string tint;
    bool mirror = false;
    double outline = 0; // ring width in design units, 0 for none
    Rgba outlineColor = palette::outline;
    double rotate = 0; // radians about the box centre
    double alpha = 1;
};

// Draws icon `id` fitted (aspect kept) and centred in the box. Returns false when the icon is unknown.
// A failed draw is also remembered per thread, so a picture that lost an icon can be reported.
bool drawIcon(cairo_t* cr, const IconSets& icons, const std::string& id, double x, double y, double w,
              double h, const IconStyle& style = {});
// Icons this thread failed to draw since the last call, comma separated; clears the record.
std::string takeIconErrors();

} // namespace artgen
