// Sprite sheets: shelf packing of frames and the XML property list (format 2) that names them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// Places frames of the given sizes in the smallest sheet it finds (tallest first, each where it ends
// highest), no side above 2048 pixels while they fit in that. Fills x/y and the sheet size; false
// when they do not fit in 4096 x 4096. Frames keep 2 pixels apart (and from the edges): each
// frame's border pixels are repeated into the gap, so linear filtering at a frame's edge sees
// what it would see at the edge of a texture of its own.
bool packSheet(std::vector<FrameRect>& frames, int& sheetW, int& sheetH);

// The plist text for a sheet whose texture file sits beside it.
std::string sheetPlist(const std::vector<FrameRect>& frames, const std::string& textureFile, int sheetW,
                       int sheetH);

// The atlas index: a plist dictionary from each loose picture's path to the plist of its atlas.
std::string atlasIndexPlist(const std::map<std::string, std::string>& pictureToPlist);

// Reads back the frames and metadata of a sheet plist written by sheetPlist (for the checks).
bool readSheetPlist(const std::string& text, std::vector<FrameRect>& frames, std::string& textureFile,
                    int& sheetW, int& sheetH);

// Escapes &, < and > for XML text.
std::string xmlEscape(const std::string& s);

} // namespace artgen
