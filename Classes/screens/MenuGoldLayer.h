#pragma once
// The bar over the main screen: power, diamonds and bailey at the top edge, each with a plus
// button, and the menu buttons at the bottom edge (crew, recruit, store, settings, messages)
// plus one at the right. Built from the saved state; every "GATE_DATA_CHANGE" updates the
// counters. Main thread only.
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class MenuItem;
class Node;
} // namespace engine
class MFLabelTTF;

class MenuGoldLayer : public engine::Layer {
  public:
    static constexpr int kButtonPriority = -328;
    // What each button opens, by its tag.
    enum Tag : int {
        kCrew = 1,
        kRecruit = 2,
        kStore = 3,
        kSettings = 4,
        kMessages = 5,
        kPowerPlus = 6,
        kDiamondPlus = 7,
        kBaileyPlus = 8,
        kExtra = 9,
    };

    // The three numbers are not used.
    static MenuGoldLayer* create(int a, int b, int c);
    using engine::Layer::init;
    bool init(int a, int b, int c);
    ~MenuGoldLayer() override;

    // Shows the saved power, diamonds and bailey; the buttons stay as they are.
    void reflashUser(engine::Ref* sender);
    // Every button's target: acts on the sender's tag; other tags do nothing.
    void begin(engine::MenuItem* sender);

    // The parent of everything the bar shows.
    engine::Node* getHolder() const { return m_holder; }

  private:
    void addMenuButtons();
    void addCounters();

    engine::Node* m_holder = nullptr;             // a child
    std::array<MFLabelTTF*, 3> m_counterLabels{}; // power, diamonds, bailey; grandchildren
};
