#include "platform/HostBridge.h"

#include "data/XYLanguageConfList.h"
#include "platform/DesktopHostBridge.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"

namespace {
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}

// The language text's code is the bridge's in use at the time it is first asked.
class BridgeLanguage final : public XYLanguageConfList::LanguageSource {
  public:
    std::string languageCode() override { return MFUtils::getCurrentLanguage(); }
};
} // namespace

HostBridge& HostBridge::instance() {
    auto& bridge = installed();
    if (!bridge) bridge = std::make_unique<DesktopHostBridge>(DesktopHostBridge::Options{});
    return *bridge;
}

void HostBridge::setInstance(std::unique_ptr<HostBridge> bridge) {
    installed() = std::move(bridge);
    // The language text asks the host once, on its first use.
    static BridgeLanguage language;
    XYLanguageConfList::setLanguageSource(&language);
}

void HostBridge::paymentSucceeded(int kind) {
    ENGINE_LOGI("host reports a payment of kind %d", kind);
    // The host may call from its own thread; saved state is only touched on the main thread.
    engine::MainThreadQueue::instance().post([] { MFUtils::changePointToZhuangshi(); });
}
