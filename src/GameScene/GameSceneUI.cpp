#include "GameScene/GameSceneUI.h"

#include "Common/SceneBase.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/SettingWidget.h"

int GameSceneUI::maskZOrder() const { return Config.integer("UI_BLACK_MASK_Z"); }

void GameSceneUI::removeBlackMask() {
    DlgHost::removeBlackMask();
    if (lessonSpotlight) {
        lessonSpotlight->removeFromParent();
        lessonSpotlight.reset();
    }
}

void GameSceneUI::showInfoDlg(const std::string& text) { dialog(infoDlg, Config.integer("DLG_Z")).show(text); }

void GameSceneUI::showQuitDlg() { notAvailable("showQuitDlg"); }

void GameSceneUI::onMaskTouchEnded() {
    if (settingWidget) settingWidget->closeSettingWidget();
}

void GameSceneUI::addSettingWidget() {
    auto s = scene();
    if (!s) return;
    settingWidget = SettingWidget::create(scene_);
    s->addChild(settingWidget, Config.integer("UI_ZORDER") + 2);
}
