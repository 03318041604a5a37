#pragma once
// Helpers shared by the render, backend and cache tests.
#include "engine/base/Log.h"

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace engine::test {

// Collects warnings while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) lines.emplace_back(text);
        });
    }
    ~LogCapture() { setLogSink({}); }
    size_t countContaining(const std::string& part) const {
        size_t n = 0;
        for (const auto& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
};

// A fresh folder under the system temp dir, removed at the end.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag)
        : path(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

} // namespace engine::test
