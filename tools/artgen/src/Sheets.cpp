#include "Sheets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace artgen {

namespace {
constexpr int kGap = 2;
constexpr int kMaxSide = 4096;
} // namespace

void packShelves(std::vector<FrameRect>& frames, int& sheetW, int& sheetH) {
    std::sort(frames.begin(), frames.end(), [](const FrameRect& a, const FrameRect& b) {
        return a.h != b.h ? a.h > b.h : a.name < b.name;
    });
    double area = 0;
    int widest = 1;
    for (const FrameRect& f : frames) {
        area += static_cast<double>(f.w + kGap) * (f.h + kGap);
        widest = std::max(widest, f.w + 2 * kGap);
    }
    int width = 64;
    while (width < std::sqrt(area * 1.15) && width < kMaxSide)
        width *= 2;
    width = std::max(width, widest);
    int x = kGap, y = kGap, shelf = 0, right = 0;
    for (FrameRect& f : frames) {
        if (x + f.w + kGap > width) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.w + kGap;
        right = std::max(right, x);
        shelf = std::max(shelf, f.h);
    }
    sheetW = std::max(right, 1);
    sheetH = y + shelf + kGap;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string sheetPlist(const std::vector<FrameRect>& frames, const std::string& textureFile, int sheetW,
                       int sheetH) {
    std::vector<FrameRect> sorted = frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const FrameRect& a, const FrameRect& b) { return a.name < b.name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const FrameRect& f : sorted) {
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f.x << ',' << f.y << "},{" << f.w
          << ',' << f.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.w << ',' << f.h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.w << ',' << f.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheetW << ',' << sheetH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

namespace {
// The value element that follows <key>name</key> inside a plist dict.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    return {};
}
} // namespace

bool readSheetPlist(const std::string& text, std::vector<FrameRect>& frames, std::string& textureFile,
                    int& sheetW, int& sheetH) {
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) return false;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node framesDict = valueOf(root, "frames"), meta = valueOf(root, "metadata");
    if (!framesDict || !meta) return false;
    textureFile = valueOf(meta, "textureFileName").text().get();
    if (std::sscanf(valueOf(meta, "size").text().get(), "{%d,%d}", &sheetW, &sheetH) != 2) return false;
    frames.clear();
    for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
        FrameRect f;
        f.name = k.text().get();
        if (std::sscanf(valueOf(k.next_sibling(), "frame").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y,
                        &f.w, &f.h) != 4)
            return false;
        frames.push_back(f);
    }
    return true;
}

} // namespace artgen
