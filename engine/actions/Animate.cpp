/*
 * Turns an interval's progress into a frame index and puts that frame on a sprite. startWithTarget
 * notes the sprite and the frame it shows, update swaps frames when the index changes, and stop
 * can put the noted frame back. On any other kind of node the action still runs its time without
 * drawing.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <vector>

namespace engine {

// Reads the duration through the pointer, so it must not be null; create() checks that first.
Animate::Animate(Animation* animation) : ActionInterval(animation->duration()), m_animation(animation) {}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        ENGINE_LOGW("Animate without an animation; no action");
        return nullptr;
    }
    return makeAction<Animate>(animation);
}

Animate* Animate::clone() const {
    return create(m_animation.get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = m_animation->frames().rbegin(); it != m_animation->frames().rend(); ++it)
        frames.push_back(it->get());
    Animation* backwards = Animation::create(frames, m_animation->delayPerUnit());
    backwards->setRestoreOriginalFrame(m_animation->restoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (!m_sprite) ENGINE_LOGW("Animate runs on a node that is not a sprite; it shows nothing");
    m_originalFrame = m_sprite ? m_sprite->getSpriteFrame() : nullptr;
    // No frame has index -1, so the first update sets one even when the index is 0.
    m_shownIndex = -1;
}

void Animate::update(float t) {
    const auto& frames = m_animation->frames();
    if (!m_sprite || frames.empty()) return;
    // Frame i covers [i, i + 1) delays; the last one stays up at the very end.
    const int count = int(frames.size());
    // With 4 frames, t = 0.5 gives 2, while t = 1 gives 4 and is clamped to 3. The lower bound
    // covers a negative t, as from an easing that dips below 0.
    const int index = std::clamp(int(t * float(count)), 0, count - 1);
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    m_sprite->setSpriteFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    // Restoring has to come before the sprite and the saved frame are cleared.
    if (m_sprite && m_animation->restoreOriginalFrame() && m_originalFrame)
        m_sprite->setSpriteFrame(m_originalFrame.get());
    m_sprite = nullptr;
    m_originalFrame.reset();
    ActionInterval::stop();
}

} // namespace engine
