// The shop's operations of every dialog host (DlgHost): the diamond shop,
// the booster packs, a skill's charge and the store's panels, each made on
// first use. They live with the shop's dialogs, so that the host itself
// knows none of them.
#include "Common/DlgHost.h"
#include "Conf/Config.h"
#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Widgets/PurchaseDlg.h"

void DlgHost::showBuyDiamondDlg() { dialog(buyDiamondDlg, Config.integer("DLG_Z")).show(); }
void DlgHost::showBuyMultiBoosterDlg(const std::string& name) {
    dialog(buyMultiBoosterDlg, Config.integer("DLG_Z")).show(name);
}
void DlgHost::showBuyBoosterDlg(const std::string& name) { dialog(buyBoosterDlg, Config.integer("DLG_Z")).show(name); }

int DlgHost::purchaseConnectZ() const { return static_cast<int>(Config.integer("DLG_Z")); }

PurchaseDlg& DlgHost::purchasePanels(int z) { return dialog(purchaseDlg, z); }

void DlgHost::showPurchaseConnectDlg(std::function<void()> then) {
    purchasePanels(purchaseConnectZ()).showConnectingDlg(std::move(then));
}

void DlgHost::hidePurchaseConnectDlg(std::function<void()> then) {
    if (purchaseDlg) purchaseDlg->hideConnectingDlg();
    if (then) then();
}

void DlgHost::setPurchaseConnectTip(const std::string& key) {
    if (purchaseDlg) purchaseDlg->setConnectingTip(key);
}

void DlgHost::showPurchaseSuccessDlg() { purchasePanels(Config.integer("DLG_Z")).showPurchaseSuccessDlg(); }
void DlgHost::showPurchaseFailDlg() { purchasePanels(Config.integer("DLG_Z")).showPurchaseFailDlg(); }
void DlgHost::showRestoreSuccessDlg() { purchasePanels(Config.integer("DLG_Z")).showRestoreSuccessDlg(); }
void DlgHost::showRestoreFailDlg() { purchasePanels(Config.integer("DLG_Z")).showRestoreFailDlg(); }
