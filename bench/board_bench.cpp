// Speed of the board model alone: a whole move with its cascade, the move search and the
// per-frame check of a quiet board.
#include "battle/model/BoardFile.h"
#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <benchmark/benchmark.h>

using namespace battle;

namespace {

void settle(BoardModel& model) {
    auto& clock = engine::Clock::instance();
    for (int steps = 0; steps < 5000; ++steps) {
        model.step();
        model.clearEvents();
        if (model.isResting()) return;
        double next = model.nextChange();
        if (next > clock.monotonic()) clock.advance(next - clock.monotonic());
    }
}

void waitUntilIdle(BoardModel& model) {
    auto& clock = engine::Clock::instance();
    while (!model.isIdle()) {
        clock.advance(0.05);
        model.step();
    }
    model.clearEvents();
}

bool playHintedMove(BoardModel& model) {
    int cell = model.getGuideIndex();
    if (cell < 0) return false;
    if (model.tileAt(cell).kind == kKindBomb || model.tileAt(cell).kind == kKindSkill) {
        model.tapCell(cell);
        return true;
    }
    for (int partner : {cell + 1, cell - 1, cell + 7, cell - 7}) {
        if (partner < 0 || partner >= kCellCount) continue;
        if (rowOf(partner) != rowOf(cell) && colOf(partner) != colOf(cell)) continue;
        if (!model.tempSwapIndex(cell, partner)) continue;
        model.tapCell(cell);
        model.tapCell(partner);
        return true;
    }
    return false;
}

BoardModel quietBoard(const char* text) {
    BoardFileError error;
    auto file = parseBoardFile(text, error);
    BoardModel model(file->layout);
    model.placeTiles(file->tiles, file->power);
    return model;
}

const char* kWithMove = "5 5 2 5 3 2 3\n3 4 5 2 3 4 5\n2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n"
                        "2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n2 3 4 5 2 3 4\n";
const char* kWithoutMove = "2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n4 5 2 3 4 5 2\n5 2 3 4 5 2 3\n"
                           "2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n4 5 2 3 4 5 2\n";

} // namespace

// One player move from the tap to the settled board, cascades included (the wait for the
// board to become touchable again is outside the timing).
static void BM_MoveWithCascade(benchmark::State& state) {
    engine::Clock::instance().useVirtual(0);
    engine::Random::instance().fixSeed(42);
    BoardModel model{BoardLayout{}};
    model.start();
    settle(model);
    for (auto _ : state) {
        state.PauseTiming();
        waitUntilIdle(model);
        state.ResumeTiming();
        if (!playHintedMove(model)) model.refalsh();
        settle(model);
    }
}
BENCHMARK(BM_MoveWithCascade);

static void BM_GuideIndex(benchmark::State& state) {
    engine::Clock::instance().useVirtual(0);
    BoardModel model = quietBoard(state.range(0) ? kWithMove : kWithoutMove);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.getGuideIndex());
}
BENCHMARK(BM_GuideIndex)->Arg(1)->Arg(0)->ArgName("hasMove");

// The check every quiet frame runs: move search, chain scan and an empty removal pass.
static void BM_SettledCheck(benchmark::State& state) {
    engine::Clock::instance().useVirtual(0);
    BoardModel model = quietBoard(kWithMove);
    for (auto _ : state) {
        model.step();
        model.clearEvents();
    }
}
BENCHMARK(BM_SettledCheck);

BENCHMARK_MAIN();
