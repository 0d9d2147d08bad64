// One frame of a level with a full board (24 rows, the lowest twelve on
// screen) while a shot flies and the long guide line's dots flow: the
// level's update (physics step, score ticker, flight, dots, bottles) and
// the frame's actions and timers, headless. One iteration is one frame of
// the loop; the shot is put back on its way before it would land.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "BenchRun.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "engine/core/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Files.h"

using namespace engine;

namespace {

constexpr int kLevel = 9500;
// Frames of one flight: short enough that the shot never reaches its cell.
constexpr int kFlightFrames = 8;

std::string writeFullBoard(const std::string& dir) {
    std::vector<long long> map;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) map.push_back(1 + (r * 3 + c) % 5);
    nlohmann::json level = {{"BallNum", 99},         {"ColorNum", 5},       {"Skill", {1, 1, 1, 1}},
                            {"SkillChargeNum", {9, 9, 9, 9}}, {"BubbleMap", map}, {"BubbleOrder", {0}},
                            {"GameMode", "Pet"},     {"GoalNum", 3},        {"Star1Score", 1000},
                            {"Star2Score", 2000},    {"Star3Score", 3000}};
    std::filesystem::create_directories(dir + "/res/Levels");
    std::ofstream(dir + "/res/Levels/Level_" + std::to_string(kLevel) + ".json") << level.dump();
    return dir + "/";
}

// Starts the game headless, enters the full board and lays the long aim up
// to the left with a shot on its path. False when the level did not start.
bool startFlyingShot(const std::string& dir) {
    bench::freshHeadlessRun(dir);
    bench::startGameToTitle();
    auto& d = Director::instance();
    files::addSearchPath(writeFullBoard(dir));
    gCurrentLevel = kLevel;
    d.replaceScene(GameScene::createScene());
    auto& g = GameLogic;
    for (int i = 0; i < 600 && (g.initMoving || g.teaching || !g.canShootBubble); ++i) d.mainLoopStep();
    if (!gGameSceneHandler.lock() || g.initMoving || !g.readyBubble) return false;
    g.guideLineUsed = true;
    g.updateGuideLinePoints();
    g.simGuideLine(g.readyBubblePos + Vec2{-260, 300});
    g.shootingBubble = g.readyBubble;
    g.readyBubble.reset();
    return true;
}

// The shot back at the launcher, on its way again.
void relaunch() {
    auto& g = GameLogic;
    g.shootingBubble->setPosition(g.readyBubblePos);
    g.shootBubbleBrokenCount = 0;
    g.bubbleShot = true;
}

void finish(const std::string& dir) {
    Director::instance().reset();
    GameLogic = GameLogicObject();
    std::filesystem::remove_all(dir);
}

void BM_BoardFrameWithShotAndDots(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_board").string();
    if (!startFlyingShot(dir)) {
        state.SkipWithError("the level did not start");
        return;
    }
    int frames = 0, flying = 0;
    for (auto _ : state) {
        // Back on its way before it would land.
        if (frames++ % kFlightFrames == 0) {
            state.PauseTiming();
            relaunch();
            state.ResumeTiming();
        }
        Director::instance().mainLoopStep();
        flying += GameLogic.bubbleShot;
    }
    state.counters["in_flight"] = benchmark::Counter(flying, benchmark::Counter::kAvgIterations);
    const auto& dots = GameLogic.pointQueue->dots;
    state.counters["dots"] =
        static_cast<double>(std::count_if(dots.begin(), dots.end(), [](const GuideDotPtr& p) { return p->used; }));
    finish(dir);
}
BENCHMARK(BM_BoardFrameWithShotAndDots)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The level rules' own part of that frame (updateGameLogic) alone.
void BM_BoardUpdateGameLogic(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_board_rules").string();
    if (!startFlyingShot(dir)) {
        state.SkipWithError("the level did not start");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % kFlightFrames == 0) relaunch();
        GameLogic.updateGameLogic();
    }
    finish(dir);
}
BENCHMARK(BM_BoardUpdateGameLogic)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
