/*
 * Builds the settings box, a modal layer whose panel holds a close button and the rows listed in
 * kRows for effects, music and quitting. Each button carries a tag, and btnTouch uses it to tell
 * which one was pressed. Pressing a switch saves the opposite value through MFLocalData, reads it
 * back and updates the word and the button's colour. For that, addFace remembers the two switch
 * labels while init builds the rows.
 */
#include "platform/settings/MFSetBox.h"

#include "platform/MFLocalData.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace {

// One row of the panel: tag links its button to faceFor and btnTouch, y is its height on the
// panel, icon names a picture and caption is a text key.
struct Row {
    int tag;
    float y;
    const char* icon;
    const char* caption;
};
// The rows stand 104 apart, from 351 down to 143. A new tag also needs its own case in faceFor and
// btnTouch; without them its button would show the music switch's word and do nothing.
constexpr Row kRows[] = {
    {MFSetBox::kTagEffect, 351, "set_music_icon", "f_effect"},
    {MFSetBox::kTagMusic, 247, "set_BgMusic_icon", "f_music"},
    {MFSetBox::kTagQuit, 143, "set_quit_icon", "f_quit"},
};

// On the button's face, raised by 7: what its switch is, or the quit picture.
engine::Node* faceFor(int tag) {
    if (tag == MFSetBox::kTagQuit) return MFUtils::create(MFUtils::fileToEn("font_tuichu"), 2);
    const bool on = tag == MFSetBox::kTagEffect ? MFLocalData::getEffect() : MFLocalData::getMusic();
    return MFLabelTTF::create(MFSetBox::switchText(on), 30, engine::Color3B::white());
}

} // namespace

MFSetBox* MFSetBox::create() {
    return engine::makeAutoreleased<MFSetBox>();
}

bool MFSetBox::init() {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this);
    engine::Sprite* panel = MFBoxKit::addPanel(this, "set_bg");
    // Without its panel the box would swallow every touch with no button to close it.
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    // The handler stores a plain pointer to the box, so it must not run after the box is freed.
    const auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(panel, "btn_chacha", kTagClose, {546, 462}, kButtonPriority, {}, 30, 7, handler);

    for (const Row& row : kRows) {
        engine::Sprite* bg = MFUtils::create("list_item_bg", 2);
        // A row without its background is left out whole, and the remaining rows are still built.
        if (!bg) continue;
        bg->setPosition(w, row.y);
        panel->addChild(bg);
        // Half the row's height, used to centre its button, icon and caption vertically.
        const float mid = bg->getContentSize().height / 2;

        MFButton* button = MFBoxKit::addButton(bg, MFUtils::fileToEn("set_btn"), row.tag, {372, mid},
                                               kButtonPriority, {}, 30, 7, handler);
        if (button) addFace(button, row.tag);

        if (engine::Sprite* icon = MFUtils::create(row.icon, 2)) {
            icon->setPosition(48, mid);
            bg->addChild(icon, 5);
        }
        if (MFLabelTTF* text =
                MFLabelTTF::create(MFUtils::getStringBykey(row.caption), 30, engine::Color3B::white())) {
            // Anchored at the left edge, so captions of different lengths all begin at x 106.
            text->setAnchorPoint({0, 0.5f});
            text->setPosition(106, mid);
            bg->addChild(text, 5);
        }
    }

    // Comes after the panel check, so a box that could not be built shows no advertisement.
    MFUtils::showADDd();
    MFBoxKit::runEntrance(panel);
    return true;
}

void MFSetBox::addFace(MFButton* button, int tag) {
    engine::Node* face = faceFor(tag);
    if (!face) return;
    const engine::Size size = button->getContentSize();
    // Centred on the button but 7 higher: on a button of 100 by 60 the face sits at (50, 37).
    face->setPosition(size.width / 2, size.height / 2 + 7);
    // Must come before showSwitch, which finds the button as the face's parent and does nothing
    // when there is none.
    button->addChild(face, 40);
    // The casts hold because faceFor makes an MFLabelTTF for these two tags. The quit face is a
    // picture and must not be cast this way.
    if (tag == kTagEffect) m_effectLabel = static_cast<MFLabelTTF*>(face);
    if (tag == kTagMusic) m_musicLabel = static_cast<MFLabelTTF*>(face);
    if (tag == kTagEffect || tag == kTagMusic)
        showSwitch(face, tag == kTagEffect ? MFLocalData::getEffect() : MFLocalData::getMusic());
}

void MFSetBox::showSwitch(engine::Node* face, bool on) {
    // An "off" switch is greyed, so on and off differ by more than the word.
    engine::Node* button = face ? face->getParent() : nullptr;
    if (!button) return;
    // Lets the button's colour pass on to its children, so the word on it is greyed as well.
    button->setCascadeColorEnabled(true);
    button->setColor(on ? kSwitchOn : kSwitchOff);
}

void MFSetBox::btnTouch(engine::MenuItem* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
    case kTagClose: {
        // Removing may free the box; a second close in the same frame finds it gone.
        engine::RefPtr<MFSetBox> keep(this);
        if (getParent()) removeFromParentAndCleanup(true);
        break;
    }
    case kTagEffect:
        MFLocalData::saveEffect(!MFLocalData::getEffect());
        // The switch is read again after saving, so word and colour show the stored value. The
        // label is null when its face could not be made; the setting still changes then.
        if (m_effectLabel) m_effectLabel->setString(switchText(MFLocalData::getEffect()));
        showSwitch(m_effectLabel, MFLocalData::getEffect());
        break;
    case kTagMusic:
        // Besides storing the switch, saveMusic sets the volume of the running music, so the
        // change is heard without restarting the track.
        MFLocalData::saveMusic(!MFLocalData::getMusic());
        if (m_musicLabel) m_musicLabel->setString(switchText(MFLocalData::getMusic()));
        showSwitch(m_musicLabel, MFLocalData::getMusic());
        break;
    case kTagQuit:
        MFUtils::endGame();
        break;
    default:
        break;
    }
}
