/*
 * Shows a reward and pays it out on closing. The amount given to show() is kept until either
 * button is tapped, and the diamonds are granted at that moment.
 */
#include "Widgets/RewardDiamondDlg.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Lang/Language.h"

std::shared_ptr<RewardDiamondDlg> RewardDiamondDlg::create(std::weak_ptr<SceneBase> scene) { return made<RewardDiamondDlg>(std::move(scene)); }

void RewardDiamondDlg::init() {
    openLayout("Common/RewardDiamondDlg.csb", aboveVisibleArea(), true);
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
    // This check makes the grant single: a second tap during the exit stops here.
    if (!beginHide()) return;
    // Granted before the exit starts, so the payout does not depend on the movement finishing.
    if (auto h = host()) h->provideDiamond(amount_);
    runExit(Action::getUpDlgOutAction(), {});
}
