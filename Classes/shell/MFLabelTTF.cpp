#include "shell/MFLabelTTF.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrame.h"

#include "engine/base/LineBreak.h"

#include <algorithm>
#include <cmath>
#include <vector>

const std::string& MFLabelTTF::fontFile() {
    static const std::string game = kFont;
    return game;
}

MFLabelTTF* MFLabelTTF::create(std::string_view text, float size, engine::Color3B colour) {
    return createWithOut(text, size, colour, {0, 0, 0});
}

MFLabelTTF* MFLabelTTF::createWithOut(std::string_view text, float size, engine::Color3B colour,
                                      engine::Color3B outline) {
    return engine::makeAutoreleased<MFLabelTTF>(text, size, colour, outline);
}

bool MFLabelTTF::initWithString(std::string_view text, float size, engine::Color3B colour,
                                engine::Color3B outline) {
    if (!engine::Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    m_fontSize = static_cast<int>(size);
    m_colour = colour;
    m_outline = outline;
    m_text = text;
    build(size);
    return true;
}

void MFLabelTTF::setString(std::string_view text) {
    m_text = text;
    removeAllChildrenWithCleanup(true);
    build(static_cast<float>(m_fontSize));
}

void MFLabelTTF::setFontSize(float size) {
    m_fontSize = static_cast<int>(size);
    removeAllChildrenWithCleanup(true);
    build(size);
}

void MFLabelTTF::setBox(engine::Size box, float floor, engine::TextHAlign align) {
    m_box = box;
    m_floor = floor;
    m_align = align;
    removeAllChildrenWithCleanup(true);
    build(static_cast<float>(m_fontSize));
}

MFLabelTTF* MFLabelTTF::createInBox(std::string_view text, float size, engine::Color3B colour,
                                    engine::Size box, float floor) {
    MFLabelTTF* label = create(text, size, colour);
    if (label) label->setBox(box, floor);
    return label;
}

namespace {
// The outlined extent of `text` at `size` in design units.
engine::Size outlinedExtent(const std::string& text, float size) {
    const float scale = engine::Director::instance().contentScaleFactor();
    const auto pixels = engine::TextRasterizer::instance().measure(
        text, MFLabelTTF::fontFile(), std::max(1, int(std::lround(size * scale))));
    const float stroke = size / 15;
    return {pixels.width / scale + 2 * stroke, pixels.height / scale + 2 * stroke};
}

bool within(engine::Size extent, engine::Size box) {
    return extent.width <= box.width && (box.height <= 0 || extent.height <= box.height);
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
} // namespace

std::string MFLabelTTF::fitToBox(float& size) const {
    if (m_box.width <= 0 || m_text.empty()) return m_text;
    const float floor = std::min(size, m_floor > 0 ? m_floor : std::max(8.f, std::round(size * 0.7f)));
    for (; size > floor; size -= 1)
        if (within(outlinedExtent(m_text, size), m_box)) return m_text;
    // Wrapped lines, smaller still only while they overflow; 6 points is where text stops reading.
    for (;; size -= 1) {
        const float stroke = size / 15;
        const float scale = engine::Director::instance().contentScaleFactor();
        const int room = int((m_box.width - 2 * stroke) * scale);
        const float pixelSize = std::max(1.f, std::round(size * scale));
        const std::string wrapped = joinLines(engine::breakLines(m_text, room, [&](std::string_view piece) {
            return engine::TextRasterizer::instance().measure(piece, fontFile(), int(pixelSize)).width;
        }));
        if (within(outlinedExtent(wrapped, size), m_box)) return wrapped;
        if (size <= 6) {
            ENGINE_LOGW("text \"%s\" does not fit its %gx%g box even at %g points", m_text.c_str(),
                        m_box.width, m_box.height, size);
            return wrapped;
        }
    }
}

namespace {
// The outline: the text's coverage stamped round a circle of `radius` pixels, every 5 degrees
// (the top twice), each stamp read smoothly between pixels and added as light adds up, in
// `edge`; then the text in `ink` over it, `pad` pixels in from every side.
engine::Image outlined(const engine::Image& text, float radius, int pad, engine::Color3B ink,
                       engine::Color3B edge) {
    const int tw = text.width, th = text.height;
    engine::Image out{tw + 2 * pad, th + 2 * pad, {}};
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // The text's coverage with its edge pixels repeated one further out, so a stamp's four
    // samples need no clamping (a label is composed often; this loop is most of its cost).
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
    const uint8_t edges[3] = {edge.r, edge.g, edge.b};
    for (int degrees = 0; degrees <= 360; degrees += 5) {
        const float a = engine::degreesToRadians(static_cast<float>(degrees));
        // The text's left and top edge for this stamp (rows go down, the circle's y up). Output
        // pixel x reads the text at x + ox (+ fx of the way to the next), the same for every x.
        const float left = pad + std::sin(a) * radius, top = pad - std::cos(a) * radius;
        const int ox = int(std::floor(-left)), oy = int(std::floor(-top));
        const float fx = -left - ox, fy = -top - oy;
        const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        for (int y = 0; y < out.height; ++y) {
            const float v = y + 0.5f - top; // the pixel centre in the text's pixels
            if (v < 0 || v >= th) continue;
            const float* row0 = alpha.data() + size_t(y + oy + 1) * size_t(aw) + 1;
            const float* row1 = row0 + aw;
            uint8_t* p = out.pixels.data() + size_t(y) * size_t(out.width) * 4;
            for (int x = 0; x < out.width; ++x, p += 4) {
                const float u = x + 0.5f - left;
                if (u < 0 || u >= tw) continue;
                const int x0 = x + ox;
                const float cover = w00 * row0[x0] + w10 * row0[x0 + 1] + w01 * row1[x0] + w11 * row1[x0 + 1];
                const float light = cover * cover;
                if (light <= 0) continue;
                // Rounded by hand: every value is positive, and a library call a channel is a
                // quarter of a label's cost.
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(std::min(255, p[c] + int(edges[c] * light + 0.5f)));
                p[3] = uint8_t(std::min(255, p[3] + int(255 * light + 0.5f)));
            }
        }
    }
    const uint8_t inks[3] = {ink.r, ink.g, ink.b};
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int a = text.pixels[(size_t(y) * size_t(tw) + size_t(x)) * 4 + 3];
            uint8_t* p = out.pixels.data() + (size_t(y + pad) * size_t(out.width) + size_t(x + pad)) * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t((inks[c] * a + p[c] * (255 - a)) / 255.f + 0.5f);
            p[3] = uint8_t((255 * a + p[3] * (255 - a)) / 255.f + 0.5f);
        }
    return out;
}
} // namespace

engine::TexturePages& MFLabelTTF::pages() {
    // A megabyte a page, wide as texts are: a screen's texts fit in one or two.
    static engine::TexturePages pages(1024, 256);
    return pages;
}

void MFLabelTTF::build(float size) {
    m_drawnText = fitToBox(size);
    m_drawnSize = size;
    m_slot = {};
    const float scale = engine::Director::instance().contentScaleFactor();
    const float stroke = size / 15;
    engine::TextStyle style;
    style.fontFile = fontFile();
    style.pixelSize = std::max(1, int(std::lround(size * scale)));
    style.hAlign = m_align;
    const engine::Image text = engine::TextRasterizer::instance().render(m_drawnText, style);
    const float w = text.width / scale + 2 * stroke, h = text.height / scale + 2 * stroke;
    setContentSize({w, h});
    if (text.empty()) return;

    const int pad = int(std::ceil(stroke * scale)) + 1;
    const engine::Image picture = outlined(text, stroke * scale, pad, m_colour, m_outline);
    m_slot = pages().place(picture.width, picture.height, picture.pixels.data());
    if (!m_slot) {
        ENGINE_LOGW("outlined text of %gx%g units has no picture; not drawn", w, h);
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrame::create(
        m_slot.texture(), m_slot.rectInPixels(), false, {}, {float(picture.width), float(picture.height)});
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(stroke - pad / scale, stroke - pad / scale);
    addChild(sprite);
}
