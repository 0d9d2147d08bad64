/*
 * Sells packs of one booster for diamonds. show() copies the four sizes and prices from the
 * booster's configuration into packs_, and a tap buys from that copy. A paid pack changes the
 * balance and the stock together, refreshes the host's displays and leads to the success panel. A
 * short balance leads to the diamond shop, with a restore entry that brings this dialog back.
 */
#include "Widgets/BuyMultiBoosterDlg.h"

#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/Purchase.h"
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

// Also the list of boosters this dialog sells, since show() refuses an id whose slot is 0.
int BuyMultiBoosterDlg::reportSlot(const std::string& id) {
    if (id == "ColorBall") return 1;
    if (id == "GuideLine") return 2;
    if (id == "ThreeBall") return 3;
    if (id == "DragonEgg") return 4;
    if (id == "Add5Ball") return 10;
    if (id == "RandomFillOneSkill") return 11;
    return 0;
}

std::shared_ptr<BuyMultiBoosterDlg> BuyMultiBoosterDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<BuyMultiBoosterDlg>(std::move(scene));
}

void BuyMultiBoosterDlg::init() {
    openLayout("Common/BuyMultiBoosterDlg.csb", gUpDlgPos);
    bindButton("BtnClose", &BuyMultiBoosterDlg::btnCloseClicked);
    std::weak_ptr<BuyMultiBoosterDlg> weak = std::static_pointer_cast<BuyMultiBoosterDlg>(shared_from_this());
    for (int i = 1; i <= 4; ++i) {
        bindWidget("Buy" + std::to_string(i), [weak, i] {
            if (auto self = weak.lock()) self->buyBoosterBtnClicked(i);
        });
    }
    ShopBalanceBadge::prepare(control("TopBuyDiamond"));
}

void BuyMultiBoosterDlg::show(const std::string& id, Then bought) {
    const BoosterEntry* booster = gBoosterConfig.find(id);
    // Checked before beginShow, so a refused id changes neither the dialog's state nor its fields.
    if (!booster || reportSlot(id) == 0) {
        Log::w("BuyMultiBoosterDlg: no booster pack of \"%s\"", id.c_str());
        return;
    }
    if (!beginShow()) return;
    // Set only after beginShow agrees; a refused show must not swap the booster under a dialog
    // that is already open.
    name = id;
    bought_ = std::move(bought);
    GlobalData["PurchasingBooster"] = id;
    setLabel("TopDiamondNum", std::to_string(UserData.integer("Gold")));
    for (int i = 1; i <= 4; ++i) {
        const auto k = static_cast<size_t>(i - 1);
        // Buttons count from 1 and the arrays from 0, so Buy3 takes BuyCount[2]. The stored copy
        // makes the charge match the label.
        packs_[k] = {booster->BuyCount[k], booster->packPrice(static_cast<int>(k))};
        const std::string n = std::to_string(i);
        if (auto holder = control("ImgNode" + n)) {
            // The dialog is reused, and without this the icon of an earlier booster would stay
            // under the new one.
            holder->removeAllChildren();
            auto icon = engine::Sprite::createWithSpriteFrameName(booster->Icon);
            icon->setScale(0.4f);
            holder->addChild(icon);
        }
        setLabel("ItemNum" + n, std::to_string(packs_[k].qnt));
        setLabel("Price" + n, std::to_string(packs_[k].price));
        // The first pack has no discount label; a BuyDiscount of 10 ends the others' text in
        // "10%".
        if (i >= 2) setLabel("Discount" + n, gLanguage["Save"] + " " + std::to_string(booster->BuyDiscount[k]) + "%");
    }
    setLabel("BuyBoosterTip", booster->Desc);
    setLabel("BoosterTitle", booster->Name);
    SafeSetVisible(control("TopBuyDiamond"), false);
    const bool inLevel = sceneName() == "GameScene";
    runAction(Action::getUpDlgInAction(ShopBalanceBadge::onArrival(control("TopBuyDiamond"), inLevel)));
}

void BuyMultiBoosterDlg::hide(Then then) {
    if (!beginHide()) return;
    SafeSetVisible(control("TopBuyDiamond"), false);
    auto h = host();
    runExit(Action::getUpDlgOutAction(), [h, then] {
        if (h) h->endDetourExit(then);
    });
}

// Leaves without a slide: running actions are stopped and the state is set to Closing by hand,
// because beginHide is not called on this path.
void BuyMultiBoosterDlg::purchaseHide(Then then) {
    stopAllActions();
    state_ = State::Closing;
    auto h = host();
    endHide([h, then] {
        if (then) then();
        else if (h) h->removeDlgNest();
    });
}

void BuyMultiBoosterDlg::btnCloseClicked() { hide(); }

void BuyMultiBoosterDlg::buyBoosterBtnClicked(int pack) {
    // The range check protects the index into packs_ below.
    if (!isOpen() || pack < 1 || pack > 4) return;
    auto h = host();
    if (!h) return;
    const Pack p = packs_[static_cast<size_t>(pack - 1)];
    const long long gold = UserData.integer("Gold");
    std::weak_ptr<DlgHost> weak = h;
    if (gold < p.price) {
        Purchase::noGoldLevel();
        // Pushed before hide, so that the exit sees a pending restore and runs the step that opens
        // the diamond shop.
        h->addRestore("BuyMultiBoosterDlg");
        hide([weak] {
            if (auto host = weak.lock()) host->showBuyDiamondDlg();
        });
        return;
    }
    // Payment and stock in one flush: neither goes without the other.
    UserData.saveInt("Gold", "Gold", gold - p.price, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt(name, name, UserData.integer(name) + p.qnt, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    h->setGold(static_cast<int>(UserData.integer("Gold")));
    const BoosterEntry* booster = gBoosterConfig.find(name);
    // Boosters of type "Start" have a display of their own on the host; the other types share
    // setBoosterNum.
    if (booster && booster->Type == "Start") h->setStartBoosterNum(name);
    else h->setBoosterNum(name);
    // Runs after the flush, so the callback finds the new balance and stock already saved.
    if (bought_) bought_();
    if (booster && booster->Type == "Game") Analytics::recEventValue(name + "BuySuccess", 1);
    // The success panel drops this entry when it closes, so after a purchase the next older dialog
    // returns and not this one.
    h->addRestore("BuyMultiBoosterDlg");
    purchaseHide([weak] {
        if (auto host = weak.lock()) host->showPurchaseSuccessDlg();
    });
}
