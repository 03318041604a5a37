#pragma once
// Levelled diagnostic log: stderr on the desktop, the system log on a device.
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style; the message is diagnostic only. Any thread.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define ENGINE_LOGD(...) ::engine::log(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOGI(...) ::engine::log(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOGW(...) ::engine::log(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOGE(...) ::engine::log(::engine::LogLevel::Error, __VA_ARGS__)

void setLogLevel(LogLevel minimum);
// Tests capture log lines with a sink; an empty function restores the default output.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

} // namespace engine
