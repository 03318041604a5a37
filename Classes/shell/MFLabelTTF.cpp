#include "shell/MFLabelTTF.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/RenderTexture.h"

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

void MFLabelTTF::build(float size) {
    const float stroke = size / 15;
    m_label = engine::LabelTTF::create(m_text, fontFile(), size);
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
