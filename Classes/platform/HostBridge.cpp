#include "platform/HostBridge.h"

#include "core/GameSession.h"
#include "data/XYLanguageConfList.h"

#include "engine/base/Log.h"

namespace {
// Before a platform installs its bridge there is no host: no offers, no points, no language.
class NoHost final : public HostBridge {
  public:
    void showOffer() override { ENGINE_LOGI("no host installed: no offer wall"); }
    void showADD() override {}
    void loadADD() override {}
    int getPoint() override { return 0; }
    std::string getCurrentLanguage() override { return {}; }
};

// The session's bridge; a new session starts without one.
struct InstalledBridge {
    std::unique_ptr<HostBridge> bridge;
};
std::unique_ptr<HostBridge>& installed() {
    return GameSession::current().one<InstalledBridge>([] { return new InstalledBridge; })->bridge;
}

// The language text's code is the bridge's in use at the time it is first asked.
class BridgeLanguage final : public XYLanguageConfList::LanguageSource {
  public:
    std::string languageCode() override { return HostBridge::instance().getCurrentLanguage(); }
};
} // namespace

HostBridge& HostBridge::instance() {
    auto& bridge = installed();
    if (!bridge) bridge = std::make_unique<NoHost>();
    return *bridge;
}

void HostBridge::setInstance(std::unique_ptr<HostBridge> bridge) {
    installed() = std::move(bridge);
    // The language text asks the host once, on its first use.
    static BridgeLanguage language;
    XYLanguageConfList::setLanguageSource(&language);
}
