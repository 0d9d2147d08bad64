// The level host's side of the dialogs of a level start: the lesson dialog,
// the offer of bubbles for a video and the achievement banner, each made
// for the level on first use and kept for its life.
#include "Conf/Config.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "GameScene/WatchVideoDlg.h"
#include "WorldScene/AchievementBoard.h"

namespace {

// The banner stands above the dialogs.
constexpr int kBannerOverDialogs = 15;

template <class D, class Make>
D& made(std::shared_ptr<D>& slot, GameSceneUI& host, int z, Make make) {
    if (!slot) {
        slot = make();
        host.addChild(slot, z);
    }
    return *slot;
}

}  // namespace

void GameSceneUI::showGraphTeachDlg(const GraphTeachRow& lesson) {
    made(teachDlg, *this, Config.integer("DLG_Z"), [this] { return TeachDlg::createTeachDlg(scene_); })
        .showGraphTeachDlg(lesson);
}

void GameSceneUI::showTextTeachDlg(const TextTeachRow& lesson) {
    addTeachBlackMask(lesson.nodeName);
    made(teachDlg, *this, Config.integer("DLG_Z"), [this] { return TeachDlg::createTeachDlg(scene_); })
        .showTextTeachDlg(lesson.Text);
}

void GameSceneUI::showWatchVideoDlg() {
    made(watchVideoDlg, *this, Config.integer("DLG_Z"), [this] { return WatchVideoDlg::create(scene_); }).show();
}

void GameSceneUI::showAchievementBoard(bool pick) {
    made(achievementBoard, *this, Config.integer("DLG_Z") + kBannerOverDialogs,
         [this] { return AchievementBoard::create(scene_); })
        .show(pick, 2);
}
