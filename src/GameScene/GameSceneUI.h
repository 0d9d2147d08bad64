#pragma once
// The level's dialog host and HUD. Its mask always swallows; the settings
// fan puts its own mask lower, under the fan.
//
// Of the HUD, what the board rules call is here: the launcher's layout
// with its four places and the shots counter, the ready bubble's glow and
// the skill bottles' state. The rest of the HUD (score bar, goal, banners,
// booster buttons, the launcher character) answers with the least: those
// operations keep their names and do nothing visible yet.

#include <array>
#include <functional>
#include <string>

#include "Common/DlgHost.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class LayoutNode;
class Text;
class Button;
}  // namespace ui
}  // namespace engine

class InfoDlg;
class SettingWidget;

class GameSceneUI : public DlgHost {
public:
    explicit GameSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    // As the contract; also takes the lesson's spotlight away every time.
    void removeBlackMask() override;
    // The message box, at DLG_Z.
    void showInfoDlg(const std::string& text) override;
    // The leave-the-level dialog, at DLG_Z. It comes with the level's own
    // dialogs; until then the call is logged.
    void showQuitDlg() override;
    // A touch on the mask ended: the settings fan closes.
    void onMaskTouchEnded() override;
    // The board's idle gate (canEnterSetting of GameLogic).
    bool canEnterSetting() const override;
    // Builds the settings fan on the scene's layer at UI_ZORDER + 2.
    void addSettingWidget();
    // The message that the level could not be read; closing it leads back
    // to the map.
    void showLevelNotLoaded(const std::string& text);
    void processDlgOut() override;

    // The HUD's first values when the level is set up: the shots left.
    void initUI();
    // The launcher's layout on the level layer at z 8, with its places.
    void initLauncher();
    // Launcher node 1 to 4 ("ShootBubble1" .. "ShootBubble4"): the ready
    // place; waiting 1 in normal mode; waiting 2 and waiting 1 in
    // three-ball mode. Empty before initLauncher.
    std::shared_ptr<engine::Node> launcherNode(int n) const;

    // The shots left: normal above 5, red at 5 or fewer.
    void setShootBubbleNum(int count);
    void setShootBubbleNumNoWarn(int count);
    // The low-bubble banner.
    void warnMoveLeft(int count);
    // The glow under the ready place in a colour (1 to 5), or hidden.
    void updateReadyBubbleBg(int color);
    void HideReadyBubbleBg();

    // The four skill bottles by skill index (entry i - 1 is bottle i).
    struct SkillBtn {
        bool active = false;
        bool charged = false;
        int currBubbleCount = 0;
        int chargeNeedNum = 0;
        double percent = 0;      // fill to show, 0 to 100
        double showPercent = 0;  // fill shown
        std::shared_ptr<engine::Node> button;
        std::shared_ptr<engine::Node> skillLoadingbar;
        std::shared_ptr<engine::Node> skillFullImg;
    };
    std::array<SkillBtn, 4> skillBtnTable;
    void setSkillBarPercent(int skill, double percent);
    void updateSkillUI();
    void fillSkill(int skill);
    void emptyAllSkills();

    void showCombo(int combo);
    // The goal label: the count of kittens or stars collected.
    void setGoalNum(int count);
    // The goal panel; when it has gone the level's lesson step runs.
    void showTargetDlg(const std::string& mode);
    void showSpeedUp();
    void hideSpeedUp();
    void showAchievementBoard(bool offer);

    void disableBoosterTouch();
    void enableBoosterTouch();
    void disableSkillTouch();
    void enableSkillTouch();
    void disableLauncherTouch();
    void enableLauncherTouch();

    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<SettingWidget> settingWidget;
    // The lesson's spotlight layer, while a text lesson shows one.
    std::shared_ptr<engine::Node> lessonSpotlight;
    // The launcher character; none yet.
    std::shared_ptr<engine::SkeletonAnimation> girlAnim;
    // The launcher's layout and its shots counter ("BubbleNum").
    std::shared_ptr<engine::ui::LayoutNode> launcher;
    std::shared_ptr<engine::ui::Text> shootBubbleNum;

protected:
    int maskZOrder() const override;
    bool maskSwallows(bool) const override { return true; }

private:
    bool leaveWhenClosed_ = false;
    std::shared_ptr<engine::Node> readyGlow_;
    std::shared_ptr<engine::ui::Button> switchButton_;
};
