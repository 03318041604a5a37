#pragma once
// The main screen: the sky and the mission map, kept in the first overlay layer; and the
// game's one main scene holding the ten overlay layers. Main thread only.
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class MainLayer : public engine::Layer {
  public:
    static constexpr int kMapTag = 101;
    static constexpr int kMapZ = 100;

    // The main scene: the ten overlay layers, the top bar and a first main screen turned
    // to the newest open mission.
    static engine::Scene* createScene();
    // Clears the first overlay layer; the caller adds the new screen to it.
    static MainLayer* create(bool turnToNewest);
    using engine::Layer::init;
    bool init(bool turnToNewest);

    bool onTouchBegan(const engine::Touch& touch) override;
    bool onKeyBack() override;
};
