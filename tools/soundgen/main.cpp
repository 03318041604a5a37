// Writes every sound of the game as MP3 under <out>/music/. The folder is built beside
// the old one and swapped in whole, so a reader never sees half a set.
#include "Sounds.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace soundgen;

namespace {
constexpr int kMusicKbps = 96;
constexpr int kEffectKbps = 80;

// Renders and encodes the whole set in parallel; a failed sound is reported and the rest still
// run, so one pass names each failure.
bool writeAll(const fs::path& dir) {
    const auto& sounds = allSounds();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // The atomic post-increment hands each index to exactly one thread. With 3 sounds the
        // workers draw 0, 1 and 2, and any draw of 3 or more ends that worker.
        for (size_t i; (i = next++) < sounds.size();) {
            const SoundRecipe& sound = sounds[i];
            std::string mp3 = encodeMp3(sound.render(), sound.isMusic ? kMusicKbps : kEffectKbps);
            fs::path file = dir / sound.file;
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            std::ofstream out(file, std::ios::binary);
            out.write(mp3.data(), std::streamsize(mp3.size()));
            if (mp3.empty() || !out) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
                ok = false;
            }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 here; 16
    // cores give 8 threads.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& sound : allSounds())
            std::printf("%s\n", sound.file.c_str());
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: soundgen --out <dir> | --list\n");
        return 2;
    }
    fs::path out = argv[2];
    // Staging sits inside the output folder so the later renames normally stay on one filesystem;
    // the process id keeps simultaneous runs apart.
    fs::path staging = out / (".music-" + std::to_string(::getpid()));
    fs::path old = out / (".music-old-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(staging, ec);
    if (!writeAll(staging)) {
        fs::remove_all(staging, ec);
        return 1;
    }
    fs::path target = out / "music";
    // A directory can't be renamed over a non-empty one, so the previous set moves aside first. On
    // a first run there is nothing to move.
    if (fs::exists(target)) fs::rename(target, old, ec);
    // Relies on the recipes' file paths starting with "music/", since only that subfolder of
    // staging is published.
    fs::rename(staging / "music", target, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot put %s in place: %s\n", target.c_str(), ec.message().c_str());
        return 1;
    }
    fs::remove_all(staging, ec);
    fs::remove_all(old, ec);
    return 0;
}
