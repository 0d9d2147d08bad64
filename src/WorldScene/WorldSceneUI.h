#pragma once
// The map's dialog host and its HUD, in one node. Every dialog shown on the
// map counts itself here, puts the one dimming mask up and takes it down,
// hands over to a shop and comes back (the restore stack), and the map opens
// its dialogs one after another through the queue OpenDlgList of GlobalData
// before the flag walks on. The host also decides what a tap on a level
// leads to (doLvEnter) and draws the HUD: the top bar (lives, the time to
// the next life, diamonds), the column of event buttons and the bottom bar.
//
// The one class is split by concern: WorldSceneUI.cpp (the node and its
// HUD), WorldSceneDlgHost.cpp (the count, the mask, the restore stack, the
// queue and every show operation) and WorldSceneLevelEntry.cpp (what a tap
// on a level opens, the entry dialog's booster counts, and the step past an
// episode's lock). The shop, the
// events and the side panel add their dialogs in files of their own.
//
// The mask swallows touches only for the level-entry dialog. While any
// dialog counts itself the scene refuses map drags, and the level buttons
// under a mask that lets touches through open nothing (doLvEnter refuses
// while a dialog is open), so a tap can never stack a second dialog over one
// that is up.
//
// The side panel (SideDlg) is made with the host and kept for the map's
// life. The shop's dialogs are the host's own (DlgHost). Dialogs of the
// events come with their own modules; until then each of their show
// operations is logged here, and what its closing would lead to (the next
// queued dialog, the pending walk, a continuation) follows at once, so the
// map never waits for a dialog that cannot open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/DlgHost.h"
#include "Lib/Signal.h"
#include "engine/core/ClippingNode.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"

class WorldScene;
class InfoDlg;
class QuitGameDlg;
class EnterDlg;
class HavingFunDlg;
class RateDlg;
class NewEpisodeStartDlg;
class NoMoreLevelDlg;
class SuperStreakDlg;
class SuperStreakStartDlg;
class CrossPromotionDialog;
class TeachDlg;
class AchievementBoard;
class BuyLifeDlg;
class MineDlg;
class SuperSaleDlg;
class LotteryDialog;
class Task;
class SideDlg;
class UnlockDlg;
class FBAskForLifeDialog;
class FBInviteFriendsDialog;
class ConnectFacebookDlg;

class WorldSceneUI : public DlgHost {
public:
    static std::shared_ptr<WorldSceneUI> create(std::weak_ptr<SceneBase> scene);
    explicit WorldSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    std::shared_ptr<WorldScene> mapScene() const;

    // --- the HUD (WorldSceneUI.cpp) ------------------------------------------
    void setGold(int n) override;
    void updateUI();
    void setLife(int n);
    void setRecoverTime(const std::string& text);
    void setUIUnlimitdLifeStatus(bool on);
    void updateUnlimitedLifeUI(double secondsLeft);
    void RefreshFunctionButtons();
    void InitWroldTask();
    void SetGemTaskPercent(double percent);
    void IncreaseTopUIZOrder();
    void ResetTopUIZOrder();
    void setTestFacebookID();

    // --- the host (WorldSceneDlgHost.cpp) ------------------------------------
    bool hasDlgActive() const { return dlgNest > 0; }
    // The closing step: without a pending restore the count and the mask
    // come down; then one queued dialog opens, or, with the queue empty and
    // MoveForward set, the flag walks.
    void processDlgOut() override;
    // The message box, above everything on the map (z 99999).
    void showInfoDlg(const std::string& text) override;
    void showQuitDlg() override;
    void onMaskTouchEnded() override;
    void showTextTeachDlg(const std::string& lesson) override;
    void addWatchVideoMove() override;
    // A mask of alpha 0 that lets touches through, when the slot is empty.
    void addTeachBlackMask();
    // The queue, then the pending walk (the second half of the closing step;
    // also after the sale dialog that the offer's end took away).
    void openNextOrWalk();
    // Opens a map dialog by its queue name; false for a name it does not know.
    bool showDialog(const std::string& name);
    // One banner per achievement kind, 2.5 s apart.
    void achievementBoardList(std::vector<int> kinds);
    // The side panel, made with the host: whether it is out or sliding,
    // and sliding it out (a touch released on the mask).
    virtual bool sideDlgActive() const;
    virtual void hideMessageDlg();
    // The start-booster lesson's spotlight.
    void resetShape();
    void removeTeach();
    // Whether the lesson dialog shows (the start-booster lesson runs).
    bool teachShowing() const { return teachShowing_; }

    // The map's own dialogs.
    void showEnterDlg(int level);
    void showHavingFunDlg();
    void showRateDlg();
    void showNewEpisodeStartDlg();
    void showNoMoreLevelDlgDlg();
    void showCrossPromotionDlg(std::function<void()> then = {});
    // The dialogs of the shop and the events.
    void showBuyLifeDlg();
    void showMineDlg();
    // The prize wheel, refused while any dialog is open (a walk's mask comes
    // down then); the HUD's top bar is raised above it while it is up so the
    // prizes can be seen landing. The buy-lives dialog's link opens it here.
    void showLotteryDlg(std::function<void()> then = {});
    // The gem tasks; `then` runs after they have closed.
    void ShowTask(std::function<void()> then = {});
    void showSuperSaleDlg();
    void showSuperStreakStartDlg();
    void showSuperStreakDlg(const std::string& status) override;
    // The episode-unlock dialog, which only its own restore entry reopens.
    void showUnlockDlg(int level);
    void updateEpisodeUnlock();
    // The social pickers and the invitation to connect, each made on first
    // use: asking friends for lives (z 1001), inviting friends (z 1000,
    // which nothing calls) and the connect invitation (queue name
    // "ConnectFacebookDlg", which nothing queues).
    void showAskForLifeDlg();
    void showInviteFriendDlg();
    void showConnectFacebookDlg();

    // --- the level entry (WorldSceneLevelEntry.cpp) --------------------------
    // What a tap on a level, or the end of the walk, opens.
    void doLvEnter(int level);
    // The entry dialog's start-booster counts.
    void setStartBoosterNum(const std::string& name) override;
    // After the new-episode dialog: the next level becomes current and the
    // flag walks there.
    void unlockMapLock();

    int lvToEnter = 0;
    std::shared_ptr<engine::Node> forwardMaskLayer;
    // Takes the walk's touch mask down (nothing when none is up;
    // WorldSceneDlgHost.cpp).
    void removeForwardMask();
    std::shared_ptr<engine::ClippingNode> clip;
    // The start-booster lessons' text panel, and the achievement banner;
    // each made on first use.
    std::shared_ptr<TeachDlg> teachDlg;
    std::shared_ptr<AchievementBoard> achievementBoard;
    // The side panel, for the map scene's life.
    std::shared_ptr<SideDlg> sideDlg;
    bool mineBtnCDFinish = true;

    std::shared_ptr<engine::ui::LayoutNode> topNode, topFunctions, bottomUI;
    std::shared_ptr<engine::ui::Widget> buyDiamondBtn, buyLifeBtn;
    std::shared_ptr<engine::Node> lifeRecoverTmLabel, unlimitedImg, diamondNumLabel, lifeNumLabel, diamondImg, lifeImg;
    std::shared_ptr<engine::Node> funcBtn1, funcBtn2, funcBtn3;
    std::shared_ptr<engine::ui::Widget> superSaleBtn, superStreakBtn, BtnGemTask, mineBtn, lotteryBtn, crossPromotionBtn;
    std::shared_ptr<engine::Node> superSaleBtnTmLabel, superStreakBtnTmLabel, GemTask, gemTaskLabel, barHead, mineNode;
    std::shared_ptr<engine::ui::LoadingBar> bar;
    std::shared_ptr<engine::Node> numberOfLotteryChance, facebookIDLabel;

    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<QuitGameDlg> quitDlg;
    std::shared_ptr<EnterDlg> enterDlg;
    std::shared_ptr<HavingFunDlg> havingFunDlg;
    std::shared_ptr<RateDlg> rateDlg;
    std::shared_ptr<NewEpisodeStartDlg> newEpisodeStartDlg;
    std::shared_ptr<NoMoreLevelDlg> noMoreLevelDlg;
    std::shared_ptr<SuperStreakDlg> superStreakDlg;
    std::shared_ptr<SuperStreakStartDlg> superStreakStartDlg;
    std::shared_ptr<CrossPromotionDialog> crossPromotionDialog;
    std::shared_ptr<BuyLifeDlg> buyLifeDlg;
    std::shared_ptr<MineDlg> mineDlg;
    std::shared_ptr<SuperSaleDlg> superSaleDlg;
    std::shared_ptr<LotteryDialog> lotteryDialog;
    std::shared_ptr<Task> task;
    std::shared_ptr<UnlockDlg> unlockDlg;
    std::shared_ptr<FBAskForLifeDialog> askForLifeDlg;
    std::shared_ptr<FBInviteFriendsDialog> inviteFriendsDlg;
    std::shared_ptr<ConnectFacebookDlg> connectFacebookDlg;

protected:
    // WorldSceneDlgHost.cpp
    int maskZOrder() const override;
    bool maskSwallows(bool asked) const override { return asked; }
    bool reopenDlg(const std::string& name) override;
    // The connecting panel stands over the map's dialogs.
    int purchaseConnectZ() const override;

private:
    // WorldSceneUI.cpp
    void init();
    void buildTopBar();
    void buildFunctions();
    void buildBottomBar();
    void buyDiamondBtnClicked();
    void buyLifeBtnClicked();
    void superSaleBtnClicked();
    void superStreakBtnClicked();
    void gemTaskBtnClicked();
    void mineBtnClicked();
    void lotteryBtnClicked();
    void crossPromotionBtnClicked();
    // The developer buttons of the bottom bar, hidden unless SHOW_TEST_LEVEL
    // or TEST_DIAMOND is on.
    void openAllBtnClicked();
    void addDiamondBtnClicked();
    void clearDiamondBtnClicked();

    bool teachShowing_ = false;
    Subscription unlimitedLifeEnded_;
};
