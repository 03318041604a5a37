#pragma once
// Frame animation: shows an animation's frames one after another on a sprite, each for
// the animation's delay. When the animation asks for it, the frame the sprite showed
// before comes back at the end. Main thread only.
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/services/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
  public:
    explicit Animate(Animation* animation);
    // Autoreleased; null with a warning for a null animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    // The same frames backwards.
    Animate* reverse() const override;

    // Refuses (with a warning) a target that is not a sprite: nothing is shown then.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return m_animation.get(); }

  private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    Sprite* m_sprite = nullptr;
    int m_shownIndex = -1;
};

} // namespace engine
