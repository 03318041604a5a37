#include "overlays/MFBattleOverlays.h"

#include "battle/BattleBoxes.h"
#include "battle/GateEnd.h"
#include "overlays/MFPauseBox.h"
#include "overlays/MFResultBox.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Log.h"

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
    boxes.showResult = [](const battle::GateResult& result) { showGateResult(result); };
}

MFResultBox* showGateResult(const battle::GateResult& result) {
    MFResultBox* box = MFResultBox::create(result.kind, result.gate, result.stars, result.addStar,
                                           result.bailey, result.diamonds, result.itemId, result.itemNum);
    if (!box) {
        ENGINE_LOGW("result box cannot be made");
        return nullptr;
    }
    box->setNewMissionOpened(result.newMissionOpened);
    NBSixthLayer::getInstance()->addChild(box);
    return box;
}
