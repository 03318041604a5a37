/*
 * Plays the host's part on a desktop: command-line options set the language and the points each
 * offer pays. Showing the offer wall first raises the running total and then reports the payment
 * from a separate thread, so the total is atomic and the list of threads is guarded by a mutex.
 * The destructor waits for those threads.
 */
#include "platform/DesktopHostBridge.h"

#include "engine/base/Log.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
// The value of "--name value" or "--name=value" at argv[i]; advances i past a separate value.
std::optional<std::string> optionValue(std::string_view name, int argc, const char* const* argv, int& i) {
    std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) {
            ENGINE_LOGW("%s needs a value", argv[i]);
            return std::nullopt;
        }
        return std::string(argv[++i]);
    }
    // The '=' must follow the name directly: "--lang=en" yields "en", while "--language" has 'u'
    // in that place and is no match.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}
} // namespace

DesktopHostBridge::Options DesktopHostBridge::optionsFromArguments(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (auto lang = optionValue("--lang", argc, argv, i)) {
            options.language = *lang;
        } else if (auto points = optionValue("--offer-points", argc, argv, i)) {
            int value = 0;
            auto [end, ec] = std::from_chars(points->data(), points->data() + points->size(), value);
            // The whole text must be a number: "12x" stops at the x and is refused, which leaves
            // the earlier setting in place.
            if (ec != std::errc() || end != points->data() + points->size() || value < 0)
                ENGINE_LOGW("--offer-points wants a whole number of at least 0, not \"%s\"", points->c_str());
            else
                options.offerPoints = value;
        }
    }
    return options;
}

std::string DesktopHostBridge::languageFromLocale(const std::string& locale) {
    // Drops the encoding and modifier: "en_US.UTF-8" becomes "en_US" and then "en-US", while
    // "C.UTF-8" becomes "C" and gives no language.
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    if (code == "C" || code == "POSIX") return {};
    for (char& c : code)
        if (c == '_') c = '-';
    return code;
}

DesktopHostBridge::DesktopHostBridge(Options options) : m_options(std::move(options)) {}

DesktopHostBridge::~DesktopHostBridge() {
    std::lock_guard lock(m_mutex);
    // Each callback must finish before the bridge and its thread list go away.
    for (auto& thread : m_callbacks)
        thread.join();
}

void DesktopHostBridge::showOffer() {
    ENGINE_LOGI("host: offer wall shown");
    if (m_options.offerPoints <= 0) return;
    // The running total stays within int like the host's own counter.
    int total = m_points.load();
    // Room is tested before adding, so the sum cannot overflow: 20 below INT_MAX, an offer of 50
    // stops at INT_MAX. A failed exchange reloads total and the sum is worked out again.
    while (!m_points.compare_exchange_weak(
        total, total > INT_MAX - m_options.offerPoints ? INT_MAX : total + m_options.offerPoints)) {
    }
    std::lock_guard lock(m_mutex);
    // Started after the total was raised, so a payment handler that asks for the points finds
    // these included.
    m_callbacks.emplace_back([] { HostBridge::paymentSucceeded(1); });
}

void DesktopHostBridge::showADD() {
    ENGINE_LOGI("host: advertisement shown");
}

void DesktopHostBridge::loadADD() {
    ENGINE_LOGD("host: advertisement prepared");
}

int DesktopHostBridge::getPoint() {
    return m_points.load();
}

std::string DesktopHostBridge::getCurrentLanguage() {
    // The option is returned as typed; only the LANG value goes through the conversion, and an
    // unset LANG gives an empty code.
    if (m_options.language) return *m_options.language;
    const char* lang = std::getenv("LANG");
    return languageFromLocale(lang ? lang : "");
}
