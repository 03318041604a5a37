/*
 * Fills the openers in the shared BattleBoxes with functions that create each box and add it to
 * NBSixthLayer. The battle calls the openers without knowing the box classes. Where the pause box
 * or the store cannot be made, the opener sends the continue notice itself, because no box exists
 * that could send it later.
 */
#include "overlays/MFBattleOverlays.h"

#include "battle/BattleBoxes.h"
#include "battle/GateEnd.h"
#include "overlays/MFPauseBox.h"
#include "overlays/MFResultBox.h"
#include "overlays/MFbaoZouLayer.h"
#include "panels/MFBuyBox.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"

void installBattleOverlays() {
    BattleBoxes& boxes = BattleBoxes::instance();
    boxes.openPause = [] {
        if (MFPauseBox* box = MFPauseBox::create()) {
            NBSixthLayer::getInstance()->addChild(box);
            return;
        }
        // The battle already stopped the boss; without a box it must not stay stopped.
        ENGINE_LOGW("pause box cannot be made; the fight goes on");
        MFPauseBox::continueGame(nullptr);
    };
    boxes.openBuy = [](int kind) {
        if (MFBuyBox* box = MFBuyBox::create(kind)) {
            NBSixthLayer::getInstance()->addChild(box);
            return;
        }
        ENGINE_LOGW("item store (kind %d) cannot be made; the fight goes on", kind);
        engine::NotificationCenter::instance().post("GAME_CONTINUE");
    };
    // The banner removes itself after kShownSeconds, so nothing here keeps a pointer to it.
    boxes.showRampageBanner = [] {
        MFbaoZouLayer* banner = MFbaoZouLayer::create(1);
        if (!banner) return;
        NBSixthLayer::getInstance()->addChild(banner);
        banner->runAction(engine::Sequence::create(
            {engine::DelayTime::create(MFbaoZouLayer::kShownSeconds), engine::RemoveSelf::create()}));
    };
    boxes.showResult = [](const battle::GateResult& result) { showGateResult(result); };
}

MFResultBox* showGateResult(const battle::GateResult& result) {
    MFResultBox* box = MFResultBox::create(result.kind, result.gate, result.stars, result.addStar,
                                           result.bailey, result.diamonds, result.itemId, result.itemNum);
    if (!box) {
        ENGINE_LOGW("result box cannot be made");
        return nullptr;
    }
    // Set right after creation: the box reads the flag only when the win animation ends or the
    // battle is left, both later than this call.
    box->setNewMissionOpened(result.newMissionOpened);
    NBSixthLayer::getInstance()->addChild(box);
    return box;
}
