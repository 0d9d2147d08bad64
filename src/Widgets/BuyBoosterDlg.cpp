/*
 * Sells one booster for diamonds, which are kept in the player's record as Gold. show checks the
 * id, fills the labels and settles whether this purchase is free; the buy button then either
 * charges and reports success, or leads to the diamond dialog when Gold falls short. Both ways
 * leave through purchaseHide, while the close button takes the animated hide.
 */
#include "Widgets/BuyBoosterDlg.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Widgets/ShopBalanceBadge.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Widget.h"

std::shared_ptr<BuyBoosterDlg> BuyBoosterDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<BuyBoosterDlg>(std::move(scene));
}

void BuyBoosterDlg::init() {
    openLayout("Common/BuyBoosterDlg.csb", gUpDlgPos);
    bindButton("BtnClose", &BuyBoosterDlg::btnCloseBuyBoosterDlgClicked);
    bindButton("BtnBuy", &BuyBoosterDlg::btnBuyClicked);
    SafeRunAction(control("BtnBuy"), Action::getButtonStandbyAction());
    ShopBalanceBadge::prepare(control("TopBuyDiamond"));
}

void BuyBoosterDlg::show(const std::string& id, Then bought) {
    const BoosterEntry* skill = gBoosterConfig.find(id);
    // A skill index of 0 means the id is no skill, so an entry in the booster config is not enough
    // by itself.
    if (!skill || skillIndexOf(id) == 0) {
        Log::w("BuyBoosterDlg: \"%s\" is no skill", id.c_str());
        return;
    }
    if (!beginShow()) return;
    name = id;
    bought_ = std::move(bought);
    GlobalData["PurchasingBooster"] = id;
    if (auto holder = control("BoosterImgNode")) {
        // The dialog can be shown again for another booster, so the previous icon has to go first.
        holder->removeAllChildren();
        holder->addChild(engine::Sprite::createWithSpriteFrameName(skill->Icon));
    }
    setLabel("BoosterName", skill->Desc);
    setLabel("DiamondNum", std::to_string(skill->Price));
    setLabel("TopDiamondNum", std::to_string(UserData.integer("Gold")));
    setLabel("Title", skill->Name);
    SafeSetVisible(control("TopBuyDiamond"), false);
    freePurchase = gCurrentLevel == 7 && id == "Fire" && GlobalData.get("TeachBuyFireSKill").isTrue();
    // The offer is used up when the dialog opens, not when the player buys; freePurchase carries
    // it until the button is pressed.
    if (freePurchase) GlobalData["TeachBuyFireSKill"] = false;
    setLabel("BuyBtnLabel", gLanguage[freePurchase ? "Free" : "Buy"]);
    SafeSetVisible(control("Delete"), freePurchase);
    const bool inLevel = sceneName() == "GameScene";
    runAction(Action::getUpDlgInAction(ShopBalanceBadge::onArrival(control("TopBuyDiamond"), inLevel)));
}

void BuyBoosterDlg::hide() {
    if (!beginHide()) return;
    SafeSetVisible(control("TopBuyDiamond"), false);
    runExit(Action::getUpDlgOutAction(), {});
}

// Closes without the slide-out: running actions, a slide-in still under way among them, are
// stopped and the next dialog follows through the callback.
void BuyBoosterDlg::purchaseHide(Then then) {
    stopAllActions();
    state_ = State::Closing;
    endHide(std::move(then));
}

void BuyBoosterDlg::btnCloseBuyBoosterDlgClicked() { hide(); }

void BuyBoosterDlg::btnBuyClicked() {
    if (!isOpen()) return;
    auto h = host();
    if (!h) return;
    const BoosterEntry* skill = gBoosterConfig.find(name);
    const int price = skill ? skill->Price : 0;
    std::weak_ptr<DlgHost> weak = h;
    // The price may use up the balance exactly: Gold 30 at price 30 passes and leaves 0, while
    // Gold 29 goes on to the diamond dialog.
    if (freePurchase || UserData.integer("Gold") >= price) {
        if (!freePurchase)
            UserData.saveInt("Gold", "Gold", UserData.integer("Gold") - price, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        if (bought_) bought_();
        h->removeDlgNest();
        purchaseHide([weak] {
            if (auto host = weak.lock()) host->showPurchaseSuccessDlg();
        });
        return;
    }
    // Nothing is charged here and bought_ does not run; the host is given this dialog's name to
    // restore before the diamond dialog takes its place.
    h->addRestore("BuyBoosterDlg");
    purchaseHide([weak] {
        if (auto host = weak.lock()) host->showBuyDiamondDlg();
    });
}
