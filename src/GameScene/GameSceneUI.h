#pragma once
// The level's user interface: at once its HUD and its dialog host, and the
// level's view (LevelView.h) that the rules are bound to.
//
// The HUD (GameSceneUI.cpp) is three layouts: the top bar (goal, score bar
// with its three star marks, score, level), the bottom bar (the combo and
// moves-left banners, the skill bottles and the booster slots) and the
// launcher (shots left, swap button, the character, the places of the
// ready and waiting bubbles), plus the goal banner at the start and the
// speed-up hint of the intro scroll. The level rules drive it; the top bar
// keeps to the top of the visible area and the bottom bar's slots to its
// bottom on every frame height.
//
// The host (GameSceneUIHost.cpp): every dialog of a level counts itself
// here, shares the one mask, detours to a shop and back through the
// restore stack, and is made by one of the show operations below, once per
// level. The mask always swallows; the settings fan puts its own mask
// under the fan, and the lesson mask lets touches through its spotlight.
// The fan lies under the masks and dialogs (not over them): a dialog dims
// it and takes its touches.
// The count never goes below 0, so a stray closing cannot leave the back
// key off for the rest of the level.

#include <array>
#include <functional>
#include <string>

#include "Common/DlgHost.h"
#include "GameScene/FBShareDlg.h"
#include "GameScene/LevelView.h"

namespace engine {
class ClippingNode;
class SkeletonAnimation;
namespace ui {
class LayoutNode;
class LoadingBar;
class Text;
class Button;
}  // namespace ui
}  // namespace engine

class InfoDlg;
class SuperStreakDlg;
class SuperStreakQuitDlg;
class SettingWidget;
class GameWinDlg;
class BoosterUnlockDlg;
class GameFailDlg;
class QuitLevelDlg;
class RetryDlg;
class Bubble;
class TeachDlg;
class WatchVideoDlg;
class AchievementBoard;
class FBInviteFriendsDialog;
class FBLevelUpShare;
class FBNewRecordShare;
struct GraphTeachRow;
struct TextTeachRow;

class GameSceneUI : public DlgHost, public LevelView {
public:
    using Then = std::function<void()>;

    explicit GameSceneUI(std::weak_ptr<SceneBase> scene);

    // Builds the HUD when the level is entered, before the board: the top
    // bar, the bottom bar and the launcher with the character, the settings
    // fan. The launcher's places exist from then on.
    void init();
    // What the HUD shows of a level from its start.
    struct LevelStart {
        int level = 0;
        int ballNum = 0;
        std::string mode;  // "Pet" or "Star"
        int goalNum = 0;
        std::array<double, 3> starMarks{0, 0, 1};  // fractions of the third star's score
        std::array<bool, 4> skills{};                // the level's bottles by skill index - 1
    };
    // The HUD's first values once the board is built: shots, a goal of 0, a
    // score of 0, the level's name, the score bar and its marks, the goal
    // icon and the skill bottles of the level.
    void initUI(const LevelStart& start);

    // =========================================================================
    // The HUD (GameSceneUI.cpp)
    // =========================================================================

    // Launcher node 1 to 4 ("ShootBubble1" .. "ShootBubble4"): the ready
    // place; waiting 1 in normal mode; waiting 2 and waiting 1 in
    // three-ball mode. Empty before init.
    std::shared_ptr<engine::Node> launcherNode(int n) const;

    // The shots left: the normal label above 5; at 5 or fewer the red label,
    // pulsing (one pulse, however often it is set).
    void setShootBubbleNum(int count) override;
    // The normal label whatever the count (the bonus shots count down so).
    void setShootBubbleNumNoWarn(int count) override;
    // The moves-left banner slides in with the count and out again.
    void warnMoveLeft(int count) override;
    // The glow under the ready place in a colour (1 to 5, or a skill index);
    // a colour without a glow keeps the last one.
    void updateReadyBubbleBg(int color) override;
    void HideReadyBubbleBg() override;

    // The score label; the bar in percent; earned star i (1 to 3) shown.
    void setScore(long long score) override;
    void setScoreBarPercent(double percent) override;
    void showStar(int i) override;
    // The bar at 0 with its marks at the level's star fractions; the
    // earned stars hidden.
    void initScoreBar(const std::array<double, 3>& marks);
    // "n/goal", n held at the goal; a count other than 0 bounces the icon.
    void setGoalNum(int count) override;
    // The combo banner for a combo of 3 to 6.
    void showCombo(int combo) override;
    void setInVisible(const std::shared_ptr<engine::Node>& node);

    // The goal banner; when it has gone the level's lesson step runs.
    void showTargetDlg(const std::string& mode) override;
    void showSpeedUp() override;
    void hideSpeedUp() override;
    void showAchievementBoard(bool offer) override;

    // The launcher character, (re)started in its idle loop.
    void startGirlAnim();

    // The four skill bottles by skill index (entry i - 1 is bottle i), in
    // SkillBottles.cpp: their controls and the fill they show of the
    // rules' count.
    struct SkillBtn {
        int tag = 0;  // 400 + the skill index
        bool active = false;
        double percent = 0;      // the counted fill, 0 to 100
        double showPercent = 0;  // fill shown
        std::shared_ptr<engine::Node> button;
        std::shared_ptr<engine::Node> skillLoadingbar;
        std::shared_ptr<engine::Node> skillFullImg;
    };
    std::array<SkillBtn, 4> skillBtnTable;
    // Binds the bottles of the level's skills (by skill index - 1) to
    // their controls.
    void initSkillBtns(const std::array<bool, 4>& skills);
    void setSkillBarPercent(int skill, double percent);
    void showBottleFill(int skill, double percent) override;
    // Fills bottle `skill` at once (a bought charge, a charge-skill bubble,
    // a start booster or a streak reward).
    void fillSkill(int skill) override;
    // Bottle `skill` shown full: its mark pulses and the fill plays over the
    // bottle (at depth z, after `delay` seconds) and goes.
    void showBottleFull(int skill, float delay, int z);
    void emptyAllSkills() override;
    void launchSkill(int skill, engine::Vec2 to, float wait, float flight) override;
    // The tap on bottle `skill` (the guard canUseSkill passed).
    void skillBtnClicked(int skill);
    // The centre of bottle `skill` in the level layer.
    engine::Vec2 bottlePosition(int skill) const override;

    // The four booster slots in the order of kGameBoosterSlots
    // (BoosterButtons.cpp): the controls "Booster", "BgImage", "Bg", "Num"
    // and "Lock" followed by the slot, and the button of an open slot.
    struct BoosterSlot {
        std::shared_ptr<engine::Node> node, bgImage, bg, num, lock;
        std::shared_ptr<engine::ui::Button> button;
    };
    std::array<BoosterSlot, 4> boosterSlots;
    // Opens the slots of the boosters the player has, with their buttons.
    void initBoosters();
    // The slot (1 to 4) of a booster; 0 for another name.
    int getBoosterPos(const std::string& name) const;
    // The button of slot 1 to 4; empty while the slot is closed.
    std::shared_ptr<engine::ui::Button> boosterButton(int slot) const;
    // The boosters' taps (their guards passed).
    void ColorBallBtnClicked();
    void GuideLineBtnClicked();
    void ThreeBallBtnClicked();
    void DragonEggBtnClicked();

    void disableBoosterTouch();
    void enableBoosterTouch();
    void disableSkillTouch();
    void enableSkillTouch();
    void disableLauncherTouch();
    void enableLauncherTouch();

    // =========================================================================
    // The rest of the level's view (GameSceneUIView.cpp)
    // =========================================================================

    bool presents() const override { return true; }
    std::optional<engine::Vec2> launcherPlace(int node) const override;
    std::optional<engine::Vec2> shotsCounterPlace() const override;
    void playCharacter(Pose pose) override;
    std::optional<engine::Vec2> goalPlace() const override;
    void advanceBottleFills() override;
    void setBoostersEnabled(bool on) override;
    void setSkillsEnabled(bool on) override;
    void setSettingsEnabled(bool on) override;
    void setLauncherEnabled(bool on) override;
    void setBackKeyEnabled(bool on) override;
    std::optional<engine::Vec2> boosterButtonPlace(int slot) const override;
    void enableBoosterButton(int slot) override;
    void showBoosterStock(const std::string& booster) override;
    void showThreeBallLauncher() override;
    void setPhysicsRunning(bool on) override;
    void endTextTeach() override;
    void askForDiamonds() override;
    void leaveToMap() override;

    // =========================================================================
    // The dialog host (GameSceneUIHost.cpp)
    // =========================================================================

    // count - 1, never below 0; the back key on again at 0.
    void removeDlgNest() override;
    // As the contract; an open settings fan folds first and its own mask
    // gives way to the dialog's, which lies over the fan.
    void addBlackMask(bool swallow = false) override;
    // As the contract; also takes the lesson clip (and the lesson mask in
    // it) away every time.
    void removeBlackMask() override;
    // The lesson mask with its spotlight on a control of the bottom bar,
    // on "bubble" (the lesson's board cell) or nowhere ("").
    void addTeachBlackMask(const std::string& nodeName, engine::Vec2 bubble = {});
    // The lesson hand at the design centre, its timeline looping.
    void showTeachHand() override;
    // The message box, at DLG_Z.
    void showInfoDlg(const std::string& text) override;
    // The leave-the-level dialog.
    void showQuitDlg() override;
    // The level is decided: an open leave dialog goes at once.
    void closeQuitDlg() override;
    // The settings fan's button acts while the board is idle and no dialog
    // is open (its quit button would open the leave dialog over another).
    bool canEnterSetting() const override;
    // A touch on the mask ended: the settings fan closes.
    void onMaskTouchEnded() override;
    void processDlgOut() override;

    // The shops are the host's own (DlgHost): the diamond shop, the booster
    // packs and a skill's charge, each closing back to the dialog that sent
    // the player there.
    // Bought in a level, a skill's charge fills its bottle at once and a
    // pack counts in the level report.
    void showBuyBoosterDlg(const std::string& name) override;
    void showBuyMultiBoosterDlg(const std::string& name) override;
    // "Add5Ball" and "RandomFillOneSkill": the retry dialog's trays.
    void setStartBoosterNum(const std::string& name) override;
    void setBoosterNum(const std::string& name) override;
    // Nothing is shown in a level.
    void setGold(int) override {}
    // A watched video's bubbles (GameLogic's addWatchVideoMove).
    void addWatchVideoMove() override;
    // The streak dialog ("win" after a first pass, "quit" after giving the
    // streak up) and the give-up dialog (`afterFail`: out of bubbles, else
    // leaving the level), each made on first use at the dialogs' z order.
    void showSuperStreakDlg(const std::string& status) override;
    void showSuperStreakQuitDlg(bool afterFail);

    // The dialogs of the level start (LevelStartDialogs.cpp): the picture
    // lesson over the dimming mask, the text lesson under the lesson mask
    // lit over its `nodeName`, the offer of bubbles for a video. Each is
    // made once, on first use.
    void showGraphTeachDlg(const GraphTeachRow& lesson) override;
    void showTextTeachDlg(const TextTeachRow& lesson, engine::Vec2 bubble) override;
    using DlgHost::showTextTeachDlg;
    void showWatchVideoDlg(int bubbles) override;

    // The level's own dialogs, each made once, at DLG_Z.
    void showGameWinDlg(int stars, long long score) override;
    void showGameFailDlg() override;
    void hideGameFailDlg(Then then);
    void showRetryDlg();
    void showBoosterUnlockDlg(const std::string& name) override;
    // The social panels, each made on first use; nothing in the game opens
    // them. The share panels (z 200) take their rows top to bottom.
    void showInviteFriendDlg();
    void showLevelUp(const std::vector<FBShareRow>& rows, int level);
    void showNewRecord(const std::vector<FBShareRow>& rows, int level);
    // The road of a level given up (result 2 out of moves, 3 left): the
    // give-up-the-streak dialog while the streak holds wins, otherwise the
    // retry dialog with the level report.
    void giveUpLevel(int result) override;

    // The message that the level could not be read; closing it leads back
    // to the map.
    void showLevelNotLoaded(const std::string& text);
    // Builds the settings fan, in the host over the bars and under every
    // mask and dialog.
    void addSettingWidget();

    // =========================================================================
    // Fields
    // =========================================================================

    // Top bar.
    std::shared_ptr<engine::ui::LayoutNode> topUI;
    std::shared_ptr<engine::Node> goalImgNode;
    std::shared_ptr<engine::ui::Text> goalNum, scoreLabel, levelLabel;
    std::shared_ptr<engine::ui::LoadingBar> scoreBar;
    std::array<std::shared_ptr<engine::Node>, 3> starBg, star;
    float scoreBarX = 0, scoreBarY = 0;
    // Bottom bar and launcher.
    std::shared_ptr<engine::ui::LayoutNode> bottomUI, launcher;
    std::shared_ptr<engine::ui::Text> shootBubbleNum, redShootBubbleNum;
    std::shared_ptr<engine::ui::Button> btnSwitchBubble;
    std::shared_ptr<engine::Node> girlNode, switchArrow;
    std::shared_ptr<engine::SkeletonAnimation> girlAnim;
    std::shared_ptr<engine::Node> comboBg, comboMaxImg, comboHitImg, warnMoveBg;
    std::shared_ptr<engine::ui::Text> comboNumLabel, warnMoveLeftLabel;
    // The goal banner and the speed-up hint, made on first use.
    std::shared_ptr<engine::ui::LayoutNode> targetDlg, speedUpNode;

    // Host.
    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<SettingWidget> settingWidget;
    // The lesson mask's clip while a lesson shows a spotlight.
    std::shared_ptr<engine::ClippingNode> clip;
    std::shared_ptr<engine::Node> teachOpHand;
    std::shared_ptr<GameWinDlg> gameWinDlg;
    std::shared_ptr<BoosterUnlockDlg> boosterUnlockDlg;
    std::shared_ptr<FBInviteFriendsDialog> inviteFriendsDlg;
    std::shared_ptr<FBLevelUpShare> levelUpShare;
    std::shared_ptr<FBNewRecordShare> newRecordShare;
    std::shared_ptr<GameFailDlg> gameFailDlg;
    std::shared_ptr<QuitLevelDlg> quitLevelDlg;
    std::shared_ptr<RetryDlg> retryDlg;
    std::shared_ptr<TeachDlg> teachDlg;
    std::shared_ptr<WatchVideoDlg> watchVideoDlg;
    std::shared_ptr<SuperStreakDlg> superStreakDlg;
    std::shared_ptr<SuperStreakQuitDlg> superStreakQuitDlg;
    std::shared_ptr<AchievementBoard> achievementBoard;

protected:
    int maskZOrder() const override;
    bool maskSwallows(bool) const override { return true; }
    bool reopenDlg(const std::string& name) override;

private:
    void addTopUI();
    void addBottomUI();
    // The tall frames' places of the top bar and of the booster slots.
    void fitBarsToFrame();
    // Slides a banner in to x and out again after 2 s.
    void slideBanner(const std::shared_ptr<engine::Node>& banner, float inX, float y);

    void setSkillTouch(bool on);
    // A booster button's tap, through the rules.
    void tapBooster(int slot);
    void setBoosterTouch(bool on);

    // Folds an open settings fan, whose own mask then goes.
    void foldSettingFan();

    bool leaveWhenClosed_ = false;
    int goalTotal_ = 0;
    // The level is decided: the character's win or loss loops on.
    bool characterDone_ = false;
    std::shared_ptr<engine::Node> readyGlow_;
};
