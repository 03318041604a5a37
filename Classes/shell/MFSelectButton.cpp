/*
 * Adds a selected state to the base button. A touch passes through began, moved and ended, and a
 * completed tap flips the state before the button's action runs. setBtnSelect() alone changes the
 * state and shows or removes the mark; an owner can call it directly, which makes no click and
 * runs no action.
 */
#include "shell/MFSelectButton.h"

#include "shell/MFUtils.h"

#include "engine/scene/Sprite.h"

MFSelectButton* MFSelectButton::create(std::string_view name, std::string_view selName, int priority,
                                       int type) {
    return engine::makeAutoreleased<MFSelectButton>(name, selName, priority, type);
}

bool MFSelectButton::init(std::string_view name, std::string_view selName, int priority, int type) {
    m_selType = type;
    if (!initWithPriority(name, {}, priority, type)) return false;
    setTouchBig(30, 20);
    m_selName = selName;
    return true;
}

bool MFSelectButton::onTouchBegan(const engine::Touch& touch) {
    if (!isShownOnStage()) return false;
    if (m_selected && !m_toggle) return false;
    if (!beginPress(touch)) return false;
    m_startScale = m_picture->getScale();
    return true;
}

void MFSelectButton::onTouchMoved(const engine::Touch& touch) {
    if (isEnabled()) trackMove(touch, kMoveLimit);
}

void MFSelectButton::onTouchEnded(const engine::Touch& touch) {
    // The selection is tested again because the owner may have changed it while the finger was
    // down.
    const bool tap = endsInTap(touch) && (!m_selected || m_toggle);
    m_pressed = false;
    if (!tap) return;
    playClick();
    // Flipped before activate(), so the action already sees the new state.
    setBtnSelect(!m_selected);
    activate();
}

void MFSelectButton::onTouchCancelled(const engine::Touch&) {
    m_pressed = false;
}

void MFSelectButton::setBtnSelect(bool on) {
    if (on) {
        // The old mark goes first, so selecting twice still leaves one.
        removeChildByTag(kSelectTag, true);
        if (!m_selName.empty()) {
            if (!m_keepFace) m_picture->setVisible(false);
            if (engine::Sprite* mark = MFUtils::create(m_selName, m_selType == 1 ? 2 : m_selType)) {
                mark->setPosition(getContentSize().width / 2, getContentSize().height / 2);
                addChild(mark, 6, kSelectTag);
            }
        }
    } else if (getChildByTag(kSelectTag)) {
        m_picture->setVisible(true);
        removeChildByTag(kSelectTag, true);
    }
    m_selected = on;
}
