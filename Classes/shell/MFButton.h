#pragma once
// The game's tappable picture. It takes touches straight from the touch dispatcher at its
// own priority (lower numbers first) and swallows what it claims, so a box's buttons sit
// above everything under it. A press darkens the face; a tap plays the click sound and
// fires the handler. Optional caption (tag 22) and pulsing number badge (tag 222).
// Main thread only.
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/MenuItem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

class MFButton : public engine::MenuItem {
  public:
    static constexpr int kDarkTag = 21;
    static constexpr int kLabelTag = 22;
    static constexpr int kNumTag = 222;
    // Within this many design units of its start a touch can still be a tap.
    static constexpr float kMoveLimit = 10;
    // A press released outside the hit area still taps when it lasted at most this long.
    static constexpr int64_t kQuickPressMs = 249;

    // The face is MFUtils::create(name, type), type 1 meaning folder type 2.
    static MFButton* create(std::string_view name, int priority, int type);
    static MFButton* createWithLabel(std::string_view name, std::string_view text, int priority, int type);
    // With a selection picture shown instead of the face while pressed.
    static MFButton* createWithSel(std::string_view name, std::string_view selName, int priority, int type);
    bool initWithPriority(std::string_view name, std::string_view selName, int priority, int type);
    using engine::MenuItem::init;
    bool init(std::string_view name, std::string_view selName, int priority, int type) {
        return initWithPriority(name, selName, priority, type);
    }

    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);

    int getTouchPriority() const { return m_touchPriority; }
    // Takes effect at once when the button is registered.
    void setTouchPriority(int priority);
    // The hit area in the button's own coordinates.
    const engine::Rect& getTouchRect() const { return m_touchRect; }
    void setTouchRect(const engine::Rect& rect) { m_touchRect = rect; }
    // Grows the hit area by dx on the left and right and dy at the bottom and top.
    void setTouchBig(float dx, float dy);
    void setTouchHeight(float up, float side, float down);
    // The face's rectangle widened by the four margins.
    void setTouchSize(float left, float up, float right, float down);
    // Replaces the selection picture (empty: no selection-picture mode).
    void setCopySelect(std::string_view name, int type);

    // The number badge: 0 removes it; the same number again changes nothing.
    void setNum(int number);
    int getNum() const { return m_num; }
    void setNumPoint(const engine::Vec2& point);
    // The outlined caption at (face width / 2, 10).
    void addlabel(std::string_view text);
    void setLabelSize(float size);
    void setLabelPos(const engine::Vec2& point);
    // A picture (folder type 2) centred on the face.
    void addSp(std::string_view name);

    void setEffectName(std::string_view name) { m_effectName = name; }
    const std::string& getEffectName() const { return m_effectName; }
    void setHasVoice(bool on) { m_voice = on; }
    void setHasState(bool on) { m_pressScaling = on; }
    void setHasTouchFile(bool on) { m_touchImage = on; }
    // A free mark for the owner; the button never reads it.
    void setArmed(bool on) { m_armed = on; }
    bool isArmed() const { return m_armed; }
    engine::Sprite* getPicture() const { return m_picture; }
    bool isPressed() const { return m_pressed; }

    void selected() override;
    void unselected() override;
    void onEnter() override;
    void onExit() override;

  protected:
    // False when the button or one of its ancestors is hidden.
    bool isShownOnStage() const;
    // Steps shared by every kind when a touch begins: clears moved, refuses a disabled button
    // or a touch outside the hit area, otherwise marks the press. True when pressed.
    bool beginPress(const engine::Touch& touch);
    // Marks moved when the touch went further than `limit` from its start or left the hit
    // area; true when it went too far.
    bool trackMove(const engine::Touch& touch, float limit);
    // Whether the touch that ends here is a tap.
    bool endsInTap(const engine::Touch& touch) const;
    void playClick() const;
    // The folder type the face was made from.
    int faceType() const { return m_pictureType == 1 ? 2 : m_pictureType; }

    int m_touchPriority = -128;
    engine::Rect m_touchRect;
    engine::Sprite* m_picture = nullptr; // a child
    float m_startScale = 1;
    engine::Vec2 m_touchStart;
    std::string m_effectName = "music/music_click.mp3";
    bool m_pressScaling = false;
    std::string m_pictureName;
    std::string m_selPictureName;
    bool m_moved = false;
    bool m_pressed = false;
    // Monotonic milliseconds, 64-bit so neither a wrap nor a clock change spoils the interval.
    int64_t m_pressTime = 0;
    bool m_voice = true;
    bool m_selPictureMode = false;
    int m_selPictureType = 1;
    int m_pictureType = 1;
    bool m_touchImage = true;
    std::string m_labelText;
    int m_num = 0;
    bool m_armed = false;

  private:
    void removeDark();
    void removeSelOverlay();
    engine::Sprite* m_selOverlay = nullptr; // a child while pressed in selection-picture mode
    engine::TouchHandlerId m_handler = 0;
};
