// Builds the whole resource pack from the manifest into a folder, all or nothing.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct PackOptions {
    std::string manifest; // tools/artgen/manifest.txt
    std::string heroes;   // conf/hero.txt: the fighters' names and skill titles
    std::vector<std::string>
        iconDirs;                  // unpacked icon packages (each holds icons.json, info.json, package.json)
    std::string font, fontLicense; // the pack font and its licence text
    std::string gray;              // folder holding gray.vsh and gray.fsh
    std::string out;               // pack folder, replaced as a whole on success
    std::string preview;           // contact sheets folder, empty for none
    unsigned threads = 0;          // 0: one per core
    bool quiet = false;
};

// True on success. On failure `error` names the entry that could not be made and `out` is untouched.
bool buildPack(const PackOptions& options, std::string& error);

// Encodes a Cairo image surface as a PNG whose colour stays premultiplied by alpha, marked by the
// text chunk alpha=premultiplied (no time chunks, so equal pictures give equal files).
bool writePng(const std::string& file, cairo_surface_t* surface);

} // namespace artgen
