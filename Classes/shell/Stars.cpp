/*
 * Lays out a row of sprites from one picture and lays it out anew when a setting changes. Init
 * stores the settings in members before it runs layout, which works from those members alone. The
 * setters for count, picture, gap and alignment update their member and go through rebuild, or
 * return early when the value is unchanged.
 */
#include "shell/Stars.h"

#include "shell/MFUtils.h"

#include "engine/base/Log.h"

#include <algorithm>

Stars* Stars::create(int count, int alignment, std::string_view picture, float gap, float scale) {
    return engine::makeAutoreleased<Stars>(count, alignment, picture, gap, scale);
}

bool Stars::initWithNumAndAlignment(int count, int alignment, std::string_view picture, float gap,
                                    float scale) {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    if (count < 0 || count > kMaxCount) {
        ENGINE_LOGW("stars: count %d is out of 0..%d; clamped", count, kMaxCount);
        count = std::clamp(count, 0, kMaxCount);
    }
    m_count = count;
    m_alignment = alignment;
    m_picture = picture;
    m_gap = gap;
    m_scale = scale;
    layout();
    return true;
}

void Stars::layout() {
    auto copy = [this](engine::Vec2 anchor, float x, int z, int tag) {
        engine::Sprite* star = MFUtils::create(m_picture, 2);
        if (!star) return 0.f;
        star->setScale(m_scale);
        star->setAnchorPoint(anchor);
        star->setPosition(x, 0);
        addChild(star, z, tag);
        return star->getContentSize().width;
    };
    engine::Sprite* probe = MFUtils::create(m_picture, 2);
    const float w = probe ? probe->getContentSize().width : 0;
    // Distance from one copy to the next: width 20 at scale 1 with gap 4 gives 24. The probe is
    // only measured, never added as a child.
    const float step = w * m_scale + m_gap;
    const engine::Vec2 left{0, 0.5f}, right{1, 0.5f};
    switch (m_alignment) {
    case kLeft:
        for (int i = 0; i < m_count; ++i)
            copy(left, i * step, 0, i + 1);
        break;
    case kRight:
        for (int i = 0; i < m_count; ++i)
            copy(right, -i * step, -i, i + 1);
        break;
    case kCentre:
        if (m_count % 2 == 1) {
            copy({0.5f, 0.5f}, 0, 0, engine::Node::kInvalidTag);
            for (int k = 0; k < m_count / 2; ++k) {
                // Half the middle copy plus one gap: 20 / 2 + 4 = 14 for k = 0.
                const float x = k * w * m_scale + (k + 1) * m_gap + w * m_scale / 2;
                copy(left, x, -k, engine::Node::kInvalidTag);
                copy(right, -x, -k, engine::Node::kInvalidTag);
            }
        } else {
            for (int k = 0; k < m_count / 2; ++k) {
                // Without a middle copy the gap straddles x = 0: gap 4 starts the first pair at 2
                // and -2.
                const float x = k * step + m_gap / 2;
                copy(left, x, -k, engine::Node::kInvalidTag);
                copy(right, -x, -k, engine::Node::kInvalidTag);
            }
        }
        break;
    default:
        break;
    }
}

void Stars::rebuild() {
    // The new copies do not take over an opacity given through setOpacity1.
    removeAllChildrenWithCleanup(true);
    layout();
}

void Stars::setNum(int count) {
    // Clamped before the comparison, so asking for 25 on a row of 20 rebuilds nothing.
    count = std::clamp(count, 0, kMaxCount);
    if (count == m_count) return;
    m_count = count;
    rebuild();
}

void Stars::setImage(std::string_view picture) {
    if (picture == m_picture) return;
    m_picture = picture;
    rebuild();
}

void Stars::setGap(float gap) {
    if (gap == m_gap) return;
    m_gap = gap;
    rebuild();
}

void Stars::setAlignment(int alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    rebuild();
}

void Stars::setOpacity1(uint8_t opacity) {
    for (engine::Node* child : getChildren())
        child->setOpacity(opacity);
}
