/*
 * Packs frames into one sheet and turns the result into property list text, which it can also read
 * back. The packer tries a range of widths with a skyline method, picks the best one and leaves
 * the positions in the caller's frames. Those frames, with the sheet size, are what the plist
 * writer needs, so packing has to come before writing. The reader accepts the layout that the
 * writer produces, which allows a round trip to be compared. All plist text shares one header and
 * one escaping function.
 */
#include "Sheets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace artgen {

namespace {
// Each frame claims this much extra on its right and below it, and the skyline starts this far
// from the left and top edges, so the gap holds on all four sides.
constexpr int kGap = 2;
constexpr int kMaxSide = 4096;
constexpr int kPhoneSide = 2048; // the texture size every phone we aim at can sample
} // namespace

namespace {

// The segments are kept in x order without holes and together span the sheet from the left gap to
// its right edge. The search and the update below both rely on that.
struct Segment {
    int x, y, w; // a stretch of the skyline: free from y downwards over [x, x + w)
};

// Skyline packing at one width (frames already sorted): each frame goes where its bottom ends
// highest, leftmost on ties. False when one is wider than the sheet or the sheet gets too high.
bool packAtWidth(std::vector<FrameRect>& frames, int width, int& usedW, int& usedH) {
    std::vector<Segment> sky{{kGap, kGap, width - kGap}};
    usedW = usedH = 0;
    for (FrameRect& f : frames) {
        const int fw = f.w + kGap, fh = f.h + kGap;
        size_t best = sky.size();
        int bestY = 0, bestBottom = 0;
        for (size_t i = 0; i < sky.size(); ++i) {
            // Later segments start further right, so none of them can fit either.
            if (sky[i].x + fw > width) break;
            // A frame may span several segments and has to clear the deepest of them, hence the
            // maximum.
            int y = 0;
            for (size_t j = i; j < sky.size() && sky[j].x < sky[i].x + fw; ++j)
                y = std::max(y, sky[j].y);
            // The strict comparison keeps the first, leftmost place when two end equally high.
            if (best == sky.size() || y + fh < bestBottom) {
                best = i;
                bestY = y;
                bestBottom = y + fh;
            }
        }
        // `best` still at the end means no segment had room for the width.
        if (best == sky.size() || bestBottom > kMaxSide) return false;
        f.x = sky[best].x;
        f.y = bestY;
        usedW = std::max(usedW, f.x + fw);
        usedH = std::max(usedH, bestBottom);
        // the frame's top edge replaces the skyline beneath it
        const int left = f.x, right = f.x + fw;
        std::vector<Segment> next;
        // Whatever lies outside [left, right) survives, and the part beneath the frame is replaced
        // by one segment at its bottom. With a segment from 2 to 100 at y = 2, a claim of 30 x 20
        // at x = 2 gives {2, 22, 30} and {32, 2, 68}.
        for (const Segment& s : sky) {
            if (s.x + s.w <= left || s.x >= right) {
                next.push_back(s);
                continue;
            }
            if (s.x < left) next.push_back({s.x, s.y, left - s.x});
            // Only the segment that contains `left` adds the new level. Further segments under the
            // frame add at most their remainder on the right, so the level appears once.
            if (s.x == left || (s.x < left && s.x + s.w > left)) next.push_back({left, bestBottom, fw});
            if (s.x + s.w > right) next.push_back({right, s.y, s.x + s.w - right});
        }
        // Neighbours at the same depth are joined, so a level stretch counts as one starting
        // place.
        sky.clear();
        for (const Segment& s : next)
            if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().w == s.x)
                sky.back().w += s.w;
            else
                sky.push_back(s);
    }
    return true;
}

} // namespace

// The caller's list is left in packing order. An empty list succeeds with a 0 x 0 sheet, and after
// a failure the positions mean nothing.
bool packSheet(std::vector<FrameRect>& frames, int& sheetW, int& sheetH) {
    // Tall frames first leave fewer steps in the skyline. The name breaks ties so that the same
    // set of frames packs alike whatever order it came in.
    std::sort(frames.begin(), frames.end(), [](const FrameRect& a, const FrameRect& b) {
        return a.h != b.h ? a.h > b.h : a.w != b.w ? a.w > b.w : a.name < b.name;
    });
    int widest = 1;
    for (const FrameRect& f : frames)
        widest = std::max(widest, f.w + 2 * kGap);
    // the narrowest-area sheet, keeping both sides within what every phone can sample when it can
    long bestArea = -1;
    int bestWidth = 0;
    bool bestSmall = false;
    // Each trial overwrites x and y in `frames`, so only the width and its score are remembered.
    for (int width = widest; width <= kMaxSide; width += 4) {
        int w = 0, h = 0;
        if (!packAtWidth(frames, width, w, h)) continue;
        const long area = long(w) * h;
        const bool small = w <= kPhoneSide && h <= kPhoneSide;
        // Staying within the phone limit beats a smaller area: 2000 x 1600 wins over 1000 x 3000
        // although it is larger. Within the same class the smaller area wins, and on a tie the
        // narrower width found first.
        if (bestArea < 0 || (small && !bestSmall) || (small == bestSmall && area < bestArea)) {
            bestArea = area;
            bestWidth = width;
            bestSmall = small;
        }
    }
    if (bestArea < 0) return false;
    int w = 0, h = 0;
    // The frames now hold the positions of the last trial, so the winning width is packed again.
    // It succeeds as before, since the order has not changed.
    packAtWidth(frames, bestWidth, w, h);
    sheetW = w;
    sheetH = h;
    return true;
}

// Works in a single pass, so the & of an inserted entity is not escaped again. Bytes of UTF-8
// characters pass through unchanged. Quotes stay as they are, so the result suits element text but
// not attributes.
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

namespace {
// Leaves the plist and its outer dict open; each writer has to close both.
constexpr const char* kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\">\n<dict>\n";
} // namespace

std::string atlasIndexPlist(const std::map<std::string, std::string>& pictureToPlist) {
    std::ostringstream o;
    o << kPlistHead;
    for (const auto& [picture, plist] : pictureToPlist)
        o << "    <key>" << xmlEscape(picture) << "</key>\n    <string>" << xmlEscape(plist) << "</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

std::string sheetPlist(const std::vector<FrameRect>& frames, const std::string& textureFile, int sheetW,
                       int sheetH) {
    // Sorting a copy by name makes the text independent of packing order and leaves the caller's
    // order alone.
    std::vector<FrameRect> sorted = frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const FrameRect& a, const FrameRect& b) { return a.name < b.name; });
    std::ostringstream o;
    o << kPlistHead << "    <key>frames</key>\n    <dict>\n";
    for (const FrameRect& f : sorted) {
        // Frames are stored untrimmed and upright, so the offset is zero and the source size
        // equals the frame size.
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
    // The value is the element right after its key. A missing key yields an empty node, whose text
    // is "", so number parsing on it fails without a separate check.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    return {};
}
} // namespace

// The outputs are filled as the text is read, so after a false result they may be partly set.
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
        // All four numbers must be found; one malformed frame rejects the whole sheet.
        if (std::sscanf(valueOf(k.next_sibling(), "frame").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y,
                        &f.w, &f.h) != 4)
            return false;
        frames.push_back(f);
    }
    return true;
}

} // namespace artgen
