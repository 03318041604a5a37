// Sprite sheets: shelf packing of frames and the XML property list (format 2) that names them.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// Places frames of the given sizes on shelves (tallest first, then by name). Fills x/y, returns the
// sheet size. Frames keep 2 pixels apart so linear filtering never bleeds between them.
void packShelves(std::vector<FrameRect>& frames, int& sheetW, int& sheetH);

// The plist text for a sheet whose texture file sits beside it.
std::string sheetPlist(const std::vector<FrameRect>& frames, const std::string& textureFile, int sheetW,
                       int sheetH);

// Reads back the frames and metadata of a sheet plist written by sheetPlist (for the checks).
bool readSheetPlist(const std::string& text, std::vector<FrameRect>& frames, std::string& textureFile,
                    int& sheetW, int& sheetH);

// Escapes &, < and > for XML text.
std::string xmlEscape(const std::string& s);

} // namespace artgen
