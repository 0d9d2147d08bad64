// The level bot's cost: one whole play of a level through the level scene,
// headless, from its start to its recorded win, for levels from along the
// map (seed 1, as CI replays them). The frames and shots of each play are
// counters; the whole map costs about 615 times the mean.
#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "LevelBot.h"

namespace {

bool prepared = false;

void BM_PlayLevel(benchmark::State& state) {
    if (!prepared) {
        bench::freshHeadlessRun((std::filesystem::temp_directory_path() / "bench-levelbot").string());
        bench::startGameToTitle();
        levelbot::prepareGame();
        prepared = true;
    }
    const int level = static_cast<int>(state.range(0));
    levelbot::Result r;
    for (auto _ : state) {
        r = levelbot::play(level, 1);
        if (!r.won) state.SkipWithError(("level " + std::to_string(level) + " not won: " + r.end).c_str());
    }
    state.counters["frames"] = static_cast<double>(r.frames);
    state.counters["shots"] = r.fired;
}

BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(150)->Arg(300)->Arg(450)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
