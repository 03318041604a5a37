/*
 * Takes over the log sink while it lives, so a test can check what was warned about.
 */
#pragma once
// Collects warning and error lines for the life of the object.
#include "engine/base/Log.h"

#include <string>
#include <string_view>
#include <vector>

struct LogCapture {
    std::vector<std::string> warnings;
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    // Clears the sink instead of restoring an earlier one, so two captures must not overlap.
    ~LogCapture() { engine::setLogSink({}); }
    // The sink holds this object's address; a copy would collect nothing, yet its destructor would
    // clear the sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool mentions(std::string_view word) const {
        for (const auto& line : warnings)
            if (line.find(word) != std::string::npos) return true;
        return false;
    }
};
