/*
 * Builds frame lists that share one delay, and keeps finished animations by name in a single cache
 * that holds a counted reference to each.
 */
#include "engine/services/Animation.h"

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    return makeAutoreleased<Animation>(frames, delayPerUnit);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    if (delayPerUnit < 0) {
        ENGINE_LOGW("animation delay %g refused; using 0", delayPerUnit);
        delayPerUnit = 0;
    }
    m_delay = delayPerUnit;
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are dropped, so they add no time: three entries with one null at 0.1 s last 0.2
    // s.
    if (frame) m_frames.emplace_back(frame);
}

AnimationCache& AnimationCache::instance() {
    static AnimationCache cache;
    return cache;
}

// A name already in use gets the new animation; a null animation removes the name.
void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation)
        m_animations[name] = animation;
    else
        m_animations.erase(name);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

} // namespace engine
