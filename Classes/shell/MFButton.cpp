/*
 * Turns touches into presses and taps on a picture that is a child of the button. onEnter()
 * registers with the touch dispatcher and onExit() takes the registration back. A touch begins by
 * noting its start point, time and the button's scale; moves can only spoil the tap, and the end
 * undoes the press look before the handler fires. Dark overlay, badge and caption are children
 * found by tag, so a new one is added only after the old one is removed.
 */
#include "shell/MFButton.h"

#include "platform/NWAudioManager.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace {

int64_t nowMs() {
    // The fraction is cut off: 1.2345 s gives 1234.
    return static_cast<int64_t>(engine::Clock::instance().monotonic() * 1000);
}

engine::TouchDispatcher& dispatcher() {
    return engine::Director::instance().touchDispatcher();
}

} // namespace

MFButton* MFButton::create(std::string_view name, int priority, int type) {
    // The empty selection name leaves selection-picture mode off.
    return createWithSel(name, {}, priority, type);
}

MFButton* MFButton::createWithLabel(std::string_view name, std::string_view text, int priority, int type) {
    MFButton* button = create(name, priority, type);
    if (button) button->addlabel(text);
    return button;
}

MFButton* MFButton::createWithSel(std::string_view name, std::string_view selName, int priority, int type) {
    // The button comes back autoreleased: the caller must add it to a parent or retain it.
    return engine::makeAutoreleased<MFButton>(name, selName, priority, type);
}

bool MFButton::initWithPriority(std::string_view name, std::string_view selName, int priority, int type) {
    if (!engine::MenuItem::init()) return false;
    m_pictureType = type;
    m_pictureName = name;
    // m_pictureType keeps the type as given; faceType() maps 1 to 2 each time a picture is made.
    m_picture = MFUtils::create(name, faceType());
    if (!m_picture) {
        // A button without its picture still works (its margin can be tapped), so callers go on.
        ENGINE_LOGW("button picture %s (type %d) is missing; the button has no face", m_pictureName.c_str(),
                    type);
        m_picture = engine::Sprite::create();
    }
    setAnchorPoint({0.5f, 0.5f});
    m_touchPriority = priority;
    const engine::Size size = m_picture->getContentSize();
    setContentSize(size);
    // Reaches 20 units past the face on each side: a face of 100 x 60 gives an area of 140 x 100
    // starting at (-20, -20).
    m_touchRect = {-20, -20, size.width + 40, size.height + 40};
    m_picture->setPosition(size.width / 2, size.height / 2);
    addChild(m_picture);
    // Set on the button and on the face, so that fading the button also fades pictures placed on
    // the face.
    setCascadeOpacityEnabled(true);
    m_picture->setCascadeOpacityEnabled(true);
    if (!selName.empty()) {
        m_selPictureName = selName;
        m_selPictureMode = true;
    }
    return true;
}

// ---- stage

void MFButton::onEnter() {
    engine::MenuItem::onEnter();
    // Still registered from before: only the priority is refreshed, as a second registration would
    // deliver each touch twice.
    if (m_handler) {
        dispatcher().setPriority(m_handler, m_touchPriority);
        return;
    }
    engine::TouchCallbacks callbacks{
        [this](const engine::Touch& t) { return onTouchBegan(t); },
        [this](const engine::Touch& t) { onTouchMoved(t); },
        [this](const engine::Touch& t) { onTouchEnded(t); },
        [this](const engine::Touch& t) { onTouchCancelled(t); },
    };
    // The callbacks capture this, so the registration must not outlive the button; onExit() ends
    // it.
    m_handler = dispatcher().addTargetedHandler(this, m_touchPriority, true, std::move(callbacks));
}

void MFButton::onExit() {
    if (m_handler) dispatcher().removeHandler(m_handler);
    // Zero means unregistered and lets the next onEnter() register anew.
    m_handler = 0;
    engine::MenuItem::onExit();
}

void MFButton::setTouchPriority(int priority) {
    // Kept even while unregistered, for onEnter() to use.
    m_touchPriority = priority;
    if (m_handler) dispatcher().setPriority(m_handler, priority);
}

// ---- touches

bool MFButton::isShownOnStage() const {
    // One hidden ancestor is enough, though the button's own flag may still say visible.
    for (const engine::Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool MFButton::beginPress(const engine::Touch& touch) {
    // Cleared before the refusals, so the mark of an earlier touch does not linger.
    m_moved = false;
    if (!isEnabled()) return false;
    m_touchStart = touch.getLocation();
    if (!m_touchRect.containsPoint(convertToNodeSpace(m_touchStart))) return false;
    m_pressed = true;
    m_pressTime = nowMs();
    return true;
}

bool MFButton::trackMove(const engine::Touch& touch, float limit) {
    const bool tooFar = m_touchStart.distance(touch.getLocation()) > limit;
    // The mark stays until the next press: a finger that strays 11 units at a limit of 10 and
    // comes back no longer taps.
    if (tooFar || !m_touchRect.containsPoint(convertToNodeSpace(touch.getLocation()))) m_moved = true;
    // Reports the distance only. A touch that left the hit area within the limit has lost its tap,
    // yet the answer is false.
    return tooFar;
}

bool MFButton::endsInTap(const engine::Touch& touch) const {
    if (!m_pressed || m_moved) return false;
    const bool outside = !m_touchRect.containsPoint(convertToNodeSpace(touch.getLocation()));
    // Time matters only outside the hit area: a release there after 249 ms taps, after 250 ms it
    // does not. Inside, a press may last any length.
    return !(outside && nowMs() - m_pressTime > kQuickPressMs);
}

void MFButton::playClick() const {
    if (m_voice) NWAudioManager::playEffect(m_effectName);
}

bool MFButton::onTouchBegan(const engine::Touch& touch) {
    if (!isShownOnStage()) return false;
    if (!beginPress(touch)) return false;
    // Must come before selected(), which may enlarge the button from this scale.
    m_startScale = getScale();
    selected();
    if (m_touchImage) {
        // Clears an overlay left from an earlier press, so two never add up to a darker face.
        removeDark();
        if (engine::Sprite* dark = MFUtils::create(m_pictureName, faceType())) {
            dark->setColor({0, 0, 0});
            dark->setOpacity(75);
            dark->setCascadeColorEnabled(true);
            dark->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            addChild(dark, 50, kDarkTag);
        }
    }
    return true;
}

void MFButton::onTouchMoved(const engine::Touch& touch) {
    if (!isEnabled()) return;
    // The darkening goes once the finger is too far away, as a sign that letting go will not tap.
    if (trackMove(touch, kMoveLimit)) removeDark();
}

void MFButton::onTouchEnded(const engine::Touch& touch) {
    bool tap = false;
    // A button disabled during the press fires nothing.
    if (isEnabled()) {
        unselected();
        tap = endsInTap(touch);
    }
    // Clean up before the handler runs: it may well remove the button's whole box.
    if (m_touchImage) removeDark();
    // endsInTap() reads this flag, so it is cleared only after the tap has been judged.
    m_pressed = false;
    if (!tap) return;
    playClick();
    // Comes last because the button may be gone afterwards; no member may be touched after it.
    activate();
}

void MFButton::onTouchCancelled(const engine::Touch&) {
    m_pressed = false;
    unselected();
    if (m_touchImage) removeDark();
}

// ---- press look

void MFButton::selected() {
    engine::MenuItem::selected();
    // Starts from the stored scale, not the current one, so repeated calls do not enlarge the
    // button further.
    if (m_pressScaling && !m_selPictureMode) setScale(m_startScale * 1.1f);
    if (m_selPictureMode) {
        removeSelOverlay();
        m_selOverlay = MFUtils::create(m_selPictureName, 2);
        // The face is hidden only when the overlay exists; without a selection picture the face
        // stays in view.
        if (m_selOverlay) {
            m_selOverlay->setPosition(m_picture->getPosition());
            addChild(m_selOverlay, 50);
            m_picture->setVisible(false);
        }
    }
}

void MFButton::unselected() {
    engine::MenuItem::unselected();
    if (m_pressScaling && !m_selPictureMode) setScale(m_startScale);
    if (m_selPictureMode) {
        removeSelOverlay();
        m_picture->setVisible(true);
    }
}

void MFButton::removeDark() {
    removeChildByTag(kDarkTag, true);
}

void MFButton::removeSelOverlay() {
    if (!m_selOverlay) return;
    m_selOverlay->removeFromParentAndCleanup(true);
    m_selOverlay = nullptr;
}

// ---- hit area

void MFButton::setTouchBig(float dx, float dy) {
    // Works on the current area, so calls add up: (10, 5) turns 140 x 100 at (-20, -20) into 160 x
    // 110 at (-30, -25).
    m_touchRect = {m_touchRect.origin.x - dx, m_touchRect.origin.y - dy, m_touchRect.size.width + 2 * dx,
                   m_touchRect.size.height + 2 * dy};
}

void MFButton::setTouchHeight(float up, float side, float down) {
    // y grows upwards: the lower margin moves the origin and adds height, the upper one only adds
    // height.
    m_touchRect = {m_touchRect.origin.x - side, m_touchRect.origin.y - down,
                   m_touchRect.size.width + 2 * side, m_touchRect.size.height + down + up};
}

void MFButton::setTouchSize(float left, float up, float right, float down) {
    const engine::Size face = m_picture->getContentSize();
    // Measured from the face, so earlier changes and the initial margin of 20 are dropped.
    m_touchRect = {-left, -down, left + face.width + right, down + face.height + up};
}

void MFButton::setCopySelect(std::string_view name, int type) {
    // Undoes a selection look that may be showing, since unselected() restores the face only while
    // the mode is on.
    removeSelOverlay();
    m_picture->setVisible(true);
    m_selPictureMode = false;
    if (name.empty()) return;
    m_selPictureName = name;
    m_selPictureType = type;
    m_selPictureMode = true;
}

// ---- badge, caption, extras

void MFButton::setNum(int number) {
    if (number == 0) {
        m_num = 0;
        removeChildByTag(kNumTag, true);
        return;
    }
    // Leaves the present badge and its running pulse alone.
    if (number == m_num) return;
    m_num = number;
    removeChildByTag(kNumTag, true);

    // Loaded only to measure it; the badge itself is the nine-slice below.
    engine::Sprite* bgPicture = MFUtils::create("cp9_num_bg", 2);
    const engine::Size bg = bgPicture ? bgPicture->getContentSize() : engine::Size{};
    // Borders of 3 need a picture larger than 6 each way to leave a middle: 20 x 20 leaves 14 x
    // 14.
    engine::Scale9Sprite* badge =
        bg.width > 6 && bg.height > 6
            ? engine::Scale9Sprite::create("img/cp9_num_bg.png", {0, 0, bg.width, bg.height},
                                           {3, 3, bg.width - 6, bg.height - 6})
            : nullptr;
    engine::LabelTTF* label = engine::LabelTTF::create(std::to_string(number), MFLabelTTF::fontFile(), 23);
    const engine::Size text = label->getContentSize();
    // Below 10 the badge is a square as high as the text; from 10 on it is 10 wider than the text.
    const engine::Size size =
        number >= 10 ? engine::Size{text.width + 10, text.height} : engine::Size{text.height, text.height};
    // Without the picture a plain node carries the number, so it still shows and pulses.
    engine::Node* holder = badge ? static_cast<engine::Node*>(badge) : engine::Node::create();
    if (badge)
        badge->setPreferredSize(size);
    else
        holder->setContentSize(size);
    holder->setAnchorPoint({0.5f, 0.5f});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(size.width / 2, size.height / 2);
    holder->addChild(label);
    // On a button of 100 x 50 the badge sits at (80, 40).
    holder->setPosition(getContentSize().width * 4 / 5, getContentSize().height * 4 / 5);
    addChild(holder, 95, kNumTag);
    holder->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.3f, 0.95f),
        engine::ScaleTo::create(0.3f, 1.03f),
    })));
}

void MFButton::setNumPoint(const engine::Vec2& point) {
    // Moves only a badge that exists. A changed number builds a new one at the default place, so
    // call this after setNum().
    if (engine::Node* badge = getChildByTag(kNumTag)) badge->setPosition(point);
}

void MFButton::addlabel(std::string_view text) {
    m_labelText = text;
    removeChildByTag(kLabelTag, true);
    const float size = MFUtils::isEnglish() ? 26 : 40;
    // A caption may overhang a round face a little, never reach the next button.
    const float face = m_picture->getContentSize().width;
    // The box is 16 wider than the face: a face of 100 gives the caption 116.
    MFLabelTTF* label = MFLabelTTF::createInBox(m_labelText, size, engine::Color3B::white(), {face + 16, 0});
    if (!label) return;
    label->setPosition(face * 0.5f, 10);
    addChild(label, 90, kLabelTag);
}

void MFButton::setLabelSize(float size) {
    // Applies to the present caption only; addlabel() starts again from its own size.
    if (auto* label = dynamic_cast<MFLabelTTF*>(getChildByTag(kLabelTag))) label->setFontSize(size);
}

void MFButton::setLabelPos(const engine::Vec2& point) {
    if (engine::Node* label = getChildByTag(kLabelTag)) label->setPosition(point);
}

void MFButton::addSp(std::string_view name) {
    engine::Sprite* picture = MFUtils::create(name, 2);
    if (!picture) return;
    const engine::Size face = m_picture->getContentSize();
    picture->setPosition(face.width / 2, face.height / 2);
    // Added to the face, not the button, so it disappears with the face while a selection picture
    // shows. Repeated calls stack pictures.
    m_picture->addChild(picture);
}
