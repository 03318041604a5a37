/*
 * Plays the part of a phone's host on the desktop: options come from the command line, and the
 * point total is loaded at construction and grows when the offer wall is shown. A grant raises the
 * atomic total, saves it, then starts a thread that reports the payment through HostPayment. The
 * mutex covers the file write and the thread list, while the total is read without it. The threads
 * are joined in waitForCallbacks, which the destructor calls too.
 */
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/HostPayment.h"

#include "engine/base/Log.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        // Moves the caller's index onto the value so that its loop does not read the value as an
        // option: for "--lang zh-CN" at index 1, i becomes 2 and the loop goes on at 3.
        return std::string(argv[++i]);
    }
    // The '=' must follow the name directly, so "--language=x" is not taken for "--lang".
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}
} // namespace

DesktopHostBridge::Options DesktopHostBridge::optionsFromArguments(int argc, const char* const* argv) {
    // A repeated option replaces the earlier one, and a rejected number leaves offerPoints as it
    // was.
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (auto lang = optionValue("--lang", argc, argv, i)) {
            options.language = *lang;
        } else if (auto points = optionValue("--offer-points", argc, argv, i)) {
            int value = 0;
            auto [end, ec] = std::from_chars(points->data(), points->data() + points->size(), value);
            // from_chars stops at the first character it cannot use, so the end check is what
            // rejects "12x"; a number too large for int is reported through ec.
            if (ec != std::errc() || end != points->data() + points->size() || value < 0)
                ENGINE_LOGW("--offer-points wants a whole number of at least 0, not \"%s\"", points->c_str());
            else
                options.offerPoints = value;
        }
    }
    return options;
}

std::string DesktopHostBridge::languageFromLocale(const std::string& locale) {
    // With neither mark present, find_first_of gives npos and the whole text is kept. "de_DE@euro"
    // becomes "de_DE" here and "de-DE" below.
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    if (code == "C" || code == "POSIX") return {};
    for (char& c : code)
        if (c == '_') c = '-';
    return code;
}

namespace {
// The total the wall granted in earlier runs; a file that is not one whole number counts 0.
int loadPoints(const std::string& file) {
    if (file.empty()) return 0;
    std::ifstream in(file);
    // A file that does not exist yet counts as 0 without a warning.
    if (!in) return 0;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // savePoints ends the number with a newline, which from_chars would leave unread and so fail
    // the whole-text check below.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        ENGINE_LOGW("host: offer points file %s holds no point total; starting from 0", file.c_str());
        return 0;
    }
    return value;
}
} // namespace

// m_options is declared before m_points, so it is already filled when loadPoints takes the file
// name from it; swapping the two members would break this.
DesktopHostBridge::DesktopHostBridge(Options options)
    : m_options(std::move(options)), m_points(loadPoints(m_options.pointsFile)) {}

// Written beside and renamed over, so a kill leaves the old total or the new one.
void DesktopHostBridge::savePoints(int total) {
    if (m_options.pointsFile.empty()) return;
    const std::string temporary = m_options.pointsFile + ".new";
    std::error_code ec;
    // With ec passed, a failure here does not throw; a directory that is still missing shows up as
    // a failed write below.
    std::filesystem::create_directories(std::filesystem::path(m_options.pointsFile).parent_path(), ec);
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << total << "\n";
        // Flushed before the check, since a write error may only show once the buffered text goes
        // out.
        out.flush();
        if (!out) {
            ENGINE_LOGW("host: cannot write the offer points to %s", temporary.c_str());
            return;
        }
    }
    std::filesystem::rename(temporary, m_options.pointsFile, ec);
    if (ec)
        ENGINE_LOGW("host: cannot keep the offer points in %s: %s", m_options.pointsFile.c_str(),
                    ec.message().c_str());
}

DesktopHostBridge::~DesktopHostBridge() {
    waitForCallbacks();
}

void DesktopHostBridge::waitForCallbacks() {
    // The lock is held through the joins. The threads run HostPayment::succeeded, which does not
    // take this mutex; a callback that did would deadlock here.
    std::lock_guard lock(m_mutex);
    for (auto& thread : m_callbacks)
        thread.join();
    m_callbacks.clear();
}

void DesktopHostBridge::showOffer() {
    ENGINE_LOGI("host: offer wall shown");
    // Without a grant there is no payment to report, so no thread is started.
    if (m_options.offerPoints <= 0) return;
    // The running total stays within int like the host's own counter.
    int total = m_points.load();
    int next = 0;
    do {
        // Comparing with INT_MAX minus the grant avoids overflowing the sum: with a grant of 100,
        // a total of 2147483600 becomes 2147483647. When the exchange fails, it reloads total and
        // next is worked out again.
        next = total > INT_MAX - m_options.offerPoints ? INT_MAX : total + m_options.offerPoints;
    } while (!m_points.compare_exchange_weak(total, next));
    std::lock_guard lock(m_mutex);
    savePoints(next);
    m_callbacks.emplace_back([] { HostPayment::succeeded(1); });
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
    // An empty text given as "--lang=" still counts as set, so it is returned without looking at
    // LANG.
    if (m_options.language) return *m_options.language;
    const char* lang = std::getenv("LANG");
    return languageFromLocale(lang ? lang : "");
}
