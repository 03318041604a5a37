#include "platform/host/HostPayment.h"

#include "state/SavedState.h"

#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"

void HostPayment::succeeded(int kind) {
    ENGINE_LOGI("host reports a payment of kind %d", kind);
    // The host may call from its own thread; saved state is only touched on the main thread.
    engine::MainThreadQueue::instance().post([] { saved::changePointToZhuangshi(); });
}
