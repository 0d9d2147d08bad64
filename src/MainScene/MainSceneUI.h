#pragma once
// The title's dialog host: a mask that always swallows, at z 50 (above the
// title layout, under every dialog); no restore stack.

#include "Common/DlgHost.h"

class QuitGameDlg;
class RewardDiamondDlg;

class MainSceneUI : public DlgHost {
public:
    explicit MainSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    void showQuitDlg() override;
    // The reward box with these values (the welcome-back gift).
    void showWelcomeBackDlg(const std::string& title, const std::string& text, int diamonds);

    std::shared_ptr<QuitGameDlg> quitDlg;
    std::shared_ptr<RewardDiamondDlg> rewardDlg;

protected:
    int maskZOrder() const override { return 50; }
    bool maskSwallows(bool) const override { return true; }
    int infoDlgZOrder() const override;
};
