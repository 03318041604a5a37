/*
 * Builds boxes, banners and screens for callers that know them only through the two port
 * interfaces. The battle calls create a node and attach it to a shell layer themselves; where the
 * fight is waiting on a box that cannot be made, they resume it instead. The screen calls return
 * an unattached node, leaving its parent and the handling of null to the caller.
 */
#include "app/GamePorts.h"

#include "battle/GateEnd.h"
#include "battle/gameMainLayer.h"
#include "overlays/MFGameGuideLayer.h"
#include "overlays/MFPauseBox.h"
#include "overlays/MFRenwuBox.h"
#include "overlays/MFResultBox.h"
#include "overlays/MFSkillRun.h"
#include "overlays/MFToastBox.h"
#include "overlays/MFbaoZouLayer.h"
#include "panels/MFBuyBox.h"
#include "panels/MFHeroInfoBox.h"
#include "panels/MFZhaomuBox.h"
#include "panels/MFgetBox.h"
#include "platform/settings/MFSetBox.h"
#include "screens/MFMaoxianBox.h"
#include "screens/MainLayer.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"

#include <string>

void GamePorts::openPause() {
    // Creation can fail, so the box is tested before it is attached, and the early return keeps
    // the resume below for the failure path.
    if (MFPauseBox* box = MFPauseBox::create()) {
        NBSixthLayer::getInstance()->addChild(box);
        return;
    }
    // The battle already stopped the boss; without a box it must not stay stopped.
    ENGINE_LOGW("pause box cannot be made; the fight goes on");
    MFPauseBox::continueGame(nullptr);
}

void GamePorts::openShop(ShopKind kind) {
    if (MFBuyBox* box = MFBuyBox::create(static_cast<int>(kind))) {
        NBSixthLayer::getInstance()->addChild(box);
        return;
    }
    ENGINE_LOGW("shop (kind %d) cannot be made; the fight goes on", static_cast<int>(kind));
    // The same post a waiting battle listens for, sent at once because no shop will be there to
    // close.
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
}

void GamePorts::showRampageBanner() {
    MFbaoZouLayer* banner = MFbaoZouLayer::create(1);
    if (!banner) return;
    NBSixthLayer::getInstance()->addChild(banner);
    // The banner takes itself away after kShownSeconds, so the caller keeps no pointer to it and
    // has nothing to close.
    banner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(MFbaoZouLayer::kShownSeconds), engine::RemoveSelf::create()}));
}

void GamePorts::showSkillBanner(int heroId) {
    if (MFSkillRun* banner = MFSkillRun::create(heroId)) NBFivethLayer::getInstance()->addChild(banner);
}

void GamePorts::showResult(const battle::GateResult& result) {
    MFResultBox* box = MFResultBox::create(result.kind, result.gate, result.stars, result.addStar,
                                           result.bailey, result.diamonds, result.itemId, result.itemNum);
    if (!box) {
        ENGINE_LOGW("result box cannot be made");
        return;
    }
    // Set before the box joins the layer, so the flag is already in place when the box becomes
    // part of the scene.
    box->setNewMissionOpened(result.newMissionOpened);
    NBSixthLayer::getInstance()->addChild(box);
}

void GamePorts::openGuide(const MFGateConf* gate, GuideKind kind) {
    MFGameGuideLayer* guide = MFGameGuideLayer::create(gate, static_cast<int>(kind));
    if (!guide) {
        // The battle waits for the guide's close; without a guide it must not wait forever.
        ENGINE_LOGW("guide kind %d cannot be made; the battle goes on", static_cast<int>(kind));
        // Reached for both the goals guide and the guide after a loss, before a layer is chosen.
        return MFGameGuideLayer::postClosed();
    }
    // The battle is still being built when it asks for its goals guide: the guide sits above
    // it in the battle layer, and goes with that layer when the battle is left.
    if (kind == GuideKind::BattleGoals)
        NBFivethLayer::getInstance()->addChild(guide, MFGameGuideLayer::kBattleZ);
    else
        NBSeventhHalfLayer::getInstance()->addChild(guide);
}

engine::Node* GamePorts::settingsBox() {
    return MFSetBox::create();
}

engine::Node* GamePorts::shop(ShopKind kind) {
    // Makes the same box as openShop, but neither attaches it nor posts GAME_CONTINUE on failure;
    // a null goes back to the caller.
    return MFBuyBox::create(static_cast<int>(kind));
}

engine::Node* GamePorts::heroInfo() {
    return MFHeroInfoBox::create();
}

engine::Node* GamePorts::recruit() {
    return MFZhaomuBox::create(1);
}

engine::Node* GamePorts::adventureSea() {
    return MFMaoxianBox::create(5);
}

engine::Node* GamePorts::gateGoals(const MFGateConf* gate) {
    return MFRenwuBox::create(gate);
}

engine::Node* GamePorts::battle(const MFGateConf* gate) {
    return gameMainLayer::create(gate);
}

engine::Node* GamePorts::rewardReveal(int type, int num, int awardId) {
    return MFgetBox::create(type, num, awardId);
}

engine::Node* GamePorts::mainScreen(bool turnToNewest) {
    return MainLayer::create(turnToNewest);
}

engine::Node* GamePorts::panelGuide(GuideKind kind) {
    // Passes no gate and, unlike openGuide, posts no close when creation fails.
    return MFGameGuideLayer::create(nullptr, static_cast<int>(kind));
}

void GamePorts::toast(std::string_view text, int kind) {
    // The text is copied into a std::string, so the view need not end in a zero character.
    MFToastBox::show(std::string(text), kind);
}
