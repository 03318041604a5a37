#pragma once
// The box of the battle's pause button: end the gate (back to the main screen, nothing won,
// nothing spent) or continue; closing continues too. Continuing posts "GAME_CONTINUE", on
// which the battle restarts its boss timer. Main thread only.
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

class MFPauseBox : public engine::Layer {
  public:
    enum Tag : int { kTagClose = 1, kTagEnd = 2, kTagContinue = 3 };
    static constexpr int kTouchPriority = -500;
    static constexpr int kButtonPriority = -528;

    static MFPauseBox* create();
    bool init() override;

    void btnTouch(engine::MenuItem* sender);
    // Posts "GAME_CONTINUE".
    static void continueGame(engine::Node* node);
    // Leaves the battle for the main screen on the same mission; records nothing.
    static void endGame(engine::Node* node);

    bool onTouchBegan(const engine::Touch&) override { return true; }
};
