/*
 * Routes a battle's requests for boxes to openers held in one shared instance. Each request calls
 * its opener if one is installed and otherwise writes a log line, so a battle can run with some or
 * none of them set.
 */
#include "battle/BattleBoxes.h"

#include "battle/GateEnd.h"
#include "data/MFGateConf.h"

#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"

BattleBoxes& BattleBoxes::instance() {
    static BattleBoxes boxes;
    return boxes;
}

void BattleBoxes::pause() {
    // An empty std::function throws when called, so each request tests its opener first and
    // returns straight after using it.
    if (instance().openPause) return instance().openPause();
    ENGINE_LOGI("battle: pause box not available; the boss waits until GAME_CONTINUE");
}

void BattleBoxes::buy(int kind) {
    if (instance().openBuy) return instance().openBuy(kind);
    ENGINE_LOGI("battle: item shop (kind %d) not available; the boss waits until GAME_CONTINUE", kind);
}

void BattleBoxes::rampageBanner() {
    if (instance().showRampageBanner) return instance().showRampageBanner();
    ENGINE_LOGI("battle: rampage banner not available");
}

void BattleBoxes::result(const battle::GateResult& result) {
    if (instance().showResult) return instance().showResult(result);
    ENGINE_LOGI("battle: gate %d %s, %d stars, bailey %d, diamonds %d, item %d x %d (no result box yet)",
                result.gate ? result.gate->m_ID : 0, result.won() ? "won" : "lost", result.stars,
                result.bailey, result.diamonds, result.itemId, result.itemNum);
}

void BattleBoxes::guide(const MFGateConf* gate, int kind) {
    if (instance().openGuide) return instance().openGuide(gate, kind);
    ENGINE_LOGI("battle: guide (kind %d) not available", kind);
}

void BattleBoxes::startWithoutGuide() {
    // With an opener installed, the guide's own close sends these posts, and sending them here too
    // would start the battle early.
    if (instance().openGuide) return;
    // What the guide posts when it closes: the boss starts striking and the insect crawls.
    auto& notes = engine::NotificationCenter::instance();
    notes.post("GAME_CONTINUE");
    notes.post("ADD_INSERT_RUN");
}
