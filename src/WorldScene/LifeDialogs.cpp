#include "WorldScene/LifeDialogs.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/LifeManager.h"
#include "Common/RunGlobals.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace {

void pulse(const std::shared_ptr<engine::Node>& button) { SafeRunAction(button, Action::getButtonStandbyAction()); }

int dlgZ() { return static_cast<int>(Config.integer("DLG_Z")); }

// With nothing to buy (lives full or unlimited) the panel drops the strip
// of its buy buttons, which would stand empty: this much shorter, its
// rounded border kept.
constexpr float kNoBuyingCut = 220;
constexpr float kPanelBorder = 48;

// The first shortage of diamonds of a player who never paid is reported
// once, with the level it happened at.
void noGoldLevel() {
    if (UserData.integer("MoneyPayed") != 0 || UserData.on("RecNoGold")) return;
    UserData.saveBool("RecNoGold", "RecNoGold", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    Analytics::recEventValue("NoGoldLevel", UserData.get("Level"));
}

}  // namespace

// --- buy lives -----------------------------------------------------------------

std::shared_ptr<BuyLifeDlg> BuyLifeDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<BuyLifeDlg>(std::move(scene));
}

std::shared_ptr<WorldSceneUI> BuyLifeDlg::mapHost() const { return std::dynamic_pointer_cast<WorldSceneUI>(host()); }

void BuyLifeDlg::init() {
    openLayout("WorldScene/BuyLifeDlg.csb", {-gDesignSize.width, gDesignSize.height / 2 - 30});
    bindButton("CancelBuyLifeDlg", &BuyLifeDlg::closeBtnClicked);
    bindButton("BtnRefillLives", &BuyLifeDlg::buyFullLife);
    bindButton("BtnRewardVideo", &BuyLifeDlg::btnRewardVideoClicked);
    bindButton("BtnLottery", &BuyLifeDlg::btnLotteryClicked);
    // Asking friends for lives is not offered: its button stays hidden.
    bindButton("BtnAskFriend", &BuyLifeDlg::btnAskFriendClicked);
    setLabel("Title", gLanguage["GetMoreLives"]);
    setLabel("TM_Label1", gLanguage["TimeToNextLife"]);
    setLabel("LabelRefillLives", gLanguage["RefillLives"]);
    setLabel("LabelWatchAd", gLanguage["WatchAd"]);
    setLabel("LabelAskFriends", gLanguage["AskFriends"]);
    setLabel("RefillPrice", std::to_string(kLifePrice));
    for (const char* b : {"BtnRefillLives", "BtnRewardVideo", "BtnAskFriend", "BtnLottery"}) pulse(control(b));
    panel_ = control<engine::ui::ImageView>("Bg");
    if (panel_) {
        panelSize_ = panel_->getContentSize();
        for (const auto& c : panel_->getChildren()) panelParts_.push_back({c, c->getPosition()});
    }
    // Decided once for the scene: spins used up later leave the link up.
    SafeSetVisible(control("BtnLottery"),
                   UserData.integer("NumberOfLotteryUsedToday") < Config.integer("LOTTERY_DAILY_CAP"));
}

bool BuyLifeDlg::videoOffered() const {
    return isAndroid() && Ad::isVideoAdAvailable() == true && Ad::isRewardVideoCDTimeReached(Value("NoLife"));
}

void BuyLifeDlg::placeButtons(bool video) {
    SafeSetVisible(control("BtnRewardVideo"), video);
    if (video) {
        SafeSetPosition(control("BtnRewardVideo"), {322, 218});
        SafeSetPosition(control("BtnRefillLives"), {322, 102});
    } else {
        SafeSetPosition(control("BtnRefillLives"), {322, 100});
    }
}

void BuyLifeDlg::show() {
    if (!beginShow()) return;
    auto h = mapHost();
    if (h) h->updateUI();
    setLabel("BuyLifeTip", gLanguage["AskForLivesInfo"]);
    setLabel("LifeNum", std::to_string(UserData.integer("Life")));
    if (h) h->removeForwardMask();
    showLivesState();
    SafeSetVisible(control("BtnAskFriend"), false);
    setPosition(parkAt_);
    runAction(Action::getLeftDlgInAction());
    videoWatched_ = false;
    Ad::showNativeAd();
}

// One of three states, from the lives now: below the total (the countdown
// and what buys a life), unlimited, or full.
void BuyLifeDlg::showLivesState() {
    auto tip = control("BuyLifeTip");
    const bool unlimited = UserData.on("UnlimitedLife") || UserData.on("UnlimitedLifeForever");
    const bool below = UserData.num("Life") < UserData.num("LifeTotal");
    // Unlimited lives come first: while they run nothing is for sale, even
    // with the life count below the total.
    const bool counting = !unlimited && below;
    counting_ = counting;
    fitPanel(!counting);
    SafeSetVisible(control("TM_Label"), counting);
    SafeSetVisible(control("TM_Label1"), counting);
    SafeSetVisible(control("Clock"), counting);
    SafeSetVisible(control("LifeNum"), !unlimited);
    SafeSetVisible(control("Heart"), !unlimited);
    SafeSetVisible(control("UnlimitedImg"), unlimited);
    SafeSetVisible(control("BtnRefillLives"), counting);
    if (unlimited) {
        placeButtons(false);
        SafeSetVisible(control("BtnRewardVideo"), false);
        SafeSetVisible(tip, true);
        setLabel("BuyLifeTip", gLanguage["YouHaveUnlimitedLives"]);
    } else if (below) {
        const bool video = videoOffered();
        placeButtons(video);
        // Without a video the tip says what the dialog is for.
        SafeSetVisible(tip, !video);
    } else {
        placeButtons(false);
        SafeSetVisible(control("BtnRewardVideo"), false);
        SafeSetVisible(tip, true);
        setLabel("BuyLifeTip", gLanguage["LifeFull"]);
    }
}

void BuyLifeDlg::fitPanel(bool nothingToBuy) {
    if (!panel_) return;
    const float cut = nothingToBuy ? kNoBuyingCut : 0;
    panel_->setScale9Enabled(nothingToBuy);
    panel_->setCapInsets({kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder});
    panel_->setContentSize({panelSize_.width, panelSize_.height - cut});
    // The heart stands in the middle of its plate when no countdown shares it.
    auto heart = control("Heart"), unlimited = control("UnlimitedImg");
    for (const auto& [part, at] : panelParts_) {
        auto n = part.lock();
        if (!n) continue;
        const bool centred = nothingToBuy && (n == heart || n == unlimited);
        n->setPosition(centred ? panelSize_.width / 2 : at.x, at.y - cut);
    }
}

void BuyLifeDlg::followLives() {
    if (!isOpen()) return;
    // A life that came back while the dialog is up (the clock's, or the
    // first tick counting a record's missing lives) shows here as on the
    // HUD; at the total nothing is for sale any more.
    setLabel("LifeNum", std::to_string(UserData.integer("Life")));
    const bool unlimited = UserData.on("UnlimitedLife") || UserData.on("UnlimitedLifeForever");
    const bool counting = !unlimited && UserData.num("Life") < UserData.num("LifeTotal");
    if (counting != counting_) showLivesState();
}

void BuyLifeDlg::hide(Then then) {
    if (!beginHide()) return;
    if (then) {
        if (auto h = host(); h && h->restoreCount == 0) h->removeDlgNest();
    }
    runExit(Action::getLeftDlgOutAction(), std::move(then));
}

void BuyLifeDlg::setCountdown(const std::string& text) { setLabel("TM_Label", text); }

void BuyLifeDlg::showTip(const std::string& text) {
    auto tip = engine::ui::loadLayout("Common/Tip.csb");
    auto label = UILoader::seekNodeByName(tip, "Text");
    SafeSetString(label, text);
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label)) t->setTextColor({230, 40, 40, 255});
    tip->setPosition(0, -200);
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::FadeOut::create(0.8f), engine::RemoveSelf::create()}));
    addChild(tip, dlgZ() + 1000);
}

void BuyLifeDlg::buyFullLife() {
    if (!isOpen()) return;
    auto h = mapHost();
    const long long gold = UserData.integer("Gold");
    if (gold >= kLifePrice) {
        // The balance goes first, unflushed: the life's save flushes both.
        UserData.saveInt("Gold", "Gold", gold - kLifePrice, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
        LifeManager::addUserLife(1);
        if (h) h->setGold(static_cast<int>(gold - kLifePrice));
        setLabel("LifeNum", std::to_string(UserData.integer("Life")));
        showTip(gLanguage["LifePlusOne"]);
        Analytics::recEventValue("buyFullLifeSuccess", kLifePrice);
        if (UserData.num("Life") >= UserData.num("LifeTotal")) SafeSetVisible(control("BtnRefillLives"), false);
        return;
    }
    noGoldLevel();
    if (!h) return;
    h->addRestore("BuyLifeDlg");
    std::weak_ptr<WorldSceneUI> weakHost = h;
    hide([weakHost] {
        if (auto host = weakHost.lock()) host->showBuyDiamondDlg();
    });
}

void BuyLifeDlg::btnRewardVideoClicked() {
    if (!isOpen()) return;
    std::weak_ptr<BuyLifeDlg> weak = std::static_pointer_cast<BuyLifeDlg>(shared_from_this());
    // The life goes to this dialog's own map: a reward that comes after the
    // map has gone (another scene runs) is the player's all the same, but
    // no other scene's host hears of it.
    auto onReward = [weak] {
        UserData.saveInt("LifeUseupRewardVideoPlayTM", "LifeUseupRewardVideoPlayTM", TimeManager::now(),
                         JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
        auto self = weak.lock();
        auto h = self ? self->mapHost() : nullptr;
        if (!h || !self->scene()) {
            LifeManager::addUserLife(1);
            return;
        }
        self->videoWatched_ = true;
        h->addWatchVideoMove();
    };
    if (isAndroid()) {
        Ad::ShowRewardVideo(onReward, RewardVideoPlace::Life);
        Analytics::recEventValue("btnRewardVideoClick", 1);
    } else {
        Ad::displayRewardVideoAd(Value("NoLife"), onReward);
    }
}

void BuyLifeDlg::playRewardVideoCallback() {
    setLabel("LifeNum", std::to_string(UserData.integer("Life")));
    SafeSetVisible(control("TM_Label"), true);
    SafeSetVisible(control("TM_Label1"), true);
    SafeSetVisible(control("Clock"), true);
    SafeSetVisible(control("UnlimitedImg"), false);
    SafeSetVisible(control("LifeNum"), true);
    SafeSetVisible(control("Heart"), true);
    // The video's cool-down now runs: the refill stands alone.
    placeButtons(videoOffered());
    if (UserData.num("Life") >= UserData.num("LifeTotal")) SafeSetVisible(control("BtnRefillLives"), false);
}

void BuyLifeDlg::closeBtnClicked() {
    if (!isOpen()) return;
    hide();
    if (isAndroid()) {
        if (!videoWatched_) Ad::ShowInterstitial(InterstitialPlace::BuyLifeDlgClose);
        Ad::closeNativeAd();
    }
}

void BuyLifeDlg::btnLotteryClicked() {
    if (!isOpen()) return;
    std::weak_ptr<WorldSceneUI> weakHost = mapHost();
    hide([weakHost] {
        auto h = weakHost.lock();
        if (!h) return;
        h->showLotteryDlg();
        // The wheel refused (or is not there): the mask this dialog left for
        // it must not stay up over nothing.
        if (!h->hasDlgActive()) h->removeBlackMask();
    });
}

void BuyLifeDlg::btnAskFriendClicked() {
    if (!isOpen()) return;
    auto h = mapHost();
    if (!h) return;
    if (isNetworkConnected() != true) {
        h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    if (!FacebookHelper::loggedIn()) {
        if (h->facebookConnectDlg) h->facebookConnectDlg->facebookLogin();
        return;
    }
    std::weak_ptr<WorldSceneUI> weakHost = h;
    hide([weakHost] {
        if (auto host = weakHost.lock()) host->showAskForLifeDlg();
    });
}

// --- the free diamond ------------------------------------------------------------

std::shared_ptr<MineDlg> MineDlg::create(std::weak_ptr<SceneBase> scene) { return made<MineDlg>(std::move(scene)); }

void MineDlg::init() {
    loadLayout("Common/WatchAdDlg.csb");
    park(gLeftDlgPos);
    bindButton("BtnClose", &MineDlg::closeUI);
    bindButton("BtnOk", &MineDlg::onWatchVideoClick);
    setLabel("Title", gLanguage["FreeDiamondTitle"]);
    setLabel("InfoText", gLanguage["FreeDiamondInfo"]);
    setLabel("LabelOk", gLanguage["WatchAd"]);
    pulse(control("BtnOk"));
}

void MineDlg::show() {
    if (!beginShow()) return;
    setPosition(gLeftDlgPos);
    runAction(Action::getLeftDlgInAction());
}

void MineDlg::hide() {
    if (!beginHide()) return;
    runExit(Action::getLeftDlgOutAction(), {});
}

void MineDlg::closeUI() {
    if (!isOpen()) return;
    hide();
}

void MineDlg::onWatchVideoClick() {
    if (!isOpen()) return;
    std::weak_ptr<MineDlg> weak = std::static_pointer_cast<MineDlg>(shared_from_this());
    auto onReward = [weak] {
        UserData.saveInt("MineRewardVideoPlayTM", "MineRewardVideoPlayTM", TimeManager::now(), JF::UPLOAD_DATA,
                         JF::NO_FLUSH_DATA);
        UserData.saveInt("Gold", "Gold", UserData.integer("Gold") + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        if (auto self = weak.lock(); self && self->scene()) self->afterWatchVideo();
    };
    if (isAndroid())
        Ad::ShowRewardVideo(onReward, RewardVideoPlace::FreeDiamond);
    else
        Ad::displayRewardVideoAd(Value(RewardVideoPlace::FreeDiamond), onReward);
}

void MineDlg::afterWatchVideo() {
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    if (!h) return;
    auto gem = engine::Sprite::createWithSpriteFrameName("zuanshi.png");
    gem->setPosition(h->convertToNodeSpace(
        {gVisibleOrigin.x + gVisibleSize.width / 2, gVisibleOrigin.y + gVisibleSize.height / 2}));
    h->addChild(gem, 1002);
    engine::Vec2 target = gem->getPosition();
    if (h->diamondImg) {
        const auto s = h->diamondImg->getContentSize();
        target = h->convertToNodeSpace(h->diamondImg->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    std::weak_ptr<MineDlg> weak = std::static_pointer_cast<MineDlg>(shared_from_this());
    gem->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), engine::EaseIn::create(engine::MoveTo::create(0.8f, target), 2.f),
         engine::CallFunc::create([weak] {
             if (auto self = weak.lock()) self->hide();
         }),
         engine::RemoveSelf::create()}));
}
