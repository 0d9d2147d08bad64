// The HUD's side of the level's view (LevelView.h): the verbs that are not
// a HUD operation of their own already, each mapped onto the controls.
#include "Common/SceneSwitch.h"
#include "GameScene/GameScene.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "Lib/NodeUtil.h"
#include "Widgets/SettingWidget.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Gives a control's place in world coordinates, or an empty optional when the control has not been
// made, so the place queries below need no check of their own.
std::optional<engine::Vec2> placeOf(const std::shared_ptr<engine::Node>& node) {
    if (!node) return std::nullopt;
    return node->convertToWorldSpaceAR({});
}

}  // namespace

std::optional<engine::Vec2> GameSceneUI::launcherPlace(int node) const { return placeOf(launcherNode(node)); }

std::optional<engine::Vec2> GameSceneUI::shotsCounterPlace() const { return placeOf(shootBubbleNum); }

std::optional<engine::Vec2> GameSceneUI::goalPlace() const { return placeOf(goalImgNode); }

// Idle is handed to startGirlAnim before the girlAnim check; the other poses do nothing without
// the skeleton. A shot plays once and queues the idle loop behind it on track 0, so no further
// call is needed to return to idle. Win and Loss loop and set characterDone_.
void GameSceneUI::playCharacter(Pose pose) {
    if (pose == Pose::Idle) {
        startGirlAnim();
        return;
    }
    if (!girlAnim) return;
    switch (pose) {
        case Pose::Shot:
            girlAnim->setAnimation(0, "fashe", false);
            girlAnim->addAnimation(0, "daiji", true);
            break;
        case Pose::Win:
            characterDone_ = true;
            girlAnim->setAnimation(0, "shengli", true);
            break;
        case Pose::Loss:
            characterDone_ = true;
            girlAnim->setAnimation(0, "shibai", true);
            break;
        case Pose::Idle: break;
    }
}

// Moves each shown fill up by at most 4 per call, the last step landing exactly on the counted
// fill: from 0 towards 10 it shows 4, 8, 10. A bottle whose count fell below the shown fill is
// skipped, since this only raises.
void GameSceneUI::advanceBottleFills() {
    for (int i = 1; i <= 4; ++i) {
        auto& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        if (bottle.showPercent >= bottle.percent) continue;
        bottle.showPercent = bottle.percent - bottle.showPercent < 4 ? bottle.percent : bottle.showPercent + 4;
        setSkillBarPercent(i, bottle.showPercent);
        // The full effect starts once per filling: on the next call the shown fill equals the
        // count and the bottle is skipped above.
        if (bottle.showPercent < 100) continue;
        showBottleFull(i, 0, 0);
    }
}

void GameSceneUI::setBoostersEnabled(bool on) {
    if (on) enableBoosterTouch();
    else disableBoosterTouch();
}

void GameSceneUI::setSkillsEnabled(bool on) {
    if (on) enableSkillTouch();
    else disableSkillTouch();
}

void GameSceneUI::setSettingsEnabled(bool on) {
    if (!settingWidget) return;
    if (on) settingWidget->enableTouch();
    else settingWidget->disableTouch();
}

void GameSceneUI::setLauncherEnabled(bool on) {
    if (on) enableLauncherTouch();
    else disableLauncherTouch();
}

void GameSceneUI::setBackKeyEnabled(bool on) {
    auto s = scene();
    if (!s) return;
    if (on) s->enableKeyboard();
    else s->disableKeyboard();
}

std::optional<engine::Vec2> GameSceneUI::boosterButtonPlace(int slot) const {
    auto button = boosterButton(slot);
    if (!button || !button->getParent()) return std::nullopt;
    // The button's position is in its parent's space, so the parent converts it.
    return button->getParent()->convertToWorldSpace(button->getPosition());
}

void GameSceneUI::enableBoosterButton(int slot) {
    if (auto button = boosterButton(slot)) button->setTouchEnabled(true);
}

void GameSceneUI::setPhysicsRunning(bool on) {
    // Only a GameScene has this switch; with another scene, or none, the call does nothing.
    if (auto levelScene = std::dynamic_pointer_cast<GameScene>(scene())) levelScene->updatePhysics = on;
}

void GameSceneUI::endTextTeach() {
    if (teachDlg) teachDlg->hideTextTeach();
    removeBlackMask();
    SafeSetVisible(teachOpHand, false);
}

void GameSceneUI::askForDiamonds() {
    // The restore entry goes in before the shop opens, so that closing the shop finds "FailDlg"
    // and reopenDlg brings the same dialog back. The shop itself waits for the callback of
    // hideGameFailDlg.
    addRestore("FailDlg");
    std::weak_ptr<GameSceneUI> weak = std::static_pointer_cast<GameSceneUI>(shared_from_this());
    hideGameFailDlg([weak] {
        if (auto h = weak.lock()) h->showBuyDiamondDlg();
    });
}

void GameSceneUI::leaveToMap() { SwitchScene("WorldScene"); }
