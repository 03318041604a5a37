#pragma once
// The box that ends every battle. A loss shows its title and returns to the main screen
// after 2.5 s. A win plays the victory animation, then a panel lights the earned stars,
// lists the rewards and offers close, OK (back to the main screen) and again (the same gate
// once more). It only shows what the end of the gate has already saved, item award included,
// so a button pressed before the reward lines appear loses nothing. Main thread only.
#include "shell/BoxKind.h"

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

class MFGateConf;

namespace engine {
class Sprite;
}

class MFResultBox : public engine::Layer, public BoxKind {
  public:
    int boxKind() const override { return m_result; }
    enum Tag : int { kTagClose = 1, kTagSure = 2, kTagAgain = 3 };
    static constexpr int kWon = 1;
    static constexpr int kTouchPriority = -500;
    static constexpr int kButtonPriority = -528;

    // The outcome the end of the gate decided: result kind (1 won, else lost), the gate, stars
    // to light (1 to 3), the star count shown, bailey, diamonds, item ID (0 none) and count.
    static MFResultBox* create(int result, const MFGateConf* gate, int stars, int addStar, int bailey,
                               int diamonds, int itemId, int itemCount);
    using engine::Layer::init;
    virtual bool init(int result, const MFGateConf* gate, int stars, int addStar, int bailey, int diamonds,
                      int itemId, int itemCount);

    // The battle sets it when the win opened the next mission: a toast names that mission and
    // the main screen turns to it.
    void setNewMissionOpened(bool opened) { m_newMissionOpened = opened; }
    int gateId() const { return m_gateId; }
    // The result panel once shown, else null.
    engine::Sprite* panel() const { return m_panel; }

    void showResult();
    void showStarPar(engine::Node* star);
    void showAddInfo();
    void btnTouch(engine::MenuItem* sender);
    // Back to the main screen: the battle and every box go.
    void removeLayer();

    bool onTouchBegan(const engine::Touch&) override { return true; }

  private:
    void addStars(float w);
    void addRewardLines();

    const MFGateConf* m_gateConf = nullptr; // not owned; the gate table lives for the run
    int m_result = 0;
    int m_stars = 0;
    int m_addStar = 0;
    int m_bailey = 0;
    int m_diamonds = 0;
    int m_gateId = 0;
    int m_itemId = 0;
    int m_itemCount = 0;
    engine::Sprite* m_panel = nullptr; // a child
    bool m_newMissionOpened = false;
};
