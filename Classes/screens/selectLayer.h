#pragma once
// The gate chooser of one mission, over the map in the chooser's layer: the sky, the
// mission's stars out of 30 and a grid of its gates, four to a row. An open gate shows its
// number and stars and starts its battle when pressed with power left; a locked gate shows a
// padlock. On "GATE_DATA_CHANGE" the header and every gate whose look changed are rebuilt.
// Main thread only.
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class MenuItem;
class Node;
} // namespace engine
class MFButton;

class selectLayer : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -300;
    static constexpr int kButtonPriority = -328;
    static constexpr int kStarHeaderTag = 133;
    static constexpr int kGatesPerRow = 4;
    // The denominator of the star count, whatever the number of gates.
    static constexpr int kStarTarget = 30;

    static selectLayer* create(int missionId);
    using engine::Layer::init;
    bool init(int missionId);
    ~selectLayer() override;

    // Rebuilds the star header and the grid from the saved progress.
    void reflashGate(engine::Ref* sender);
    // An open gate's button (tag = gate ID): the battle with power left, a toast without.
    void beginGame(engine::MenuItem* sender);
    // The back button: the chooser leaves its layer.
    void backGame(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getMissionId() const { return m_missionId; }
    // The parent of the gate buttons, at (0, dY).
    engine::Node* getGridHolder() const { return m_gridHolder; }
    // Where gate k (0-based) of the mission sits in the grid holder.
    static engine::Vec2 gatePosition(int index);
    // The mission's stars: the saved stars of every gate of its record.
    static int missionStars(int missionId);

  private:
    // What a gate's button shows; the button is rebuilt only when this changes.
    struct Shown {
        int gateId = 0;
        bool open = false;
        int stars = 0;
        MFButton* button = nullptr; // a child of the grid holder, or null when it could not be made
        bool same(const Shown& other) const {
            return gateId == other.gateId && open == other.open && stars == other.stars;
        }
    };

    void addStarHeader();
    MFButton* addGateButton(int index, int gateId, bool open, int stars);

    engine::Node* m_gridHolder = nullptr; // a child
    std::vector<Shown> m_shown;           // one per gate of the mission, in grid order
    int m_missionId = 0;
};
