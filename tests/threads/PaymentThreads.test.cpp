// Payments reported from host threads while frames run: every point becomes a diamond once,
// none is lost, and nothing races (this is the suite the thread sanitizer build runs).
#include "game/FreshStore.h"
#include "platform/HostBridge.h"
#include "platform/host/HostPayment.h"
#include "shell/MFUtils.h"

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

extern "C" JNIEXPORT void JNICALL Java_com_obel_quillmarsh_Tarrowind_paysucces(JNIEnv*, jclass, jint kind);

namespace {

// A host whose offer wall grants points on its own threads, then reports each payment.
class GrantingHost : public HostBridge {
  public:
    std::atomic<int> points{0};
    void showOffer() override {}
    void showADD() override {}
    void loadADD() override {}
    int getPoint() override { return points.load(); }
    std::string getCurrentLanguage() override { return "en"; }
};

TEST(PaymentThreads, EveryPointReportedFromHostThreadsBecomesADiamondOnce) {
    FreshStore store;
    auto owned = std::make_unique<GrantingHost>();
    GrantingHost* host = owned.get();
    HostBridge::setInstance(std::move(owned));
    engine::Director& director = engine::Director::instance();
    director.configure({.frameWidth = 640, .frameHeight = 960});
    engine::Clock::instance().useVirtual(1'700'000'000);
    director.runWithScene(engine::Scene::create());

    constexpr int kThreads = 6, kPayments = 200, kPoints = 7;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPayments; ++i) {
                host->points.fetch_add(kPoints);
                if (t % 2)
                    Java_com_obel_quillmarsh_Tarrowind_paysucces(nullptr, nullptr, 1);
                else
                    HostPayment::succeeded(1);
            }
            running.fetch_sub(1);
        });
    // Frames go on all the while; the queued conversions run at their starts.
    int frames = 0;
    while (running.load() > 0 || engine::MainThreadQueue::instance().pending() > 0) {
        engine::Clock::instance().advance(1.0 / 60);
        director.step(1.f / 60);
        ++frames;
    }
    for (auto& thread : threads)
        thread.join();
    director.step(1.f / 60);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(MFUtils::getZhuangshi(), kThreads * kPayments * kPoints);
    EXPECT_EQ(MFUtils::getHasChangedPoint(), kThreads * kPayments * kPoints);
    director.purge();
    HostBridge::setInstance(nullptr);
}

} // namespace
