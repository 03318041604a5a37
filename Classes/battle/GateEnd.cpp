/*
 * Decides a gate and turns a win into saved state. `finishGate` fills a result while the win
 * functions write the same values to the store, all within one transaction; if that fails, the
 * result is stripped of its gains. `announceGateEnd` is to be called with that result afterwards,
 * so that listeners read committed data.
 */
#include "battle/GateEnd.h"

#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"
#include "data/MFMissionConfList.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <cstdint>

namespace battle {

namespace {

// The item award goes with the other rewards, so leaving the result box early cannot lose it.
void creditItem(GateResult& result) {
    // An ID of 0 means the gate has no item award, which is no error and is not logged.
    if (result.itemId == 0) return;
    if (result.itemNum <= 0) {
        ENGINE_LOGW("gate %d: item award %d x %d is not a gain; nothing credited", result.gate->m_ID,
                    result.itemId, result.itemNum);
        // Cleared so the result box does not show an item that was not credited.
        result.itemId = result.itemNum = 0;
        return;
    }
    MFUtils::addDaojuNum(result.itemId, result.itemNum);
}

// The next gate of the same mission, else the next mission with its first gate.
void openNextOfMission(const MFGateConf& gate, GateResult& result) {
    const MFGateConf* next = MFGateConfList::getCopyConfByID(gate.m_ID + 1);
    // Gate numbers run on across missions; a gate of the next mission opens with its mission.
    if (next && next->m_belongMissionId == gate.m_belongMissionId) {
        MFUtils::setGateOpen(next->m_ID);
        return;
    }
    ENGINE_LOGI("m_gateConf->m_belongMissionId +1=%d", gate.m_belongMissionId + 1);
    const MFMissionConf* mission =
        MFMissionConfList::getInstance()->getMissionConfByID(gate.m_belongMissionId + 1);
    // A mission already open ends it here, so replaying the last gate of a mission announces
    // nothing new.
    if (!mission || MFUtils::getMissionIsOpen(mission->m_ID)) return;
    MFUtils::setMissionOpen(mission->m_ID);
    if (!mission->m_copies.empty()) MFUtils::setGateOpen(mission->m_copies.front());
    result.newMissionOpened = true;
}

void winMissionGate(const MFGateConf& gate, GateResult& result) {
    MFUserData* power = MFUserData::getInstance();
    // A win costs one power, held at 0 for a player who has none left.
    power->setPower(std::max(0, power->getPower() - 1));
    result.addStar = result.stars;
    result.bailey = gate.m_addBeili;
    // The diamonds are a coin toss: an odd random number gives the full amount, an even one
    // nothing.
    result.diamonds = engine::Random::instance().lrand48() % 2 == 1 ? gate.m_addZhuanshi : 0;
    result.itemId = gate.m_awardDaojuId;
    result.itemNum = gate.m_awardDaojuNum;
    // The saved stars only rise: a win with 2 stars after one with 3 leaves 3 saved, while the
    // result shows 2.
    if (MFUtils::getGateStar(gate.m_ID) < result.stars) MFUtils::setGateStar(gate.m_ID, result.stars);
    MFUtils::addBeili(result.bailey);
    MFUtils::addZhuangshi(result.diamonds);
    creditItem(result);
    openNextOfMission(gate, result);
}

void winAdventureGate(const MFGateConf& gate, GateResult& result) {
    // The reward is paid once per gate; a repeated win leaves the amounts in the result at 0.
    if (!MFUtils::getMaoxianGatehasAward(gate.m_ID)) {
        result.bailey = gate.m_addBeili;
        result.diamonds = gate.m_addZhuanshi;
        result.itemId = gate.m_awardDaojuId;
        result.itemNum = gate.m_awardDaojuNum;
        MFUtils::addBeili(result.bailey);
        MFUtils::addZhuangshi(result.diamonds);
        creditItem(result);
    }
    // Marked in the same transaction as the reward, so a rollback undoes both and the reward can
    // still be earned.
    MFUtils::setMaoxianGateAward(gate.m_ID, true);
    if (MFGateConfList::getCopyConfByID(gate.m_ID + 1) && !MFUtils::getMaoxianGateOpen(gate.m_ID + 1)) {
        MFUtils::setMaoxianGateOpen(gate.m_ID + 1, true);
        result.newAdventureGateOpened = true;
    }
}

} // namespace

int starsForLife(int life, int maxLife) {
    // Widened to 64 bits before multiplying, as life times 100 can exceed an int. The division
    // drops the fraction: 309 of 1000 is 30 and gives 1 star, 310 gives 2, 699 gives 2 and 700
    // gives 3.
    const int64_t percent = maxLife > 0 ? int64_t{life} * 100 / maxLife : 0;
    if (percent < 31) return 1;
    return percent >= 70 ? 3 : 2;
}

GateResult finishGate(const MFGateConf& gate, const GateEndInput& input) {
    GateResult result;
    result.gate = &gate;
    if (!isGateWon(input)) {
        // The loss box shows the gate's rewards as the ones missed; nothing is saved.
        result.kind = GateResult::kLost;
        result.stars = result.addStar = 2;
        result.bailey = gate.m_addBeili;
        result.diamonds = gate.m_addZhuanshi;
        return result;
    }
    result.kind = GateResult::kWon;
    result.stars = starsForLife(input.heroLife, input.heroMaxLife);
    MFUserData::getInstance(); // its first start writes the day's refill: not part of this win
    result.saved = engine::KeyValueStore::instance().transaction([&] {
        if (gate.m_gateType == MFGateConf::kAdventureGate)
            winAdventureGate(gate, result);
        else
            winMissionGate(gate, result);
    });
    // The gate still counts as won and keeps its `stars`; only what would have been gained is
    // cleared.
    if (!result.saved) {
        ENGINE_LOGW("gate %d: the win could not be saved; no reward is shown", gate.m_ID);
        result.addStar = result.bailey = result.diamonds = result.itemId = result.itemNum = 0;
        result.newMissionOpened = result.newAdventureGateOpened = false;
    }
    return result;
}

void announceGateEnd(const GateResult& result) {
    // Both tests are needed, because a loss leaves `saved` at its default of true.
    if (!result.won() || !result.saved) return;
    auto& notes = engine::NotificationCenter::instance();
    if (result.newMissionOpened) notes.post("GATE_GATE_DATA_NEW");
    if (result.newAdventureGateOpened) notes.post("GATE_GATE_MAOXIAN_DATA_NEW");
    notes.post("GATE_DATA_CHANGE");
}

} // namespace battle
