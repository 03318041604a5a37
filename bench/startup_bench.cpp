// Cold start of the game as a player meets it, pack pre-built: the executable is started fresh
// for each run, headless, and stopped after its first frame. Reported: the median of 20 runs of
// the time from the start of the program to the end of its first frame (first_frame_ms, from the
// game's --stats), and the wall time of the whole run as seen from outside (loading, first
// frame, shut-down). Once for the loading screen, once for a battle (--gate 101).
#include "GameRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using gamerun::executable;

void coldStart(benchmark::State& state, const std::string& args) {
    if (!gamerun::fs::exists(executable())) {
        state.SkipWithError("no tarrowind beside the benchmarks");
        return;
    }
    gamerun::Scratch scratch("startup-bench");
    const auto stats = scratch.dir / "stats.json";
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
        firstFrame = gamerun::readStats(stats)["first_frame_ms"].asDouble();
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
