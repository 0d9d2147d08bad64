/*
 * Shows the stages of a store purchase: a connecting panel that is built and destroyed each time,
 * and result panels that are built once and reused. The holder creates the panels and counts the
 * connecting one in the host. A result panel, when closed, uses the host's restoreCount to decide
 * whether an earlier dialog returns or the chain ends.
 */
#include "Widgets/PurchaseDlg.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/ui/LayoutLoader.h"

namespace {
constexpr int kPanelZ = 100;
}

std::shared_ptr<PurchaseDlg> PurchaseDlg::createPurchaseDlg(std::weak_ptr<SceneBase> scene) {
    return std::make_shared<PurchaseDlg>(std::move(scene));
}

// Null once the scene is gone or while it has no ui, so each caller checks before use.
std::shared_ptr<DlgHost> PurchaseDlg::host() const {
    auto s = scene_.lock();
    return s ? s->ui : nullptr;
}

void PurchaseDlg::showConnectingDlg(Then then) {
    // A second show neither builds nor counts again, which keeps the host's count matched to the
    // single removal in hideConnectingDlg.
    if (connecting_) {
        if (then) then();
        return;
    }
    // The lambda is called at once, so this is a string, empty when the scene is gone.
    auto sceneName = [this] {
        auto s = scene_.lock();
        return s ? s->name : std::string();
    }();
    connecting_ = engine::ui::loadLayout("Common/PurchaseConnectDlg.csb");
    connecting_->setScale(GetDlgScale(sceneName));
    connecting_->setPosition(gUpDlgPos);
    addChild(connecting_, kPanelZ);
    SafeSetString(UILoader::seekNodeByName(connecting_, "Title"), gLanguage["Working"]);
    setConnectingTip("ConnectingStoreTip");
    // One full turn takes 6 seconds, 60 degrees a second, repeated until the panel is removed.
    SafeRunAction(UILoader::seekNodeByName(connecting_, "StatusImg"),
                  engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
    if (auto h = host()) h->addDlgNest();
    connecting_->runAction(Action::getUpDlgInAction(std::move(then)));
}

bool PurchaseDlg::hideConnectingDlg() {
    if (!connecting_) return false;
    connecting_->removeFromParent();
    // Clearing the pointer makes connecting() false and lets the next show build a new panel.
    connecting_.reset();
    if (auto h = host()) h->removeDlgNest();
    return true;
}

void PurchaseDlg::setConnectingTip(const std::string& key) {
    // Without a connecting panel the call does nothing, so a late tip does no harm.
    if (connecting_) SafeSetString(UILoader::seekNodeByName(connecting_, "ConnectingTip"), gLanguage[key]);
}

PurchaseResultPanel& PurchaseDlg::success() {
    if (!success_) {
        success_ = PurchaseResultPanel::create(scene_, PurchaseResultPanel::Kind::Success, false);
        addChild(success_, kPanelZ);
    }
    return *success_;
}

PurchaseResultPanel& PurchaseDlg::fail(bool restore) {
    if (!fail_) {
        fail_ = PurchaseResultPanel::create(scene_, PurchaseResultPanel::Kind::Fail, restore);
        addChild(fail_, kPanelZ);
    }
    return *fail_;
}

// Purchase and restore share one success panel; the flag picks its texts at each show.
void PurchaseDlg::showPurchaseSuccessDlg() { success().show(false); }
void PurchaseDlg::showRestoreSuccessDlg() { success().show(true); }
void PurchaseDlg::showPurchaseFailDlg() { fail(false).show(false); }
void PurchaseDlg::showRestoreFailDlg() { fail(true).show(true); }

// --- the result panels -----------------------------------------------------------

std::shared_ptr<PurchaseResultPanel> PurchaseResultPanel::create(std::weak_ptr<SceneBase> scene, Kind kind,
                                                                 bool restoreTexts) {
    auto panel = std::make_shared<PurchaseResultPanel>(std::move(scene), kind, restoreTexts);
    panel->init();
    return panel;
}

void PurchaseResultPanel::init() {
    const bool success = kind_ == Kind::Success;
    openLayout(success ? "Common/PurchaseSuccessDlg.csb" : "Common/PurchaseFailDlg.csb", gUpDlgPos);
    bindButton("BtnOk", &PurchaseResultPanel::closeClicked);
    bindButton("BtnClose", &PurchaseResultPanel::closeClicked);
    setLabel("LabelOk", gLanguage["OK"]);
    if (success) {
        SafeRunAction(control("BtnOk"), Action::getButtonStandbyAction());
    } else {
        // The texts of the failure that built the panel stay for the scene.
        setLabel("Title", gLanguage[restoreTexts_ ? "Oops" : "PurchaseFail"]);
        setLabel("FailTip", gLanguage["PurchaseFailTip"]);
    }
}

void PurchaseResultPanel::show(bool restore) {
    if (!beginShow()) return;
    if (kind_ == Kind::Success) {
        setLabel("Title", gLanguage[restore ? "RestorePurchase" : "ItemAdded"]);
        setLabel("SuccessTip", gLanguage[restore ? "RestorePurchaseSuccess" : "PurchaseSuccess"]);
    }
    runAction(Action::getUpDlgInAction());
}

void PurchaseResultPanel::closeClicked() {
    // Lets one tap through; a second would settle the restore stack twice.
    if (!beginHide()) return;
    stopAllActions();
    auto h = host();
    // Both captures are copies, so the closing step reads nothing from the panel.
    endHide([h, success = kind_ == Kind::Success] {
        if (!h) return;
        // With restoreCount 2, a success drops the buyer's entry to leave 1, and the older dialog
        // reopens. With 1 it falls to 0 and the chain ends. A failure skips this step, so a count
        // of 1 reopens the buyer itself.
        if (success && h->restoreCount > 0) {
            // The dialog that bought is done: its entry goes unopened.
            --h->restoreCount;
            h->removeDlgNest();
        }
        if (h->restoreCount > 0) h->restoreDlg();
        else h->processDlgOut();
    });
}
