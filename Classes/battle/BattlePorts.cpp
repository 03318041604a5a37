#include "battle/BattlePorts.h"

#include "battle/GateEnd.h"
#include "core/GameSession.h"
#include "data/MFGateConf.h"

#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"

namespace {

class UnwiredBattle final : public BattlePorts {
  public:
    void openPause() override {
        ENGINE_LOGE("no battle ports wired: no pause box; the fight goes on");
        // Posted before the call returns, so the battle must be ready to continue while still
        // inside its own request.
        engine::NotificationCenter::instance().post("GAME_CONTINUE");
    }
    void openShop(ShopKind kind) override {
        ENGINE_LOGE("no battle ports wired: no shop (kind %d); the fight goes on", static_cast<int>(kind));
        engine::NotificationCenter::instance().post("GAME_CONTINUE");
    }
    void showRampageBanner() override { ENGINE_LOGE("no battle ports wired: no rampage banner"); }
    void showSkillBanner(int heroId) override {
        ENGINE_LOGE("no battle ports wired: no skill banner of hero %d", heroId);
    }
    void showResult(const battle::GateResult& result) override {
        ENGINE_LOGE("no battle ports wired: gate %d %s, no result box", result.gate ? result.gate->m_ID : 0,
                    result.won() ? "won" : "lost");
    }
    void openGuide(const MFGateConf*, GuideKind kind) override {
        ENGINE_LOGE("no battle ports wired: no guide %d; the battle starts", static_cast<int>(kind));
        auto& notes = engine::NotificationCenter::instance();
        // The order matches a closing guide: the battle continues first, then "ADD_INSERT_RUN"
        // follows.
        notes.post("GAME_CONTINUE");
        notes.post("ADD_INSERT_RUN");
    }
};

} // namespace

BattlePorts& battlePorts() {
    if (BattlePorts* ports = GameSession::current().battlePorts()) return *ports;
    static UnwiredBattle unwired;
    return unwired;
}
