#pragma once
// The skill banner: over a darkened screen a title strip and the hero's skill title slide in
// from the left while its portrait slides across; 0.75 s later the banner removes itself.
// It swallows every touch while it is up. Main thread only.
#include "engine/scene/Layer.h"

class MFSkillRun : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -500;

    // The banner of `heroId`; a missing picture is left out, the banner still runs its time.
    static MFSkillRun* create(int heroId);
    using engine::Layer::init;
    bool init(int heroId);

    // Heroes that show another hero's portrait or title.
    static int portraitOf(int heroId);
    static int titleOf(int heroId);

    int getHeroId() const { return m_heroId; }
    bool onTouchBegan(const engine::Touch&) override { return true; }
    // The argument is ignored: the banner itself goes.
    void removeLayer(engine::Node*);

  private:
    int m_heroId = 0;
};
