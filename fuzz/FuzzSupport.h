#pragma once
// What the fuzz targets share: a quiet log, a scratch resource root of their own, and a way
// to put the input there under the name a reader looks for.
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// A folder for this process, made once and removed at exit.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("tarrowind-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "w640");
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return d;
    }();
    return dir;
}

// Log lines are the readers' normal answer to bad input; millions of them say nothing.
inline void quiet() {
    static const bool once = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

// The scratch folder as the resource root, with the game's search path.
inline void useScratchPack() {
    quiet();
    engine::FileUtils::instance().setResourceRoot(scratch().string());
    engine::FileUtils::instance().setSearchPaths({"w640"});
}

inline void writeResource(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = scratch() / "w640" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
