// Plays a second per core for each of the balancing tool's bots at a person's pace, on a gate
// with a goal and ice; the frame-by-frame run is the plain loop the clock jumps are measured
// against.
#include "GatePlay.h"

#include "data/MFGateConf.h"

#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

namespace {

struct BenchGate : MFGateConf {
    BenchGate() {
        m_ID = 950;
        m_change = 5;
        m_getIndex = {2};
        m_getNum = {12};
        for (int cell : {23, 24, 25})
            m_fillB[cell] = 1;
    }
};

const battle::FightSetup kFighters{.hero = {.id = 1000, .attack = 80, .life = 900, .attackType = 1},
                                   .boss = {.id = 1011, .attack = 20, .life = 16000, .attackType = 2},
                                   .skill2AttackTimes = 10};

void play(benchmark::State& state, const char* bot, double pace, bool jumps) {
    engine::setLogLevel(engine::LogLevel::Warning); // the board notes every special it cannot place
    const BenchGate gate;
    sim::PlaySettings settings;
    settings.bot = bot;
    settings.pace = pace;
    settings.jumps = jumps;
    uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(sim::playGate(gate, kFighters, settings, seed++).won);
    state.counters["plays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FirstHintInstant(benchmark::State& s) {
    play(s, "first-hint", 0, true);
}
void BM_FirstHint(benchmark::State& s) {
    play(s, "first-hint", 1.5, true);
}
void BM_FirstHintFrameByFrame(benchmark::State& s) {
    play(s, "first-hint", 1.5, false);
}
void BM_Greedy(benchmark::State& s) {
    play(s, "greedy", 1.5, true);
}
void BM_GoalAware(benchmark::State& s) {
    play(s, "goal-aware", 1.5, true);
}
void BM_GoalAwareFrameByFrame(benchmark::State& s) {
    play(s, "goal-aware", 1.5, false);
}
void BM_Lookahead(benchmark::State& s) {
    play(s, "lookahead", 1.5, true);
}

} // namespace

BENCHMARK(BM_FirstHintInstant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstHint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstHintFrameByFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Greedy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalAware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoalAwareFrameByFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookahead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
