#pragma once
// The card that shows one item's picture, name and description over the store. Either of
// its buttons closes it; it changes nothing saved. The caller adds it to NBSeventhHalfLayer.
// Main thread only.
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFDaojuDetailBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -600;
    static constexpr int kButtonPriority = -628;
    static constexpr int kCloseTag = 1;
    static constexpr int kConfirmTag = 2;

    // Null (logged) for an item the item table lacks.
    static MFDaojuDetailBox* create(int itemId);
    using engine::Layer::init;
    bool init(int itemId);

    // Close (tag 1) and confirm (tag 2) both remove the card.
    void btnTouch(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    engine::Sprite* getPanel() const { return m_panel; }

  private:
    engine::Sprite* m_panel = nullptr; // a child
};
