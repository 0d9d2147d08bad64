// The whole loading sequence, headless: from the loading screen to the
// title, with every cache emptied first, as at a real start. Reports the
// frames it took (counter "frames") beside the processor time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchRun.h"

using namespace engine;

namespace {

void BM_LoadingSequence(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_loading").string();
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::freshHeadlessRun(dir, true);
        state.ResumeTiming();
        int n = bench::startGameToTitle();
        frames = n;
    }
    state.counters["frames"] = frames;
    Director::instance().reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadingSequence)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
