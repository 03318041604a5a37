#pragma once
// The container of a list's entries inside its scroll view. It claims (and swallows) a touch
// on the content that lies outside the visible window, so entries scrolled out of sight
// cannot be tapped; a touch inside the window passes on to the entries' buttons.
// Main thread only.
#include "engine/scene/Layer.h"

class XYCLayer : public engine::Layer {
  public:
    static XYCLayer* create(int priority);
    using engine::Layer::init;
    bool init(int priority);
    bool onTouchBegan(const engine::Touch& touch) override;
};
