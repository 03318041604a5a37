/*
 * Formats a message and hands it to the sink if one is set, or else to stderr or the Android log.
 * One mutex guards the sink, the minimum level and the output, so lines from several threads do
 * not mix. A sink runs with that mutex held and must not log or change the log settings itself.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {
std::mutex g_mutex;
LogLevel g_minimum = LogLevel::Info;
LogSink g_sink;

#ifndef __ANDROID__
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
#endif
} // namespace

void setLogLevel(LogLevel minimum) {
    std::lock_guard lock(g_mutex);
    g_minimum = minimum;
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void log(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf uses up its va_list, so the measuring pass gets a copy.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    std::lock_guard lock(g_mutex);
    // A sink gets messages of every level, whatever the minimum.
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    if (level < g_minimum) return;
#ifdef __ANDROID__
    // Indexed by LogLevel, so the order must match the enum.
    static const int prio[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
    __android_log_write(prio[static_cast<int>(level)], "tarrowind", text.c_str());
#else
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
#endif
}

} // namespace engine
