#include "Widgets/RewardDiamondDlg.h"

#include "Common/Action.h"
#include "Common/UserData.h"
#include "Common/RunGlobals.h"
#include "Lang/Language.h"

std::shared_ptr<RewardDiamondDlg> RewardDiamondDlg::create(std::weak_ptr<SceneBase> scene) {
    auto dlg = std::make_shared<RewardDiamondDlg>(std::move(scene));
    dlg->init();
    return dlg;
}

void RewardDiamondDlg::init() {
    loadLayout("Common/RewardDiamondDlg.csb");
    layout_->setScale(GetDlgScale(sceneName(), true));
    park({gVisibleOrigin.x + gVisibleSize.width / 2, gVisibleOrigin.y + 1.5f * gVisibleSize.height});
    bindButton("BtnClose", &RewardDiamondDlg::collectClicked);
    bindButton("BtnOk", &RewardDiamondDlg::collectClicked);
    setLabel("LabelOk", gLanguage["OK"]);
}

void RewardDiamondDlg::show(const std::string& title, const std::string& info, int amount) {
    if (!beginShow()) return;
    amount_ = amount;
    setLabel("Title", title);
    setLabel("InfoLabel", info);
    setLabel("DiamondNum", "+" + std::to_string(amount));
    runAction(Action::getUpDlgInAction());
}

void RewardDiamondDlg::collectClicked() {
    if (!beginHide()) return;
    // Flushed at once: a reward the player has seen must survive the app
    // being closed right after.
    UserData.saveInt("Gold", "Gold", UserData.get("Gold").toInt() + amount_, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    runExit(Action::getUpDlgOutAction(), {});
}
