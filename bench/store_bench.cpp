// Cost of saving: one committed write each (what every game setter does) and many
// writes batched in one transaction. Timed by the wall clock: a commit waits on the disk,
// not the CPU, so items_per_second is committed writes per wall second and Time a batch's cost.
#include "engine/services/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct BenchStore {
    fs::path dir = fs::temp_directory_path() / ("store-bench-" + std::to_string(::getpid()));
    engine::KeyValueStore store;
    BenchStore() {
        fs::create_directories(dir);
        store.open((dir / "save.db").string());
    }
    ~BenchStore() {
        store.close();
        fs::remove_all(dir);
    }
};

void committedWrite(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state) {
        bench.store.setInt("mission_copy_star_" + std::to_string(i % 200), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(committedWrite)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void batchedWrites(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        const bool saved = bench.store.transaction([&] {
            for (int i = 0; i < 1000; ++i)
                bench.store.setInt("mission_copy_star_" + std::to_string(i % 200), i);
        });
        benchmark::DoNotOptimize(saved);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(batchedWrites)->Iterations(10)->UseRealTime()->Unit(benchmark::kMicrosecond);

void read(benchmark::State& state) {
    BenchStore bench;
    bench.store.setInt("user_zhuanshi", 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.getInt("user_zhuanshi"));
}
BENCHMARK(read)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
