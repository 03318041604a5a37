#pragma once
// A simulated host for the desktop game: the language comes from the command line or the
// environment, the offer wall can grant points and then reports the payment from its own
// thread as a device host would, and advertisements only leave a log line.
#include "platform/HostBridge.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class DesktopHostBridge : public HostBridge {
  public:
    struct Options {
        // Unset: taken from the environment (LANG).
        std::optional<std::string> language;
        // Points granted each time the offer wall is shown.
        int offerPoints = 0;
        // Where the wall keeps its running total between runs, as a real host remembers its
        // own; empty keeps it for this run only.
        std::string pointsFile;
    };
    // The points file's name beside the saved store.
    static constexpr const char* kPointsFileName = "offer-points";
    // Reads "--lang CODE" and "--offer-points N" (also "--lang=CODE", "--offer-points=N");
    // other arguments are left for the caller.
    static Options optionsFromArguments(int argc, const char* const* argv);
    // "zh_CN.UTF-8" -> "zh-CN"; "C" and "POSIX" say nothing, so they give "".
    static std::string languageFromLocale(const std::string& locale);

    explicit DesktopHostBridge(Options options);
    // Waits for the call backs still on their way.
    ~DesktopHostBridge() override;

    // Blocks until every payment call back has reached the main thread's queue, so that a
    // seeded run sees it on the same frame every time.
    void waitForCallbacks();

    void showOffer() override;
    void showADD() override;
    void loadADD() override;
    int getPoint() override;
    std::string getCurrentLanguage() override;

  private:
    void savePoints(int total);

    Options m_options;
    std::atomic<int> m_points{0};
    std::mutex m_mutex;
    std::vector<std::thread> m_callbacks;
};
