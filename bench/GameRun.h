#pragma once
// Runs the built game (and its tools) from a benchmark: where they sit, a scratch folder, and
// the figures of the game's --stats file.
#include <json/reader.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace gamerun {

namespace fs = std::filesystem;

// The build folder: the benchmarks sit one folder below it, beside the game and its pack.
inline fs::path buildDir() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline fs::path executable() {
    return buildDir() / "tarrowind";
}

struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& tag)
        : dir(fs::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
};

// The JSON object of a --stats file; null when it is missing or broken.
inline Json::Value readStats(const fs::path& stats) {
    std::ifstream file(stats);
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    Json::Value value;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    if (!reader->parse(s.data(), s.data() + s.size(), &value, nullptr)) return Json::Value();
    return value;
}

} // namespace gamerun
