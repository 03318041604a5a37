#include "shell/MFLabelTTF.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/RenderTexture.h"

#include "engine/base/LineBreak.h"

#include <algorithm>
#include <cmath>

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

void MFLabelTTF::build(float size) {
    const std::string text = fitToBox(size);
    m_drawnSize = size;
    const float stroke = size / 15;
    m_label = engine::LabelTTF::create(text, fontFile(), size, {}, m_align);
    m_label->setColor(m_colour);
    const engine::Size plain = m_label->getContentSize();
    const float w = plain.width + 2 * stroke, h = plain.height + 2 * stroke;
    setContentSize({w, h});

    // A text too long for one texture keeps its size and place, just without the outline.
    const float limit =
        engine::Renderer::instance().maxTextureSize() / engine::Director::instance().contentScaleFactor();
    engine::RenderTexture* ring = nullptr;
    if (w + 20 <= limit && h + 20 <= limit)
        ring = engine::RenderTexture::create(std::trunc(w + 20), std::trunc(h + 20));
    else
        ENGINE_LOGW("outlined text of %gx%g units is too large for its outline; drawn plain", w, h);

    if (ring) {
        m_label->setColor(m_outline);
        const engine::BlendFunc blend = m_label->getBlendFunc();
        m_label->setBlendFunc(engine::BlendFunc::additive());
        const engine::Vec2 centre{w / 2 + stroke + 10, h / 2 + stroke + 10};
        ring->begin();
        for (int degrees = 0; degrees <= 360; degrees += 5) {
            const float a = engine::degreesToRadians(static_cast<float>(degrees));
            m_label->setPosition(centre + engine::Vec2{std::sin(a) * stroke, std::cos(a) * stroke});
            ring->visit(m_label);
        }
        ring->end();
        if (engine::Texture2D* texture = ring->getSprite()->getTexture())
            texture->setFilter(engine::TextureFilter::Linear);
        m_label->setColor(m_colour);
        m_label->setBlendFunc(blend);
        ring->setPosition(w / 2 - stroke, h / 2 - stroke);
        addChild(ring);
    }
    m_label->setPosition(w / 2, h / 2);
    addChild(m_label);
}
