#pragma once
// Frames shown one after another, each for the same delay, and a cache of them by name.
// Main thread only.
#include "engine/base/Ref.h"
#include "engine/services/SpriteFrame.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
  public:
    // Autoreleased; an empty frame list is allowed (it shows nothing for no time).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return m_frames; }
    float delayPerUnit() const { return m_delay; }
    void setDelayPerUnit(float delay) { m_delay = delay; }
    float duration() const { return m_delay * float(m_frames.size()); }
    // Whether the first frame is shown again when the animation ends.
    bool restoreOriginalFrame() const { return m_restore; }
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }

  private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay = 0;
    bool m_restore = false;
};

class AnimationCache {
  public:
    static AnimationCache& instance();
    void addAnimation(Animation* animation, const std::string& name);
    // The animation, or null.
    Animation* animationByName(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll() { m_animations.clear(); }

  private:
    std::map<std::string, RefPtr<Animation>> m_animations;
};

} // namespace engine
