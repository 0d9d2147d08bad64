#include "GameScene/GameSceneUI.h"

#include "Common/Action.h"
#include "Common/Res.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/SettingWidget.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/Text.h"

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

bool GameSceneUI::canEnterSetting() const { return GameLogic.canEnterSetting(); }

void GameSceneUI::onMaskTouchEnded() {
    if (settingWidget) settingWidget->closeSettingWidget();
}

void GameSceneUI::addSettingWidget() {
    auto s = scene();
    if (!s) return;
    settingWidget = SettingWidget::create(scene_);
    s->addChild(settingWidget, Config.integer("UI_ZORDER") + 2);
}

void GameSceneUI::showLevelNotLoaded(const std::string& text) {
    leaveWhenClosed_ = true;
    showInfoDlg(text);
}

void GameSceneUI::processDlgOut() {
    DlgHost::processDlgOut();
    if (leaveWhenClosed_ && dlgNest == 0) {
        leaveWhenClosed_ = false;
        SwitchScene("WorldScene");
    }
}

// --- the launcher -------------------------------------------------------------

void GameSceneUI::initLauncher() {
    auto s = scene();
    if (!s || launcher) return;
    launcher = engine::ui::loadLayout(Res::GameSceneLauncher_csb);
    s->addChild(launcher, 8);
    shootBubbleNum = UILoader::seek<engine::ui::Text>(launcher, "BubbleNum");
    readyGlow_ = UILoader::seekNodeByName(launcher, "ReadyGlow");
    if (auto circle = UILoader::seekNodeByName(launcher, "Circle"))
        circle->runAction(engine::RepeatForever::create(engine::RotateBy::create(12, 360)));
    if (auto n1 = launcherNode(1)) n1->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, 360)));
    for (int n : {3, 4})
        if (auto node = launcherNode(n)) node->setVisible(false);
    switchButton_ = UILoader::seek<engine::ui::Button>(launcher, "BtnSwitchBubble");
    if (switchButton_) {
        switchButton_->setTouchEventListener([](engine::ui::Widget* sender, engine::ui::TouchEventType e) {
            Action::buttonClickStatic(sender, e, [] {
                if (GameLogic.changingBubble) return;
                if (GameLogic.threeBallUsed) GameLogic.switchThreeBubble();
                else GameLogic.switchBubble();
            });
        });
    }
}

std::shared_ptr<engine::Node> GameSceneUI::launcherNode(int n) const {
    if (!launcher || n < 1 || n > 4) return nullptr;
    return UILoader::seekNodeByName(launcher, "ShootBubble" + std::to_string(n));
}

void GameSceneUI::initUI() {
    initLauncher();
    setShootBubbleNum(GameLogic.ballNum);
    for (int i = 1; i <= 4; ++i) {
        auto& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        bottle = SkillBtn{};
        bottle.active = GameLogic.levelData.Skill[static_cast<size_t>(i - 1)] == 1;
        bottle.chargeNeedNum = GameLogic.levelData.SkillChargeNum[static_cast<size_t>(i - 1)];
    }
}

void GameSceneUI::setShootBubbleNum(int count) {
    if (!shootBubbleNum) return;
    shootBubbleNum->setString(std::to_string(count));
    shootBubbleNum->setTextColor(count > 5 ? engine::Color4B{255, 255, 255, 255} : engine::Color4B{255, 90, 80, 255});
}

void GameSceneUI::setShootBubbleNumNoWarn(int count) {
    if (!shootBubbleNum) return;
    shootBubbleNum->setString(std::to_string(count));
    shootBubbleNum->setTextColor({255, 255, 255, 255});
}

void GameSceneUI::warnMoveLeft(int) {}

void GameSceneUI::updateReadyBubbleBg(int color) {
    if (!readyGlow_) return;
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(readyGlow_))
        SafeSetSpriteFrame(sprite, "fasheqiudiguang" + std::to_string(color) + ".png");
    readyGlow_->setVisible(true);
}

void GameSceneUI::HideReadyBubbleBg() {
    if (readyGlow_) readyGlow_->setVisible(false);
}

// --- skill bottles, banners and locks: the least so far --------------------------

void GameSceneUI::setSkillBarPercent(int, double) {}
void GameSceneUI::updateSkillUI() {}
void GameSceneUI::fillSkill(int) {}
void GameSceneUI::emptyAllSkills() {}
void GameSceneUI::showCombo(int) {}
void GameSceneUI::setGoalNum(int) {}

void GameSceneUI::showTargetDlg(const std::string&) {
    // No goal panel yet: the lesson step follows at once.
    GameLogic.statusShowGameGoal = false;
    GameLogic.doTeach();
}

void GameSceneUI::showSpeedUp() {}
void GameSceneUI::hideSpeedUp() {}
void GameSceneUI::showAchievementBoard(bool) {}
void GameSceneUI::disableBoosterTouch() {}
void GameSceneUI::enableBoosterTouch() {}
void GameSceneUI::disableSkillTouch() {}
void GameSceneUI::enableSkillTouch() {}

void GameSceneUI::disableLauncherTouch() {
    if (switchButton_) switchButton_->setTouchEnabled(false);
}

void GameSceneUI::enableLauncherTouch() {
    if (switchButton_) switchButton_->setTouchEnabled(true);
}
