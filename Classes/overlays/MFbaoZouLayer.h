#pragma once
// The rampage banner: a banner picture rises from below the screen to above it, trailing two
// particle plumes, and is gone after 1.8 s. The layer itself stays, empty and swallowing every
// touch, until whoever added it removes it (the battle does, 2.5 s after). Main thread only.
#include "shell/BoxKind.h"

#include "engine/scene/Layer.h"

class MFbaoZouLayer : public engine::Layer, public BoxKind {
  public:
    int boxKind() const override { return m_kind; }
    static constexpr int kTouchPriority = -500;
    static constexpr int kBannerTag = 1;
    // How long the battle keeps the layer over the board.
    static constexpr float kShownSeconds = 2.5f;

    // The banner; the argument is stored and not used further. A missing picture leaves the
    // layer empty but still swallowing.
    static MFbaoZouLayer* create(int kind);
    using engine::Layer::init;
    bool init(int kind);

    int getKind() const { return m_kind; }
    bool onTouchBegan(const engine::Touch&) override { return true; }
    // Removes `node` from its parent with clean-up.
    void removeSelf(engine::Node* node);

  private:
    int m_kind = 0;
};
