/*
 * Turns a string into one outlined picture and shows it as a child sprite. Creation, setString(),
 * setFontSize() and setBox() all end in build(), which lets fitToBox() choose the text and size,
 * rasterizes them, adds the outline and places the result on the shared pages. The requested text,
 * size and box are stored apart from the drawn ones, so each rebuild fits afresh and not from an
 * already shrunk result. build() only adds a sprite, so the setters must remove the old one first.
 */
#include "shell/MFLabelTTF.h"

#include "shell/OutlinedText.h"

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
                                engine::Color3B outline, engine::Size box, float floor) {
    if (!engine::Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Later rebuilds use the whole part, but this first one the exact size: 20.5 is drawn at 20.5
    // now and at 20 after setString().
    m_fontSize = static_cast<int>(size);
    m_colour = colour;
    m_outline = outline;
    m_text = text;
    m_box = box;
    m_floor = floor;
    build(size);
    return true;
}

void MFLabelTTF::setString(std::string_view text) {
    // Counters are set again on every refresh; the picture only when the text changed.
    if (text == m_text) return;
    m_text = text;
    // Every child goes, so a node that a caller attached to the label is lost with the old
    // picture.
    removeAllChildrenWithCleanup(true);
    build(static_cast<float>(m_fontSize));
}

void MFLabelTTF::setFontSize(float size) {
    m_fontSize = static_cast<int>(size);
    removeAllChildrenWithCleanup(true);
    build(size);
}

void MFLabelTTF::setBox(engine::Size box, float floor, engine::TextHAlign align) {
    if (box == m_box && floor == m_floor && align == m_align) return;
    m_box = box;
    m_floor = floor;
    m_align = align;
    removeAllChildrenWithCleanup(true);
    build(static_cast<float>(m_fontSize));
}

MFLabelTTF* MFLabelTTF::createInBox(std::string_view text, float size, engine::Color3B colour,
                                    engine::Size box, float floor) {
    return engine::makeAutoreleased<MFLabelTTF>(text, size, colour, engine::Color3B{0, 0, 0}, box, floor);
}

namespace {
// The outlined extent of `text` at `size` in design units.
engine::Size outlinedExtent(const std::string& text, float size) {
    const float scale = engine::Director::instance().contentScaleFactor();
    // The same rounded pixel size that build() renders with, so the fit is judged on the real
    // extent. Size 30 at scale 2 is measured at 60 pixels, and its stroke of 2 units adds 4 to
    // width and height.
    const auto pixels = engine::TextRasterizer::instance().measure(
        text, MFLabelTTF::fontFile(), std::max(1, int(std::lround(size * scale))));
    const float stroke = size / 15;
    return {pixels.width / scale + 2 * stroke, pixels.height / scale + 2 * stroke};
}

bool within(engine::Size extent, engine::Size box) {
    // A box height of zero or less limits the width alone.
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
    // The floor never exceeds the starting size. By default size 30 gets 21, while size 10 gets 8,
    // because its seven tenths lie under the minimum.
    const float floor = std::min(size, m_floor > 0 ? m_floor : std::max(8.f, std::round(size * 0.7f)));
    for (; size > floor; size -= 1)
        if (within(outlinedExtent(m_text, size), m_box)) return m_text;
    // Wrapped lines, smaller still only while they overflow; 6 points is where text stops reading.
    for (;; size -= 1) {
        const float stroke = size / 15;
        const float scale = engine::Director::instance().contentScaleFactor();
        // Both side strokes come off first, since breakLines() measures bare glyphs. A box 100
        // wide at size 15 and scale 2 leaves (100 - 2) * 2 = 196 pixels.
        const int room = int((m_box.width - 2 * stroke) * scale);
        const float pixelSize = std::max(1.f, std::round(size * scale));
        const auto breakAt = [&](int width) {
            return engine::breakLines(m_text, width, [&](std::string_view piece) {
                return engine::TextRasterizer::instance().measure(piece, fontFile(), int(pixelSize)).width;
            });
        };
        std::vector<std::string> lines = breakAt(room);
        // The same number of lines in the narrowest width that still holds them, so the last line
        // is not one orphaned word or character.
        for (int wide = room, narrow = 0; lines.size() > 1 && wide - narrow > 1;) {
            // A binary search: with room 200 it tries 100, and if that needs more lines, 150,
            // until the two bounds are a pixel apart.
            const int mid = (wide + narrow) / 2;
            std::vector<std::string> tighter = breakAt(mid);
            if (tighter.size() == lines.size()) {
                wide = mid;
                lines = std::move(tighter);
            } else {
                narrow = mid;
            }
        }
        const std::string wrapped = joinLines(lines);
        if (within(outlinedExtent(wrapped, size), m_box)) return wrapped;
        // Tested after the fit, so the loop ends even for a text that can never fit, and a size
        // that starts at 6 or less is tried once.
        if (size <= 6) {
            ENGINE_LOGW("text \"%s\" does not fit its %gx%g box even at %g points", m_text.c_str(),
                        m_box.width, m_box.height, size);
            return wrapped;
        }
    }
}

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
    // Set before the early returns, so a text without a picture still has a size for layout.
    setContentSize({w, h});
    if (text.empty()) return;

    const int pad = int(std::ceil(stroke * scale)) + 1;
    const engine::Image picture = composeOutlined(text, stroke * scale, pad, m_colour, m_outline);
    m_slot = pages().place(picture.width, picture.height, picture.pixels.data());
    if (!m_slot) {
        ENGINE_LOGW("outlined text of %gx%g units has no picture; not drawn", w, h);
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrame::create(
        m_slot.texture(), m_slot.rectInPixels(), false, {}, {float(picture.width), float(picture.height)});
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0, 0});
    // The pad is wider than the stroke, so the sprite begins just outside the content box and the
    // glyphs lie one stroke inside it. Stroke 2 and pad 4 at scale 1.5 give 2 - 2.67 = -0.67.
    sprite->setPosition(stroke - pad / scale, stroke - pad / scale);
    addChild(sprite);
}
