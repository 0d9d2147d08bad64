// A long play in one run, headless, every frame drawn as a window draws
// it: from the loading to the title, then levels 1 to 12 each played to its
// win by the level bot, with the map shown between them (its frames
// flowing, the level just won behind it). The bot plays a level unseen
// (nothing of the level's screen is made), so after each win the level is
// also shown as a player sees it, drawn through its opening (the board
// scrolling in, the goal, the HUD with its skill bottles) and left, as a
// player leaving a level leaves it. Then levels 13 to 16 are entered and left
// so. Reports the resident memory on the map after each level (counters
// "map_after_N_MB"), its growth from the first level to the last
// ("growth_MB") and the run's peak ("peak_MB").
// Memory must not grow from level to level: what a level loads is dropped
// when it is left.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRun.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "GameScene/GameScene.h"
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

constexpr int kLevels = 12, kLeftLevels = 4;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator holds for the program's live objects, the large blocks
// it maps apart (pictures) included.
double heapInUseMb() {
    const auto m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Of the resident memory, the part not backed by files (the heap, pictures)
// and the part that is (the program and its libraries).
double residentField(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}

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

// Level `level` as a player sees it, drawn for `frames` from its start, then
// left for an empty scene.
void showLevel(int level, int frames) {
    auto& d = Director::instance();
    gCurrentLevel = level;
    GlobalData["GameStatus"] = Value();
    d.replaceScene(GameScene::createScene(GameScene::Seen::ByAPlayer));
    for (int i = 0; i < frames; ++i) {
        d.mainLoopStep();
        d.drawScene();
    }
    d.replaceScene(Scene::create());
    d.mainLoopStep();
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
        for (int level = 1; level <= kLevels + kLeftLevels; ++level) {
            if (level <= kLevels) {
                levelbot::Result r = levelbot::play(level, 1);
                if (!r.won) {
                    state.SkipWithError(("level " + std::to_string(level) + " not won: " + r.end).c_str());
                    break;
                }
            }
            showLevel(level, 600);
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
            std::printf("after level %2d: %.1f MB on the map (%.1f anonymous, %.1f of files; heap in use %.1f MB), "
                        "peak %.1f MB; %zu pictures, %zu frames cached, %.1f MB of drawing copies, %zu nodes\n",
                        level, mb, residentField("RssAnon:"), residentField("RssFile:"), heapInUseMb(), peakMb(),
                        TextureCache::instance().size(),
                        SpriteFrameCache::instance().size(),
                        dir.getDisplay() ? static_cast<double>(dir.getDisplay()->renderer().copiesHeld()) / (1 << 20) : 0.0,
                        scene ? nodesUnder(*scene) : 0);
            std::fflush(stdout);
            if (level == kLevels + kLeftLevels) state.counters["growth_MB"] = mb - first;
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
