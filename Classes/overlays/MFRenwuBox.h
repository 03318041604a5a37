#pragma once
// The small box that lists what a gate asks of the player: the two fixed goals, then breaking
// the ice, the chests, the treasures and the insect where the gate has them. Close and OK
// both just close it. Main thread only.
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

class MFGateConf;

namespace engine {
class Sprite;
}

class MFRenwuBox : public engine::Layer {
  public:
    static constexpr int kTagButton = 1;
    static constexpr int kTouchPriority = -560;
    static constexpr int kButtonPriority = -689;

    // A null gate (missing from its table) shows only the two fixed goals.
    static MFRenwuBox* create(const MFGateConf* gate);
    using engine::Layer::init;
    bool init(const MFGateConf* gate);

    void btnTouch(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch&) override { return true; }

    // The goal sheet whose children are the goal lines, or null.
    engine::Sprite* goalSheet() const { return m_sheet; }

  private:
    const MFGateConf* m_gateConf = nullptr; // not owned
    engine::Sprite* m_sheet = nullptr;      // a child of the panel
};
