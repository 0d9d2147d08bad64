// Every dialog of the map opened and closed, headless, each frame drawn as
// a window draws it, on a 720 x 1280 frame: the level's entry, the shop's
// (diamonds, lives, the mine, the wheel), the events' (gem tasks, the win
// streak), the asking for lives, the side panel, and the map's own. The
// sale and the rating open only on their own conditions (an offer running,
// enough levels played), which a fresh record does not meet. One iteration is one
// dialog opened, shown through its entrance, closed by its close button
// and shown through its exit; each dialog is its own benchmark.
//
// Counted in the frame thread's own processor time, which the machine's
// load does not change: the whole cycle ("cycle_ms"), the worst frame of it
// ("worst_frame_ms"), and whether the dialog opened and closed again
// ("closed": 1 when the map's count of open dialogs came back to where it
// was; a dialog that did not open or did not close is skipped with an error).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "BenchRun.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/UserData.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A dialog's entrance or exit: a little over a second of frames.
constexpr int kMotionFrames = 75;

std::shared_ptr<WorldSceneUI> gHost;
std::string gDir;

bool onMap() {
    if (gHost) return true;
    gDir = (std::filesystem::temp_directory_path() / "orbalon_bench_dialogs").string();
    bench::freshHeadlessRun(gDir);
    bench::startGameToTitle();
    auto& d = Director::instance();
    UserData["FirstEnter"] = false;
    GlobalData["From"] = "GameScene";
    GlobalData["GameStatus"] = "GameQuit";
    d.replaceScene(WorldScene::createScene());
    for (int i = 0; i < 180; ++i) d.mainLoopStep();
    auto scene = gWorldSceneHandler.lock();
    gHost = scene ? scene->mapUI() : nullptr;
    return gHost != nullptr;
}

// The frame's loop and its drawing; answers the frame's processor time.
double frame() {
    const double t0 = threadMs();
    Director::instance().mainLoopStep();
    Director::instance().drawScene();
    return threadMs() - t0;
}

// The shown node of that name last in drawing order: the dialog on top's.
std::shared_ptr<Node> topNamed(const std::shared_ptr<Node>& n, const std::string& name,
                               std::shared_ptr<Node> found = nullptr) {
    if (!n->isVisible()) return found;
    if (n->getName() == name) found = n;
    for (auto& c : n->getChildren()) found = topNamed(c, name, found);
    return found;
}

void tap(const std::shared_ptr<Node>& node) {
    auto size = node->getContentSize();
    Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& d = Director::instance();
    d.getEventDispatcher().dispatchTouch(d.getRunningScene().get(), EventDispatcher::Phase::Began, at);
    frame();
    d.getEventDispatcher().dispatchTouch(d.getRunningScene().get(), EventDispatcher::Phase::Ended, at);
}

struct Dialog {
    const char* name;
    std::function<void(WorldSceneUI&)> open;
    const char* closeButton;
    // How it closes, when not by its close button.
    std::function<void(WorldSceneUI&)> close;
    // What says it is open, when not the count of open dialogs.
    std::function<bool(WorldSceneUI&)> isOpen;
};

void cycle(benchmark::State& state, const Dialog& dialog) {
    if (!onMap()) {
        state.SkipWithError("the map did not start");
        return;
    }
    WorldSceneUI& host = *gHost;
    auto open = [&] { return dialog.isOpen ? dialog.isOpen(host) : host.dlgNest > 0; };
    if (host.dlgNest != 0) {
        state.SkipWithError("a dialog before this one stayed open");
        return;
    }
    double total = 0, worst = 0;
    for (auto _ : state) {
        const double t0 = threadMs();
        dialog.open(host);
        for (int i = 0; i < kMotionFrames; ++i) worst = std::max(worst, frame());
        if (!open()) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        if (dialog.close) {
            dialog.close(host);
        } else if (auto button = topNamed(Director::instance().getRunningScene(), dialog.closeButton)) {
            tap(button);
        } else {
            state.SkipWithError("no close button");
            return;
        }
        for (int i = 0; i < kMotionFrames; ++i) worst = std::max(worst, frame());
        total += threadMs() - t0;
        if (open()) {
            state.SkipWithError("the dialog did not close");
            return;
        }
    }
    state.counters["cycle_ms"] = total / static_cast<double>(state.iterations());
    state.counters["worst_frame_ms"] = worst;
}

// Where the side panel rests out of sight.
Vec2 gParked;

const Dialog kDialogs[] = {
    {"Entry", [](WorldSceneUI& h) { h.showEnterDlg(1); }, "BtnCancelEnter", {}, {}},
    {"BuyDiamonds", [](WorldSceneUI& h) { h.showBuyDiamondDlg(); }, "CancelBuyDiamondDlg", {}, {}},
    {"BuyLives", [](WorldSceneUI& h) { h.showBuyLifeDlg(); }, "CancelBuyLifeDlg", {}, {}},
    {"Mine", [](WorldSceneUI& h) { h.showMineDlg(); }, "BtnClose", {}, {}},
    {"Wheel", [](WorldSceneUI& h) { h.showLotteryDlg(); }, "CloseBtn", {}, {}},
    {"GemTasks", [](WorldSceneUI& h) { h.ShowTask(); }, "BtnClose", {}, {}},
    {"StreakStart", [](WorldSceneUI& h) { h.showSuperStreakStartDlg(); }, "BtnClose", {}, {}},
    {"HavingFun", [](WorldSceneUI& h) { h.showHavingFunDlg(); }, "BtnClose", {}, {}},
    {"Quit", [](WorldSceneUI& h) { h.showQuitDlg(); }, "BtnClose", {}, {}},
    {"AskForLives", [](WorldSceneUI& h) { h.showAskForLifeDlg(); }, "BtnCloseInviteFriendDlg", {}, {}},
    {"SidePanel",
     [](WorldSceneUI& h) {
         gParked = h.sideDlg->getPosition();
         h.sideDlg->show();
     },
     "", [](WorldSceneUI& h) { h.sideDlg->hide(); },
     [](WorldSceneUI& h) { return !(h.sideDlg->getPosition() == gParked); }},
};

void registerAll() {
    for (size_t i = 0; i < std::size(kDialogs); ++i)
        benchmark::RegisterBenchmark((std::string("BM_DialogOpenedAndClosed/") + kDialogs[i].name).c_str(),
                                     [i](benchmark::State& s) { cycle(s, kDialogs[i]); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gHost.reset();
    Director::instance().reset();
    if (!gDir.empty()) std::filesystem::remove_all(gDir);
    return 0;
}
