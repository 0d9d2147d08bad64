// The world map's frame while the player flings it from level 1 up to the
// top and starts again: one iteration is one frame of the loop (input, the
// fling, the re-centring of the background frames, their background loads
// coming back), headless; with argument 1 each frame is also drawn into the
// frame picture, as a window draws it. Reports the peak resident memory of
// the run (counter "peak_rss_mb", the run's own), the frame pictures held at the end and
// the whole climbs made.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRun.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

using namespace engine;

namespace {

// The peak resident memory since the last resetPeak(): the process's own
// peak counts every run before this one too (the drawn run came after the
// undrawn one and reported 186 MB).
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_MapFlingFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    resetPeak();
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_map").string();
    bench::freshHeadlessRun(dir, true);
    bench::startGameToTitle();
    auto& d = Director::instance();
    // Every level open, so each button shows its state and number.
    for (int l = 1; l <= gLevelList.size(); ++l) gLevelList[l].locked = false;
    UserData["FirstEnter"] = false;
    GlobalData["From"] = "GameScene";
    GlobalData["GameStatus"] = "GameQuit";
    d.replaceScene(WorldScene::createScene());
    for (int i = 0; i < 120; ++i) d.mainLoopStep();
    auto scene = gWorldSceneHandler.lock();
    auto map = Map::instance();
    if (!scene || !map) {
        state.SkipWithError("the map did not start");
        return;
    }
    auto& input = d.getEventDispatcher();
    using Phase = EventDispatcher::Phase;
    // A drag of 800 units down over 4 frames, then the fling runs out.
    const int kDragFrames = 4, kCycle = 60;
    int frame = 0, climbs = 0;
    for (auto _ : state) {
        const int t = frame % kCycle;
        if (t == 0) input.queueTouch(Phase::Began, {360, 1100});
        if (t > 0 && t <= kDragFrames) input.queueTouch(Phase::Moved, {360, 1100.f - 200.f * t});
        if (t == kDragFrames + 1) input.queueTouch(Phase::Ended, {360, 1100.f - 200.f * kDragFrames});
        d.mainLoopStep();
        if (draw) d.drawScene();
        ++frame;
        if (t == kCycle - 1 && map->getPositionY() <= scene->minMapY() + 1) {
            state.PauseTiming();
            ++climbs;
            map->setPosition(0, scene->maxMapY());
            map->preloadMap(0);
            state.ResumeTiming();
        }
    }
    state.counters["peak_rss_mb"] = peakRssMb();
    state.counters["frames_held"] = map->framesHeld();
    // Whole climbs from level 1 to the top.
    state.counters["climbs"] = climbs;
    d.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MapFlingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
