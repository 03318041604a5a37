#pragma once
// The ten overlay layers of the one main scene, bottom to top. Every screen, box and
// message lives in one of them, so the drawing order of the game follows from the layer.
// Each is one of the session's, created on first use and released with it.
// Main thread only.
#include "core/GameSession.h"

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

template <class Self, int Z> class NBStackLayer : public engine::Layer {
  public:
    // The z-order at which the main scene holds this layer.
    static constexpr int kZOrder = Z;

    static Self* getInstance() {
        return GameSession::current().one<Self>(
            [] {
                Self* layer = new Self();
                layer->init();
                return layer;
            },
            [](Self* layer) { layer->release(); });
    }

  protected:
    NBStackLayer() = default;
};

// The main screen: background and mission map.
class NBFirstLayer : public NBStackLayer<NBFirstLayer, 5> {};
// Nothing of its own; shown and hidden with the map layers.
class NBSecondLayer : public NBStackLayer<NBSecondLayer, 10> {};
// The gate chooser.
class NBThirdLayer : public NBStackLayer<NBThirdLayer, 20> {};
// The top bar with currencies and menu buttons.
class NBFourthLayer : public NBStackLayer<NBFourthLayer, 30> {};
// The adventure-sea list.
class NBFourthHalfLayer : public NBStackLayer<NBFourthHalfLayer, 35> {};
// The battle and its skill banners.
class NBFivethLayer : public NBStackLayer<NBFivethLayer, 40> {};
// Modal boxes.
class NBSixthLayer : public NBStackLayer<NBSixthLayer, 50> {};
// Toasts and short pop-ups over boxes.
class NBSeventhLayer : public NBStackLayer<NBSeventhLayer, 60> {};
// The tutorial guide and detail pop-ups opened from boxes.
class NBSeventhHalfLayer : public NBStackLayer<NBSeventhHalfLayer, 65> {};
// The settings box opened by the back key.
class NBTopLayer : public NBStackLayer<NBTopLayer, 70> {};

// The moves between the map and a battle, done on whole layers.
namespace NBLayerStack {
// Adds the ten layers to the main scene at their z-orders (taken off an earlier scene first).
void attachTo(engine::Scene* scene);
// A battle is being built: the main screen is hidden and cleared, the layers above it hidden.
void hideMapForBattle();
// Back to the map from a box: the map layers show again, the battle and box layers are cleared.
void returnToMap();
// Leaving a battle: menu music, a fresh main screen in the first layer, then as returnToMap.
void leaveBattle(engine::Node* mainScreen);
} // namespace NBLayerStack
