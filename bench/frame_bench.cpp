// What a frame of play costs, from the game's own --stats: a live battle whose moves the bot
// plays (the simulator's replay of gate 110, seed 1: the guide closed, 26 moves to the win),
// and the main map reached through the loading screen's start button. Reported per run: main-
// thread CPU per frame (p50 as the time, p99 as a counter), draw calls, overdraw in screens and
// texture memory. A small window of the design's aspect keeps the rasteriser out of the way.
#include "GameRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = gamerun::fs;

constexpr const char* kWindow = "64x96"; // 640 × 960 design units, as the replay's taps are

// Runs the game headless with `args` and reports its --stats figures.
void playAndReport(benchmark::State& state, const gamerun::Scratch& scratch, const std::string& args) {
    const fs::path stats = scratch.dir / "stats.json";
    for (auto _ : state) {
        fs::remove_all(scratch.dir / "save");
        const std::string command = gamerun::executable().string() + " --headless --seed 1 --window " +
                                    kWindow + " --save " + (scratch.dir / "save").string() + " " + args +
                                    " --stats " + stats.string() + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game failed");
            return;
        }
        const Json::Value s = gamerun::readStats(stats);
        if (!s.isObject()) {
            state.SkipWithError("no stats written");
            return;
        }
        state.SetIterationTime(s["cpu_ms_p50"].asDouble() / 1000);
        for (const char* key : {"frames", "cpu_ms_p99", "draw_calls_p50", "draw_calls_max", "overdraw_p50",
                                "overdraw_max", "texture_mb"})
            state.counters[key] = s[key].asDouble();
    }
}

void BM_LiveBattle(benchmark::State& state) {
    const fs::path sim = gamerun::buildDir() / "tools" / "sim" / "sim";
    if (!fs::exists(gamerun::executable()) || !fs::exists(sim)) {
        state.SkipWithError("no tarrowind or sim in the build");
        return;
    }
    gamerun::Scratch scratch("frame-bench-battle");
    const fs::path play = scratch.dir / "play.txt";
    const std::string replay = sim.string() + " --res " + (gamerun::buildDir() / "res").string() +
                               " --replay 110:1 > " + play.string() + " 2> /dev/null";
    if (std::system(replay.c_str()) != 0) {
        state.SkipWithError("the simulator wrote no play");
        return;
    }
    // Up to the win (frame 5097), before the result box.
    playAndReport(state, scratch, "--gate 110 --frames 5000 --input " + play.string());
}

void BM_MainMap(benchmark::State& state) {
    if (!fs::exists(gamerun::executable())) {
        state.SkipWithError("no tarrowind beside the benchmarks");
        return;
    }
    gamerun::Scratch scratch("frame-bench-map");
    const fs::path start = scratch.dir / "start.txt";
    std::ofstream(start) << "240 down 0 320 108\n242 up 0 320 108\n";
    // The loading screen's 240 frames, then 1,200 of the map: the medians are the map's.
    playAndReport(state, scratch, "--frames 1440 --input " + start.string());
}

BENCHMARK(BM_LiveBattle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
