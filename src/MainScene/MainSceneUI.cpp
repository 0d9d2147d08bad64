#include "MainScene/MainSceneUI.h"

#include "Conf/Config.h"
#include "Widgets/RewardDiamondDlg.h"
#include "WorldScene/QuitGameDlg.h"

int MainSceneUI::infoDlgZOrder() const { return Config.integer("DLG_Z"); }

void MainSceneUI::showQuitDlg() {
    if (!quitDlg) {
        quitDlg = QuitGameDlg::create(scene_);
        addChild(quitDlg, Config.integer("DLG_Z") + 1000);
    }
    quitDlg->show();
}

void MainSceneUI::showWelcomeBackDlg(const std::string& title, const std::string& text, int diamonds) {
    if (!rewardDlg) {
        rewardDlg = RewardDiamondDlg::create(scene_);
        addChild(rewardDlg, Config.integer("DLG_Z"));
    }
    rewardDlg->show(title, text, diamonds);
}
