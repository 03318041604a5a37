/*
 * Hands out the screen ports of the current session, or a stand-by set that logs and returns null
 * when none are wired. Callers can therefore use the result without a test, but must still expect
 * a null box.
 */
#include "core/ScreenPorts.h"

#include "core/GameSession.h"

#include "engine/base/Log.h"

namespace {

// A game that was not wired opens nothing, and says so.
class UnwiredScreens final : public ScreenPorts {
  public:
    engine::Node* settingsBox() override { return missing("settings box"); }
    engine::Node* shop(ShopKind kind) override {
        ENGINE_LOGE("no screen ports wired: no shop %d", static_cast<int>(kind));
        return nullptr;
    }
    engine::Node* heroInfo() override { return missing("hero info box"); }
    engine::Node* recruit() override { return missing("recruit box"); }
    engine::Node* adventureSea() override { return missing("adventure sea"); }
    engine::Node* gateGoals(const MFGateConf*) override { return missing("goals box"); }
    engine::Node* battle(const MFGateConf*) override { return missing("battle"); }
    // Nothing is marked as claimed here either, so the award stays open.
    engine::Node* rewardReveal(int, int, int awardId) override {
        ENGINE_LOGE("no screen ports wired: award %d is not paid", awardId);
        return nullptr;
    }
    engine::Node* mainScreen(bool) override { return missing("main screen"); }
    engine::Node* panelGuide(GuideKind kind) override {
        ENGINE_LOGE("no screen ports wired: no guide %d", static_cast<int>(kind));
        return nullptr;
    }
    // Dropped without a log line; there is no box to return.
    void toast(std::string_view, int) override {}

  private:
    static engine::Node* missing(const char* what) {
        ENGINE_LOGE("no screen ports wired: no %s", what);
        return nullptr;
    }
};

} // namespace

ScreenPorts& screenPorts() {
    // Looked up on every call, so wiring or unwiring takes effect at the next one. A reference
    // kept across unwire() would bypass that.
    if (ScreenPorts* ports = GameSession::current().screenPorts()) return *ports;
    static UnwiredScreens unwired;
    return unwired;
}
