/*
 * Checks the desktop host through its inputs: command-line arguments, the LANG variable and the
 * file that keeps the offer points total. The parsing cases stop at the options, the other tests
 * build bridges from options, and the delivery test installs one behind HostBridge so that MFUtils
 * reaches it. Offer grants end up in a main thread queue shared by the whole process, so both
 * tests that call showOffer run that queue themselves.
 */
#include "platform/host/DesktopHostBridge.h"
#include "game/FreshStore.h"
#include "shell/MFUtils.h"

#include "engine/runtime/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

TEST(DesktopHostBridge, ReadsItsSettingsFromTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        std::optional<std::string> language;
        int offerPoints;
    };
    // A value may follow its flag after an equals sign or as the next argument. A trailing --lang
    // has no value and leaves the language unset. An amount counts only if the whole text is a
    // number that is not negative, so 12x and -4 both give 0.
    const Case cases[] = {
        {{"game"}, std::nullopt, 0},
        {{"game", "--lang", "zh-TW", "--headless"}, "zh-TW", 0},
        {{"game", "--lang=en", "--offer-points=25"}, "en", 25},
        {{"game", "--offer-points", "30", "--lang"}, std::nullopt, 30},
        {{"game", "--offer-points", "lots"}, std::nullopt, 0},
        {{"game", "--offer-points=-4"}, std::nullopt, 0},
        {{"game", "--offer-points", "12x"}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        auto options =
            DesktopHostBridge::optionsFromArguments(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(options.language, c.language) << c.args.back();
        EXPECT_EQ(options.offerPoints, c.offerPoints) << c.args.back();
    }
}

TEST(DesktopHostBridge, TakesTheLanguageFromTheEnvironmentUnlessGivenOne) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The code ends at the dot and its underscore becomes a hyphen: en_GB.UTF-8@euro gives en-GB.
    // C and POSIX name no language and give an empty code.
    for (Case c : {Case{"zh_CN.UTF-8", "zh-CN"}, Case{"zh_TW", "zh-TW"}, Case{"en_GB.UTF-8@euro", "en-GB"},
                   Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""}}) {
        setenv("LANG", c.locale, 1);
        EXPECT_EQ(DesktopHostBridge(DesktopHostBridge::Options{}).getCurrentLanguage(), c.code) << c.locale;
    }
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(DesktopHostBridge({.language = "en", .offerPoints = 0, .pointsFile = {}}).getCurrentLanguage(),
              "en");
}

// The offer wall grants its points and calls back from its own thread; the diamonds arrive
// only when the main thread runs its queue.
TEST(DesktopHostBridge, OfferPointsArriveThroughTheMainThread) {
    FreshStore fresh;
    HostBridge::setInstance(std::make_unique<DesktopHostBridge>(
        DesktopHostBridge::Options{.language = {}, .offerPoints = 30, .pointsFile = {}}));
    MFUtils::showOffer();
    MFUtils::showOffer();
    auto& queue = engine::MainThreadQueue::instance();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits at most five seconds for both grants to be queued, without running them, so the
    // balance read below is still 0.
    while (queue.pending() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(queue.pending(), 2u);
    EXPECT_EQ(MFUtils::getZhuangshi(), 0);
    queue.runPending();
    EXPECT_EQ(MFUtils::getZhuangshi(), 60);
    EXPECT_EQ(MFUtils::getHasChangedPoint(), 60);
    HostBridge::setInstance(nullptr);
}

// The stand-in wall remembers its total like a real host: a second run's grants add to it.
TEST(DesktopHostBridge, OfferPointsTotalOutlivesTheRun) {
    FreshStore fresh;
    const std::string file = fresh.directory() + "/" + DesktopHostBridge::kPointsFileName;
    const DesktopHostBridge::Options options{.language = {}, .offerPoints = 25, .pointsFile = file};
    {
        DesktopHostBridge first(options);
        EXPECT_EQ(first.getPoint(), 0);
        first.showOffer();
        first.showOffer();
    }
    DesktopHostBridge second(options);
    EXPECT_EQ(second.getPoint(), 50);
    second.showOffer();
    // A third bridge reads 50 + 25 = 75 while the second is still alive, so the total has to be in
    // the file when showOffer returns, not when its bridge is destroyed.
    EXPECT_EQ(DesktopHostBridge(options).getPoint(), 75);

    for (const char* spoiled : {"lots", "-5", "12x", ""}) {
        // The temporary stream replaces the file's content and closes at the end of the statement,
        // before the next bridge reads it.
        std::ofstream(file) << spoiled;
        EXPECT_EQ(DesktopHostBridge(options).getPoint(), 0) << spoiled;
    }
    // Whatever showOffer left in the shared queue runs while this test's store still exists, not
    // during a later test.
    engine::MainThreadQueue::instance().runPending();
}

} // namespace
