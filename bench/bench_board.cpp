// One frame of a level with a full board (24 rows, the lowest twelve on
// screen) while a shot flies and the long guide line's dots flow: the
// level's update (physics step, score ticker, flight, dots, bottles) and
// the frame's actions and timers, headless. One iteration is one frame of
// the loop; the shot is put back on its way before it would land.
//
// Then one shot resolved on a full board, from its landing to rest: a
// group of every bubble bursting, and a top row bursting under which the
// whole board falls into the buckets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <filesystem>
#include <functional>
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

// A level of 24 full rows whose cell (r, c) holds code(r, c), as level n.
std::string writeBoard(const std::string& dir, int n, const std::function<long long(int, int)>& code) {
    std::vector<long long> map;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) map.push_back(code(r, c));
    nlohmann::json level = {{"BallNum", 99},         {"ColorNum", 5},       {"Skill", {1, 1, 1, 1}},
                            {"SkillChargeNum", {9, 9, 9, 9}}, {"BubbleMap", map}, {"BubbleOrder", {0}},
                            {"GameMode", "Pet"},     {"GoalNum", 3},        {"Star1Score", 1000},
                            {"Star2Score", 2000},    {"Star3Score", 3000}};
    std::filesystem::create_directories(dir + "/res/Levels");
    std::ofstream(dir + "/res/Levels/Level_" + std::to_string(n) + ".json") << level.dump();
    return dir + "/";
}

std::string writeFullBoard(const std::string& dir) {
    return writeBoard(dir, kLevel, [](int r, int c) { return 1 + (r * 3 + c) % 5; });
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

// --- resolving a shot on a full board ------------------------------------------------

constexpr int kBurstLevel = 9501, kFallLevel = 9502;

// Enters the level and steps until it takes a shot; false when it did not.
bool enterUntilAimable(int n) {
    auto& d = Director::instance();
    auto& g = GameLogic;
    gCurrentLevel = n;
    d.replaceScene(GameScene::createScene());
    for (int i = 0; i < 1200 && (g.initMoving || g.teaching || !g.canShootBubble || g.statusShowGameGoal); ++i)
        d.mainLoopStep();
    return gGameSceneHandler.lock() && !g.initMoving && g.readyBubble;
}

// A shot of `colour` arriving in `cell`, as the flight hands it over.
void landShot(int colour, Cell cell) {
    auto& g = GameLogic;
    BubblePtr shot = g.readyBubble;
    shot->setColor(colour);
    g.readyBubble.reset();
    g.shootingBubble = shot;
    g.bubbleShot = false;
    g.canShootBubble = false;
    g.skillUsed = false;
    g.bubbleHitMoveCount = 0;
    g.prevGuideLinePointRow = cell.row;
    g.prevGuideLinePointCol = cell.col;
    g.attachShootBubble();
}

bool atRest() {
    const auto& g = GameLogic;
    return g.removeCount == 0 && g.bubbleHitMoveCount == 0 && g.droppingBubbleCount == 0 && !g.bubblesMoving &&
           !g.bubblesMovingUp && g.fallingBubbles.empty();
}

// One shot resolved from its landing to rest: the landing's own call, then
// every frame until the board is at rest, timed apart. The board is entered
// anew for each iteration, untimed.
void resolveShot(benchmark::State& state, int level, const std::function<long long(int, int)>& code, int colour,
                 Cell cell) {
    using Clock = std::chrono::steady_clock;
    std::string dir = (std::filesystem::temp_directory_path() / ("orbalon_bench_resolve_" + std::to_string(level))).string();
    bench::freshHeadlessRun(dir);
    bench::startGameToTitle();
    files::addSearchPath(writeBoard(dir, level, code));
    auto& d = Director::instance();
    double landing = 0, worstFrame = 0, frames = 0, fell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!enterUntilAimable(level)) {
            state.SkipWithError("the level did not start");
            break;
        }
        state.ResumeTiming();
        auto t0 = Clock::now();
        landShot(colour, cell);
        landing += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        int falling = 0;
        for (int f = 0; f < 60 * 30 && !atRest(); ++f) {
            auto f0 = Clock::now();
            d.mainLoopStep();
            worstFrame = std::max(worstFrame, std::chrono::duration<double, std::micro>(Clock::now() - f0).count());
            falling = std::max(falling, GameLogic.droppingBubbleCount);
            ++frames;
        }
        fell += falling;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["landing_us"] = landing / n;
    state.counters["worst_frame_us"] = worstFrame;
    state.counters["frames"] = frames / n;
    state.counters["fell"] = fell / n;
    finish(dir);
}

// The whole board of one colour: one group of every bubble bursts.
void BM_ShotBurstsAFullBoard(benchmark::State& state) {
    resolveShot(state, kBurstLevel, [](int r, int c) { return r == 24 && c == 1 ? 0 : 1; }, 1, {24, 1});
}
BENCHMARK(BM_ShotBurstsAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

// The top row bursts and the 23 full rows under it fall into the buckets.
void BM_ShotDropsAFullBoard(benchmark::State& state) {
    resolveShot(
        state, kFallLevel,
        [](int r, int c) {
            if (r == 1) return 1LL;
            if (r == 2 && c == 1) return 0LL;
            return static_cast<long long>(2 + (r + c) % 4);
        },
        1, {2, 1});
}
BENCHMARK(BM_ShotDropsAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- the busiest level: the full board falling under a skill's blast ----------------

constexpr int kBusiestLevel = 9503;

double percentileOf(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// The full board of 24 rows: the top row bursts under the shot and the 23
// rows under it fall into the buckets, while a fire skill blasts the middle
// of the board, each bubble going with its particles. Every frame from the
// landing to rest is measured twice over, apart: its update (the loop's
// step: rules, physics, actions, particles) and its drawing into the frame
// picture, as a window draws it, on a 720 x 1280 (0) and a 1080 x 2340 (1)
// frame. Both are counted in the main thread's own processor time, which
// the machine's load does not change; the drawing also in the whole
// process's (its worker threads drawing bands too). One iteration is one
// whole fall; the board is entered anew for each, untimed.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_BusiestLevel(benchmark::State& state) {
    const bool tall = state.range(0) != 0;
    state.SetLabel(tall ? "1080x2340" : "720x1280");
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_busiest").string();
    bench::freshHeadlessRun(dir);
    auto& d = Director::instance();
    if (tall) d.configureDisplay({true, {1080, 2340}});
    bench::startGameToTitle();
    files::addSearchPath(writeBoard(dir, kBusiestLevel, [](int r, int c) {
        if (r == 1) return 1LL;
        if (r == 2 && c == 1) return 0LL;
        return static_cast<long long>(2 + (r + c) % 4);
    }));
    std::vector<double> update, draw, drawProcess;
    double fell = 0, blasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!enterUntilAimable(kBusiestLevel)) {
            state.SkipWithError("the level did not start");
            break;
        }
        d.drawScene();
        state.ResumeTiming();
        landShot(1, {2, 1});
        // A fire skill bubble in the middle of the board, blasting as the board goes.
        auto& g = GameLogic;
        const Cell middle{12, 6};
        if (BubblePtr b = g.getBubble(middle)) {
            b->type = BubbleType::SKILL_BUBBLE;
            b->skill = "fire";
            const int before = g.removeCount;
            g.processSkillBubble(middle.row, middle.col);
            blasted += std::max(0, g.removeCount - before);
        }
        int falling = 0;
        for (int f = 0; f < 60 * 30 && !atRest(); ++f) {
            const double t0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            d.mainLoopStep();
            const double t1 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            d.drawScene();
            const double t2 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p2 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            update.push_back(t1 - t0);
            draw.push_back(t2 - t1);
            drawProcess.push_back(p2 - p1);
            falling = std::max(falling, g.droppingBubbleCount);
        }
        fell += falling;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_mean_ms"] = update.empty() ? 0 : std::accumulate(update.begin(), update.end(), 0.0) / update.size();
    state.counters["update_p95_ms"] = percentileOf(update, 0.95);
    state.counters["update_max_ms"] = percentileOf(update, 1);
    state.counters["draw_mean_ms"] = draw.empty() ? 0 : std::accumulate(draw.begin(), draw.end(), 0.0) / draw.size();
    state.counters["draw_p95_ms"] = percentileOf(draw, 0.95);
    state.counters["draw_max_ms"] = percentileOf(draw, 1);
    state.counters["draw_process_p95_ms"] = percentileOf(drawProcess, 0.95);
    state.counters["frames"] = static_cast<double>(update.size()) / n;
    state.counters["fell"] = fell / n;
    state.counters["blasted"] = blasted / n;
    finish(dir);
}
BENCHMARK(BM_BusiestLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
