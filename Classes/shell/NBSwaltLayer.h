#pragma once
// A layer that claims and swallows every touch at its priority while it is on the stage,
// so nothing served after it (higher numbers) sees a touch. Main thread only.
#include "engine/scene/Layer.h"

class NBSwaltLayer : public engine::Layer {
  public:
    static NBSwaltLayer* create(int priority);
    bool init() override { return init(0); }
    bool init(int priority);
    bool onTouchBegan(const engine::Touch&) override { return true; }
};
