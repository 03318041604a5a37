#pragma once
// The engine's scroll view, listening for touches at a chosen priority without swallowing
// them, so the entries' buttons still get theirs. Main thread only.
#include "engine/scene/ScrollView.h"

class XYScrollView : public engine::ScrollView {
  public:
    // `container` may be null.
    static XYScrollView* create(int priority, const engine::Size& size, engine::Node* container);
    using engine::ScrollView::init;
    bool init(int priority, const engine::Size& size, engine::Node* container);
};
