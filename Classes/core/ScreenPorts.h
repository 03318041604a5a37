#pragma once
// What the screens, boxes and panels open of each other. One class at the top of the game
// builds each of these; the kit and the screens only know this interface, so none of them
// includes another's box. Main thread only.
#include <string>
#include <string_view>

namespace engine {
class Node;
}

class MFGateConf;

// The shop box's kinds.
enum class ShopKind : int { Items = 2, Bailey = 3, Power = 4, Awards = 5, Messages = 6 };
// The guide bubble's kinds: the battle's goals, tips on heroes, on recruiting, after a loss.
enum class GuideKind : int { BattleGoals = 0, Heroes = 1, Recruit = 2, AfterLoss = 4 };

class ScreenPorts {
  public:
    virtual ~ScreenPorts() = default;

    // Each returns the box to add (the caller adds it), or null when it cannot be made.
    virtual engine::Node* settingsBox() = 0;
    // The shop of `kind`; its Awards kind is the list of star awards.
    virtual engine::Node* shop(ShopKind kind) = 0;
    // The crew's hero info box, and the recruit box.
    virtual engine::Node* heroInfo() = 0;
    virtual engine::Node* recruit() = 0;
    virtual engine::Node* adventureSea() = 0;
    // The goals box of `gate`.
    virtual engine::Node* gateGoals(const MFGateConf* gate) = 0;
    // The battle of `gate`, for the battle layer.
    virtual engine::Node* battle(const MFGateConf* gate) = 0;
    // Marks award `awardId` claimed, pays `num` of reward code `type`; the reveal to show.
    virtual engine::Node* rewardReveal(int type, int num, int awardId) = 0;
    // The main screen a battle returns to (`turnToNewest` turns the map to the newest mission).
    virtual engine::Node* mainScreen(bool turnToNewest) = 0;
    // The guide a panel shows the first time it opens.
    virtual engine::Node* panelGuide(GuideKind kind) = 0;
    // Shows a toast of `kind` (1 plain, 2 with the diamonds button, 3 good news).
    virtual void toast(std::string_view text, int kind) = 0;
};

// The ports the running game was wired with; when none are (a bare test), each call is logged
// and does nothing.
ScreenPorts& screenPorts();
