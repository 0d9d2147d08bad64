#include "GameScene/GameSceneUI.h"

#include "Common/SceneBase.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Widgets/SettingWidget.h"

std::function<void(GameSceneUI&)> GameSceneUI::openQuitLevelDlg;

int GameSceneUI::maskZOrder() const { return Config.integer("UI_BLACK_MASK_Z"); }

int GameSceneUI::infoDlgZOrder() const { return Config.integer("DLG_Z"); }

void GameSceneUI::addBlackMaskWithZOrder(int z, bool swallow) { putMask(z, swallow); }

void GameSceneUI::removeBlackMask() {
    DlgHost::removeBlackMask();
    if (lessonSpotlight) {
        lessonSpotlight->removeFromParent();
        lessonSpotlight.reset();
    }
}

void GameSceneUI::showQuitDlg() {
    if (!openQuitLevelDlg) {
        Log::w("GameSceneUI: no leave-the-level dialog yet");
        return;
    }
    openQuitLevelDlg(*this);
}

void GameSceneUI::onMaskTouchEnded() {
    if (settingWidget) settingWidget->closeSettingWidget();
}

void GameSceneUI::addSettingWidget() {
    auto s = scene();
    if (!s) return;
    settingWidget = SettingWidget::create(scene_);
    s->addChild(settingWidget, Config.integer("UI_ZORDER") + 2);
}
