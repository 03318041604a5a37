#pragma once
// The settings box: switch the sound effects and the music on or off, or quit the game.
// Each switch is saved and takes effect the moment it is flipped. Opened by the top bar's
// settings button and toggled by the back key. Main thread only.
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

class MFButton;
class MFLabelTTF;

class MFSetBox : public engine::Layer {
  public:
    enum Tag : int { kTagClose = 1, kTagEffect = 2, kTagMusic = 3, kTagQuit = 4 };
    static constexpr int kTouchPriority = -900;
    static constexpr int kButtonPriority = -928;

    static MFSetBox* create();
    bool init() override;

    // Acts on the tapped button's tag; other tags do nothing.
    void btnTouch(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch&) override { return true; }

    // The words shown on the switch buttons, the same in every language.
    static const char* switchText(bool on) { return on ? "on" : "off"; }
    MFLabelTTF* effectLabel() const { return m_effectLabel; }
    MFLabelTTF* musicLabel() const { return m_musicLabel; }

  private:
    void addFace(MFButton* button, int tag);

    static constexpr engine::Color3B kSwitchOn{255, 255, 255}, kSwitchOff{130, 130, 130};
    static void showSwitch(engine::Node* face, bool on);
    MFLabelTTF* m_effectLabel = nullptr; // on the effects button
    MFLabelTTF* m_musicLabel = nullptr;  // on the music button
};
