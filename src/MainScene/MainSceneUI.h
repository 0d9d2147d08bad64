#pragma once
// The title's dialog host and the title itself: the layout
// "MainScene/MainLayer.csb" (added to the root layer under the host and its
// dialogs), Play, the waiting mark and the dialogs of the title. The mask
// always swallows, at z 50 (above the title layout, under every dialog);
// there is no restore stack.
//
// Play sends the login report to the account service and goes on to the map
// once it has answered, whatever the answer. Play stays active while the
// report is on its way, and each tap sends a report, but only the first
// answer leads on: a later one finds the title leaving (or gone) and does
// nothing, so the map is entered once.

#include "Common/DlgHost.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/Widget.h"

class InfoDlg;
class QuitGameDlg;
class RewardDiamondDlg;

class MainSceneUI : public DlgHost {
public:
    static constexpr const char* kLayout = "MainScene/MainLayer.csb";

    // Builds the title for `scene` (reseeding the random generator from the
    // clock) and adds its layout to the scene's root layer at z 1.
    static std::shared_ptr<MainSceneUI> create(std::weak_ptr<SceneBase> scene);
    explicit MainSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    // The message box, at DLG_Z.
    void showInfoDlg(const std::string& text) override;
    void showQuitDlg() override;
    // The reward box with these values (the welcome-back gift).
    void showWelcomeBackDlg(const std::string& title, const std::string& text, int diamonds);
    // Play at y 240 and the social button hidden; on frames shorter than
    // 16:9 Play rises towards y 390 at 4:3, and the bubble piles above it
    // and the waiting mark below it move with it. The flag changes nothing.
    void updateUIForFacebookStatus(bool loggedIn);
    // Play's idle pulse.
    void showStartGameBtn();

    // Play's work, on its release.
    void startBtnClicked();
    // True from the first login answer on: the title is on its way to the map.
    bool leaving() const { return leaving_; }

    std::shared_ptr<engine::ui::LayoutNode> mainNode;
    std::shared_ptr<engine::Node> bottom;
    std::shared_ptr<engine::ui::Widget> startBtn;
    std::shared_ptr<engine::ui::Widget> connectFacebookBtn;
    std::shared_ptr<engine::Node> startLabel;
    std::shared_ptr<engine::Node> connectFacebookLabel;
    std::shared_ptr<engine::Node> connectReward;
    // The waiting mark, shown while the login report is on its way.
    std::shared_ptr<engine::Node> waitingMark;

    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<QuitGameDlg> quitDlg;
    std::shared_ptr<RewardDiamondDlg> rewardDlg;

protected:
    int maskZOrder() const override { return 50; }
    bool maskSwallows(bool) const override { return true; }

private:
    void init();
    void onLoginAnswered();
    // The social button's work; the button itself stays hidden.
    void connectFacebookClicked();

    bool leaving_ = false;
};
