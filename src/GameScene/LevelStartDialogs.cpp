// The level host's side of the dialogs of a level start: the lesson dialog,
// the offer of bubbles for a video and the achievement banner, each made
// for the level on first use and kept for its life.
#include "Conf/Config.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "GameScene/WatchVideoDlg.h"
#include "WorldScene/AchievementBoard.h"

namespace {

// The banner stands above the dialogs.
constexpr int kBannerOverDialogs = 15;

int dialogZ() { return static_cast<int>(Config.integer("DLG_Z")); }

// The level's lesson dialog, made on first use.
TeachDlg& lessons(GameSceneUI& host, std::shared_ptr<TeachDlg>& slot, std::weak_ptr<SceneBase> scene) {
    if (!slot) {
        slot = TeachDlg::createTeachDlg(std::move(scene));
        host.addChild(slot, dialogZ());
    }
    return *slot;
}

}  // namespace

void GameSceneUI::showGraphTeachDlg(const GraphTeachRow& lesson) {
    lessons(*this, teachDlg, scene_).showGraphTeachDlg(lesson, [] { GameLogic.continueTeach(); });
}

void GameSceneUI::showTextTeachDlg(const TextTeachRow& lesson, engine::Vec2 bubble) {
    addTeachBlackMask(lesson.nodeName, bubble);
    lessons(*this, teachDlg, scene_).showTextTeachDlg(lesson.Text);
}

void GameSceneUI::showWatchVideoDlg(int bubbles) { dialog(watchVideoDlg, dialogZ()).show(bubbles); }

void GameSceneUI::showAchievementBoard(bool pick) {
    dialog(achievementBoard, dialogZ() + kBannerOverDialogs).show(pick, 2);
}
