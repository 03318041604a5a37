#include "shell/OutlinedText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// One stamp: the text's left and top edge on the output, and what output pixel (x, y) reads,
// the same for every pixel: the text at (x + ox, y + oy) and its neighbours with these weights.
struct Stamp {
    int xFrom, xTo, yFrom, yTo; // output pixels whose centre lies over the text
    int ox, oy;
    float w00, w10, w01, w11;
};

std::array<Stamp, 73> stampsFor(float radius, int pad, int tw, int th) {
    std::array<Stamp, 73> stamps{};
    for (int i = 0; i < 73; ++i) {
        const float a = engine::degreesToRadians(5.f * i);
        // Rows go down, the circle's y up.
        const float left = pad + std::sin(a) * radius, top = pad - std::cos(a) * radius;
        Stamp& s = stamps[size_t(i)];
        s.xFrom = int(std::ceil(left - 0.5f));
        s.xTo = int(std::ceil(tw + left - 0.5f));
        s.yFrom = int(std::ceil(top - 0.5f));
        s.yTo = int(std::ceil(th + top - 0.5f));
        s.ox = int(std::floor(-left));
        s.oy = int(std::floor(-top));
        const float fx = -left - s.ox, fy = -top - s.oy;
        s.w00 = (1 - fx) * (1 - fy);
        s.w10 = fx * (1 - fy);
        s.w01 = (1 - fx) * fy;
        s.w11 = fx * fy;
    }
    return stamps;
}

struct Group {
    size_t first, last;         // stamps reading the same four pixels
    int xFrom, xTo, yFrom, yTo; // where any of them reads the text
};

// The outline's coverage at output pixel (x, y): the stamps' squared coverage added up to full.
// `everyStamp`: the pixel lies where every stamp reads the text.
float outlineCover(const std::array<Stamp, 73>& stamps, const std::vector<Group>& groups, const float* alpha,
                   int aw, int x, int y, bool everyStamp) {
    float cover = 0;
    for (const Group& g : groups) {
        if (!everyStamp && (x < g.xFrom || x >= g.xTo || y < g.yFrom || y >= g.yTo)) continue;
        const Stamp& first = stamps[g.first];
        const float* row0 = alpha + size_t(y + first.oy + 1) * size_t(aw) + size_t(x + first.ox + 1);
        const float* row1 = row0 + aw;
        const float a00 = row0[0], a10 = row0[1], a01 = row1[0], a11 = row1[1];
        if (a00 + a10 + a01 + a11 == 0) continue;
        for (size_t i = g.first; i < g.last; ++i) {
            const Stamp& s = stamps[i];
            if (!everyStamp && (x < s.xFrom || x >= s.xTo || y < s.yFrom || y >= s.yTo)) continue;
            const float c = s.w00 * a00 + s.w10 * a10 + s.w01 * a01 + s.w11 * a11;
            cover += c * c;
            if (cover >= 1) return 1;
        }
    }
    return cover;
}

// Which output pixels have any ink within `reach` pixels (in x and in y) of what they read:
// elsewhere no stamp covers anything, and those pixels are most of a label.
std::vector<uint8_t> nearInk(const engine::Image& text, int pad, int reach, int ow, int oh) {
    const int tw = text.width, th = text.height;
    // Row pass: per text row, whether an inked pixel lies within reach of each output column.
    std::vector<uint8_t> rows(size_t(ow) * size_t(th));
    std::vector<int> before(size_t(tw) + 1);
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x)
            before[size_t(x) + 1] =
                before[size_t(x)] + (text.pixels[(size_t(y) * size_t(tw) + size_t(x)) * 4 + 3] != 0);
        for (int x = 0; x < ow; ++x) {
            const int from = std::clamp(x - pad - reach, 0, tw), to = std::clamp(x - pad + reach + 1, 0, tw);
            rows[size_t(y) * size_t(ow) + size_t(x)] = before[size_t(to)] > before[size_t(from)];
        }
    }
    // Column pass over those rows.
    std::vector<uint8_t> near(size_t(ow) * size_t(oh));
    std::vector<int> above(size_t(th) + 1);
    for (int x = 0; x < ow; ++x) {
        for (int y = 0; y < th; ++y)
            above[size_t(y) + 1] = above[size_t(y)] + rows[size_t(y) * size_t(ow) + size_t(x)];
        for (int y = 0; y < oh; ++y) {
            const int from = std::clamp(y - pad - reach, 0, th), to = std::clamp(y - pad + reach + 1, 0, th);
            near[size_t(y) * size_t(ow) + size_t(x)] = above[size_t(to)] > above[size_t(from)];
        }
    }
    return near;
}
} // namespace

engine::Image composeOutlined(const engine::Image& text, float radius, int pad, engine::Color3B ink,
                              engine::Color3B edge) {
    const int tw = text.width, th = text.height;
    engine::Image out{tw + 2 * pad, th + 2 * pad, {}};
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    if (text.empty()) return out;
    // The text's coverage with its edge pixels repeated one further out, so a stamp's four
    // samples need no clamping.
    const int aw = tw + 2;
    std::vector<float> alpha(size_t(aw) * size_t(th + 2));
    for (int y = -1; y <= th; ++y)
        for (int x = -1; x <= tw; ++x)
            alpha[size_t(y + 1) * size_t(aw) + size_t(x + 1)] =
                text.pixels[(size_t(std::clamp(y, 0, th - 1)) * size_t(tw) +
                             size_t(std::clamp(x, 0, tw - 1))) *
                                4 +
                            3] /
                255.f;
    std::array<Stamp, 73> stamps = stampsFor(radius, pad, tw, th);
    // Stamps that read the same four pixels go together: where those are clear, none is read.
    std::sort(stamps.begin(), stamps.end(),
              [](const Stamp& l, const Stamp& r) { return std::pair(l.oy, l.ox) < std::pair(r.oy, r.ox); });
    std::vector<Group> groups;
    for (size_t i = 0; i < stamps.size(); ++i) {
        const Stamp& s = stamps[i];
        if (groups.empty() || s.ox != stamps[groups.back().first].ox ||
            s.oy != stamps[groups.back().first].oy) {
            groups.push_back({i, i + 1, s.xFrom, s.xTo, s.yFrom, s.yTo});
            continue;
        }
        Group& g = groups.back();
        g.last = i + 1;
        g.xFrom = std::min(g.xFrom, s.xFrom);
        g.xTo = std::max(g.xTo, s.xTo);
        g.yFrom = std::min(g.yFrom, s.yFrom);
        g.yTo = std::max(g.yTo, s.yTo);
    }
    Stamp all = stamps[0]; // the pixels every stamp reads the text for
    for (const Stamp& s : stamps) {
        all.xFrom = std::max(all.xFrom, s.xFrom);
        all.xTo = std::min(all.xTo, s.xTo);
        all.yFrom = std::max(all.yFrom, s.yFrom);
        all.yTo = std::min(all.yTo, s.yTo);
    }
    const std::vector<uint8_t> near = nearInk(text, pad, int(std::ceil(radius)) + 1, out.width, out.height);
    const float edges[3] = {float(edge.r), float(edge.g), float(edge.b)};
    const float inks[3] = {float(ink.r), float(ink.g), float(ink.b)};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            if (!near[size_t(y) * size_t(out.width) + size_t(x)]) continue;
            const bool onText = x >= pad && x < pad + tw && y >= pad && y < pad + th;
            const int a = onText ? text.pixels[(size_t(y - pad) * size_t(tw) + size_t(x - pad)) * 4 + 3] : 0;
            uint8_t* p = out.pixels.data() + (size_t(y) * size_t(out.width) + size_t(x)) * 4;
            float cover = 0; // the outline's, up to full
            // Within the text's own rectangle every stamp reads the text; only the border checks.
            const bool everyStamp = x >= all.xFrom && x < all.xTo && y >= all.yFrom && y < all.yTo;
            if (a < 255) cover = outlineCover(stamps, groups, alpha.data(), aw, x, y, everyStamp);
            // The ink over the outline, both premultiplied; every value is positive, so +0.5 rounds.
            const float inkShare = a / 255.f, edgeShare = cover * (1 - inkShare);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(inks[c] * inkShare + edges[c] * edgeShare + 0.5f);
            p[3] = uint8_t(255 * (inkShare + edgeShare) + 0.5f);
        }
    return out;
}
