#pragma once
// A button of a pick-one list: a tap marks it selected (its selection picture, tag 23, shows)
// and a selected button ignores taps until its owner clears it or allows toggling.
// Main thread only.
#include "shell/MFButton.h"

class MFSelectButton : public MFButton {
  public:
    static constexpr int kSelectTag = 23;
    // A finger may wander this far on a list before the tap is lost.
    static constexpr float kMoveLimit = 70;

    // `type` is also the selection picture's folder type (1 meaning 2).
    static MFSelectButton* create(std::string_view name, std::string_view selName, int priority, int type);
    using MFButton::init;
    bool init(std::string_view name, std::string_view selName, int priority, int type);

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    void setBtnSelect(bool on);
    bool getBtnSelect() const { return m_selected; }
    // Lets a selected button take taps (each flips it).
    void setToggle(bool on) { m_toggle = on; }
    // Keeps the face visible under the selection picture.
    void setNeedNomal(bool on) { m_keepFace = on; }

  private:
    std::string m_selName;
    bool m_selected = false;
    bool m_toggle = false;
    bool m_keepFace = false;
    int m_selType = 1;
};
