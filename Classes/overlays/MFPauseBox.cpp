/*
 * Shows the pause panel and turns its three buttons, or the back key, into one of two ways out: a
 * continue notice to the battle, or leaving the battle. The box is taken off its layer first in
 * both cases, so listeners run with it gone. continueGame and endGame are static and use no
 * member, so they work after the removal, and continueGame also serves when no box could be made.
 */
#include "overlays/MFPauseBox.h"

#include "shell/MFBoxKit.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SpriteFrameCache.h"

MFPauseBox* MFPauseBox::create() {
    return engine::makeAutoreleased<MFPauseBox>();
}

bool MFPauseBox::init() {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    // Back continues, as the continue button does.
    setBackHandler([this] {
        // This handler belongs to the box it removes, so a reference is held until the notice has
        // been posted.
        engine::RefPtr<MFPauseBox> keep(this);
        removeFromParentAndCleanup(true);
        continueGame(nullptr);
        return true;
    });
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("winAni.plist");
    MFBoxKit::addDimmer(this);
    engine::Sprite* panel = MFBoxKit::addPanel(this, "pause_bg");
    // Without its panel the box would hold the battle paused with no way out.
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    // All three buttons share one handler, and btnTouch tells them apart by tag.
    const auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(panel, "btn_chacha", kTagClose, {547, 346}, kButtonPriority, {}, 30, 7, handler);
    MFBoxKit::addButton(panel, "btn_bg", kTagEnd, {131, 41}, kButtonPriority,
                        MFUtils::getStringBykey("f_end"), 30, 7, handler);
    MFBoxKit::addButton(panel, "btn_bg", kTagContinue, {428, 41}, kButtonPriority,
                        MFUtils::getStringBykey("f_continue"), 30, 7, handler);
    MFLabelTTF* heading = MFLabelTTF::createOnCream(MFUtils::getStringBykey("f_game_pause"), 30);
    heading->setPosition(w, 198);
    panel->addChild(heading, 40);
    MFBoxKit::runEntrance(panel);
    return true;
}

void MFPauseBox::btnTouch(engine::MenuItem* sender) {
    if (!sender) return;
    // Removing the box may free it; it stays alive until this handler returns.
    engine::RefPtr<MFPauseBox> keep(this);
    switch (sender->getTag()) {
    case kTagClose:
    case kTagContinue:
        removeFromParentAndCleanup(true);
        continueGame(nullptr);
        break;
    case kTagEnd:
        removeFromParentAndCleanup(true);
        endGame(nullptr);
        break;
    default:
        break;
    }
}

void MFPauseBox::continueGame(engine::Node*) {
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
}

void MFPauseBox::endGame(engine::Node*) {
    MFBoxKit::unloadSkillSheets();
    // Passes false because a gate ended here opens no new mission.
    MFBoxKit::leaveBattle(false);
}
