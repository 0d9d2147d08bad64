// A long play in one run, headless, every frame drawn as a window draws
// it: from the loading to the title, then levels 1 to 12 each played to its
// win by the level bot, with the map shown between them (its frames
// flowing, the level just won behind it). Reports the resident memory on
// the map after each level (counters "map_after_N_MB"), its growth from
// the first level to the last ("growth_MB") and the run's peak ("peak_MB").
// Memory must not grow from level to level: what a level loads is dropped
// when it is left.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BenchRun.h"
#include "Common/GlobalData.h"
#include "Common/UserData.h"
#include "LevelBot.h"
#include "WorldScene/WorldScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Display.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {

constexpr int kLevels = 12;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator holds for the program's live objects.
double heapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

size_t nodesUnder(const Node& n) {
    size_t count = 1;
    for (auto& c : n.getChildren()) count += nodesUnder(*c);
    return count;
}

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The map as a player comes back to it from a level, drawn for `frames`.
void showMap(int frames) {
    auto& d = Director::instance();
    UserData["FirstEnter"] = false;
    GlobalData["From"] = "GameScene";
    GlobalData["GameStatus"] = "GameQuit";
    d.replaceScene(WorldScene::createScene());
    for (int i = 0; i < frames; ++i) {
        d.mainLoopStep();
        d.drawScene();
    }
}

void BM_TwelveLevelsAndTheMap(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_longplay").string();
    for (auto _ : state) {
        bench::freshHeadlessRun(dir, true);
        bench::startGameToTitle();
        levelbot::prepareGame();
        levelbot::drawFrames(true);
        showMap(120);
        state.counters["map_before_MB"] = residentMb();
        double first = 0;
        for (int level = 1; level <= kLevels; ++level) {
            levelbot::Result r = levelbot::play(level, 1);
            if (!r.won) {
                state.SkipWithError(("level " + std::to_string(level) + " not won: " + r.end).c_str());
                break;
            }
            showMap(240);
            const double mb = residentMb();
            char name[32];
            if (level == 1) first = mb;
            std::snprintf(name, sizeof name, "heap_after_%02d_MB", level);
            state.counters[name] = heapInUseMb();
            std::snprintf(name, sizeof name, "map_after_%02d_MB", level);
            state.counters[name] = mb;
            auto& dir = Director::instance();
            auto scene = dir.getRunningScene();
            std::printf("after level %2d: %.1f MB on the map (heap in use %.1f MB), peak %.1f MB; %zu pictures, "
                        "%zu frames cached, %.1f MB of drawing copies, %zu nodes\n",
                        level, mb, heapInUseMb(), peakMb(), TextureCache::instance().size(),
                        SpriteFrameCache::instance().size(),
                        dir.getDisplay() ? static_cast<double>(dir.getDisplay()->renderer().copiesHeld()) / (1 << 20) : 0.0,
                        scene ? nodesUnder(*scene) : 0);
            std::fflush(stdout);
            if (level == kLevels) state.counters["growth_MB"] = mb - first;
        }
        levelbot::drawFrames(false);
    }
    state.counters["peak_MB"] = peakMb();
    Director::instance().reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TwelveLevelsAndTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
