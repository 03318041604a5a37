// Cold start of the game as a player meets it, pack pre-built: the executable is started fresh
// for each run, headless, and stopped after its first frame. Reported: the median of 20 runs of
// the time from the start of the program to the end of its first frame (first_frame_ms, from the
// game's --stats), and the wall time of the whole run as seen from outside (loading, first
// frame, shut-down). Once for the loading screen, once for a battle (--gate 101).
#include <benchmark/benchmark.h>
#include <json/reader.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The game sits one folder up from the benchmarks, beside its pack.
fs::path executable() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarrowind";
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

double firstFrameMs(const fs::path& stats) {
    std::ifstream file(stats);
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    Json::Value value;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    if (!reader->parse(s.data(), s.data() + s.size(), &value, nullptr)) return -1;
    return value["first_frame_ms"].asDouble();
}

void coldStart(benchmark::State& state, const std::string& args) {
    if (!fs::exists(executable())) {
        state.SkipWithError("no tarrowind beside the benchmarks");
        return;
    }
    Scratch scratch;
    const fs::path stats = scratch.dir / "stats.json";
    // An installed game: the save exists from an earlier run.
    const std::string command = executable().string() + " --headless --frames 1 --seed 1 --save " +
                                (scratch.dir / "save").string() + " " + args + " --stats " + stats.string() +
                                " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    double firstFrame = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (status != 0) {
            state.SkipWithError("the game failed");
            return;
        }
        firstFrame = firstFrameMs(stats);
    }
    state.counters["first_frame_ms"] = firstFrame;
}

void BM_ColdStartLoadingScreen(benchmark::State& state) {
    coldStart(state, "");
}
void BM_ColdStartBattle(benchmark::State& state) {
    coldStart(state, "--gate 101");
}
BENCHMARK(BM_ColdStartLoadingScreen)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartBattle)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
