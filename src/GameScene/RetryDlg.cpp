/*
 * Runs the retry dialog with its two trays of start boosters. Choosing one takes a unit from the
 * stock in UserData at once, and the tray's fromStock remembers that this unit may have to go
 * back; a booster paid for by a video leaves it false. show() resets the trays and decides the
 * video offer. Retrying with a life left keeps the choices and saves the reduced stocks, while
 * hiding, closing or retrying without a life returns the units taken.
 */
#include "GameScene/RetryDlg.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/BoosterOpen.h"
#include "Common/DlgHost.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "GameScene/LevelDlgMotion.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/EnterDlg.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/sys/Random.h"

namespace {

// An id without a config entry gives an empty name.
std::string iconOf(const std::string& id) {
    const BoosterEntry* b = gBoosterConfig.find(id);
    return b ? b->Icon : std::string();
}

long long stockOf(const std::string& id) { return UserData.integer(id); }

}  // namespace

std::shared_ptr<RetryDlg> RetryDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<RetryDlg>(std::move(scene));
}

void RetryDlg::init() {
    openLayout("GameScene/RetryDlg.csb", LevelDlgMotion::parked());
    bindButton("BtnRetry", &RetryDlg::retryBtnClicked);
    bindButton("BtnRetryBig", &RetryDlg::retryBtnClicked);
    bindButton("BtnWatchAd", &RetryDlg::watchAdBtnClicked);
    bindButton("BtnClose", &RetryDlg::btnCloseClicked);
    setLabel("RetryTip", gLanguage["YouWillGet"]);
    setLabel("LabelRetry", gLanguage["Retry"]);
    setLabel("LabelRetryBig", gLanguage["Retry"]);
    SafeSetVisible(control("Difficult"), false);
    if (auto life = control("Lostlife"))
        life->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.82f, 0.88f), engine::ScaleTo::create(0.82f, 0.8f)})));

    // The click handlers hold the dialog weakly: it owns the nodes they are bound to, and a shared
    // pointer would keep it alive in a circle.
    auto self = std::static_pointer_cast<RetryDlg>(shared_from_this());
    std::weak_ptr<RetryDlg> weak = self;
    for (int i = 1; i <= 2; ++i) {
        Tray& t = trays_[static_cast<size_t>(i - 1)];
        t.id = std::string(kStartBoosters[static_cast<size_t>(i - 1)]);
        t.root = control("Tray" + std::to_string(i));
        t.bg = UILoader::seekNodeByName(t.root, "Bg");
        t.num = UILoader::seekNodeByName(t.root, "Num");
        t.add = UILoader::seekNodeByName(t.root, "Add");
        t.selected = UILoader::seekNodeByName(t.root, "Selected");
        t.imgNode = UILoader::seekNodeByName(t.root, "ImgNode");
        t.lock = UILoader::seek<engine::ui::Widget>(t.root, "Lock");
        SafeSetVisible(t.bg, true);
        SafeSetVisible(t.num, true);
        SafeSetVisible(t.add, false);
        SafeSetVisible(t.selected, false);
        SafeSetVisible(t.lock, false);
        Action::bindClick(t.lock, [weak, i] {
            if (auto d = weak.lock()) d->startBoosterBtnClicked(i);
        });
    }
}

// The choice is kept in UserData under the booster's id plus "Selected", not in the tray, so it
// outlives this dialog.
bool RetryDlg::isSelected(const Tray& t) const { return UserData.on(t.id + "Selected"); }

void RetryDlg::setSelected(Tray& t, bool on) { UserData[t.id + "Selected"] = on; }

void RetryDlg::showStock(Tray& t) { showCount(t, stockOf(t.id)); }

// Redraws only: the selected mark is hidden but the stored choice stays. A stock of 3 shows the
// number, and 0 shows the add sign in its place.
void RetryDlg::showCount(Tray& t, long long stock) {
    SafeSetString(t.num, std::to_string(stock));
    SafeSetVisible(t.bg, stock > 0);
    SafeSetVisible(t.num, stock > 0);
    SafeSetVisible(t.add, stock <= 0);
    SafeSetVisible(t.selected, false);
}

// Unlike showCount, this also stores the choice, so callers need not set it themselves.
void RetryDlg::showSelected(Tray& t) {
    SafeSetVisible(t.bg, false);
    SafeSetVisible(t.num, false);
    SafeSetVisible(t.add, false);
    SafeSetVisible(t.selected, true);
    setSelected(t, true);
}

void RetryDlg::show() {
    if (!beginShow()) return;
    leaving_ = false;
    std::weak_ptr<RetryDlg> weak = std::static_pointer_cast<RetryDlg>(shared_from_this());
    for (int i = 1; i <= 2; ++i) {
        Tray& t = trays_[static_cast<size_t>(i - 1)];
        if (t.imgNode) t.imgNode->removeAllChildren();
        const std::string icon = iconOf(t.id);
        // The button is made anew at each showing, after the old children are removed, so its
        // click handler has to be bound again below.
        t.button = engine::ui::Button::create(icon, icon, icon, engine::ui::TextureSource::SpriteFrame);
        t.button->setScale(0.6f);
        if (t.imgNode) t.imgNode->addChild(t.button);
        t.open = isBoosterOpen(t.id);
        // Cleared for both trays, so a unit taken in an earlier showing cannot be given back in
        // this one.
        t.fromStock = false;
        if (t.open) {
            Action::bindClick(t.button, [weak, i] {
                if (auto d = weak.lock()) d->startBoosterBtnClicked(i);
            });
            setSelected(t, false);
            SafeSetVisible(t.lock, false);
            showStock(t);
        } else {
            t.button->setVisible(false);
            t.button->setTouchEnabled(false);
            for (const auto& n : {t.bg, t.num, t.add, t.selected}) SafeSetVisible(n, false);
            SafeSetVisible(t.lock, true);
            if (t.lock) t.lock->setTouchEnabled(true);
        }
    }
    setLevelTitle("RetryLevel", gCurrentLevel);
    decideVideoOffer();
    // The buttons start their standby motion only once the dialog has come in; the callback checks
    // that it still exists.
    runAction(engine::Sequence::create({LevelDlgMotion::comeIn(), engine::CallFunc::create([weak] {
                                            auto d = weak.lock();
                                            if (!d) return;
                                            for (const char* name : {"BtnRetry", "BtnWatchAd", "BtnRetryBig"})
                                                if (auto b = d->control(name))
                                                    b->runAction(Action::getButtonStandbyAction());
                                        })}));
}

// Offers a video from level 24 on, when one is available and the day's count is below the cap. The
// tray is drawn anew at each showing, and videoTray_ stays 0 without an offer, which
// watchAdBtnClicked relies on to ignore taps.
void RetryDlg::decideVideoOffer() {
    // The level-entry dialog's video boosters count in the same day's cap.
    const bool offer = UserData.integer("Level") > 23 && Ad::isVideoAdAvailable() == true &&
                       VideoRewardBoostersToday() < Config.integer("REWARD_BOOSTER_VIDEO_DAILY_CAP");
    videoTray_ = 0;
    if (offer) {
        auto booster = control("Booster");
        if (booster) booster->removeAllChildren();
        videoTray_ = static_cast<int>(engine::Random::range(1, 2));
        if (booster) {
            const std::string& id = trays_[static_cast<size_t>(videoTray_ - 1)].id;
            auto icon = engine::Sprite::createWithSpriteFrameName(iconOf(id));
            icon->setScale(0.45f);
            booster->addChild(icon);
        }
        if (auto text = control("Text")) {
            text->removeAllChildren();
            text->addChild(engine::Sprite::createWithSpriteFrameName(gRes["FreeBoosterImg"]));
        }
    }
    // Either the small retry button stands beside the video button, or the big one stands alone.
    SafeSetVisible(control("BtnRetry"), offer);
    SafeSetVisible(control("BtnWatchAd"), offer);
    SafeSetVisible(control("BtnRetryBig"), !offer);
}

// A tap toggles the tray: it takes a unit from the stock, or opens the purchase when there is
// none, and a tap on a chosen tray undoes the choice.
void RetryDlg::startBoosterBtnClicked(int i) {
    if (i < 1 || i > 2 || !isOpen()) return;
    Tray& t = trays_[static_cast<size_t>(i - 1)];
    const int unlock = BoosterConfig::unlockLevel(t.id);
    // The booster can be used from the level after its unlock level: with an unlock level of 9,
    // level 9 still shows the tip, which names level 10.
    if (gCurrentLevel < unlock + 1) {
        if (auto h = host()) h->showTip("Unlock at level " + std::to_string(unlock + 1));
        return;
    }
    if (!isSelected(t)) {
        const long long stock = stockOf(t.id);
        if (stock >= 1) {
            // The unit leaves the stock at once but is not saved here; the retry saves it. With 3
            // in stock, choosing leaves 2 and undoing the choice makes it 3 again.
            UserData[t.id] = stock - 1;
            t.fromStock = true;
            showSelected(t);
            return;
        }
        auto h = host();
        if (!h) return;
        h->addRestore("EnterDlg");
        GlobalData["PurchasingBooster"] = t.id;
        std::weak_ptr<DlgHost> weakHost = h;
        const std::string id = t.id;
        // The purchase opens as the step after the exit. The callback carries its own copy of the
        // id and a weak host, so it does not depend on this dialog still being there.
        hide([weakHost, id] {
            if (auto host = weakHost.lock()) host->showBuyMultiBoosterDlg(id);
        });
        return;
    }
    setSelected(t, false);
    // Only a unit that came from the stock goes back; undoing a booster given by a video adds
    // nothing.
    if (t.fromStock) UserData.saveInt(t.id, t.id, stockOf(t.id) + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    t.fromStock = false;
    showStock(t);
}

// Returns the units taken for the chosen trays, saving them when `save` is set and otherwise
// changing only the value in UserData. The choice itself stays set.
void RetryDlg::giveBackSelections(bool save) {
    // RandomFillOneSkill first, then Add5Ball.
    for (int i = 2; i >= 1; --i) {
        Tray& t = trays_[static_cast<size_t>(i - 1)];
        if (!isSelected(t) || !t.fromStock) continue;
        // Clearing the mark first makes the return happen once: a second call skips this tray.
        t.fromStock = false;
        if (save) UserData.saveInt(t.id, t.id, stockOf(t.id) + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        else UserData[t.id] = stockOf(t.id) + 1;
    }
}

void RetryDlg::hide(Then then) {
    if (!beginHide()) return;
    // The entry and standby motions must end before the exit starts; stopping them later would
    // stop the exit as well.
    if (layout_) layout_->stopAllActions();
    stopAllActions();
    runExit(LevelDlgMotion::goOut(gDesignSize.width), std::move(then));
    giveBackSelections(true);
    // The choices are still set after the return, which is how the trays to redraw are found; they
    // now show the stock with the unit back in it.
    for (Tray& t : trays_)
        if (isSelected(t)) showStock(t);
}

void RetryDlg::setStartBooster1(int stock) { showCount(trays_[0], stock); }

void RetryDlg::setStartBooster2(int stock) { showCount(trays_[1], stock); }

// leaving_ lets one tap through until the next show(), so a double tap cannot switch scenes twice
// or return units after the retry has begun.
void RetryDlg::retryBtnClicked() {
    if (!isOpen() || leaving_) return;
    leaving_ = true;
    if (UserData.integer("Life") > 0) {
        // The level starts again from this dialog.
        GlobalData["IsRetry"] = true;
        // Choosing a booster lowered these stocks only in UserData, so they are written out before
        // the new level starts with the choices.
        GameSaver::saveInt("Add5Ball", UserData.num("Add5Ball"));
        GameSaver::saveInt("RandomFillOneSkill", UserData.num("RandomFillOneSkill"));
        if (auto s = scene()) s->unscheduleUpdate();
        SwitchScene("GameScene");
        return;
    }
    // Without a life no level starts: the boosters go back to the stock, and the map is told
    // through gOpenDlg to offer lives.
    giveBackSelections(false);
    GlobalData["GameStatus"] = "GameQuit";
    gOpenDlg = "BuyLifeDlg";
    SwitchScene("WorldScene");
}

void RetryDlg::btnCloseClicked() {
    if (!isOpen() || leaving_) return;
    leaving_ = true;
    GlobalData["GameStatus"] = "GameQuit";
    GlobalData["ShowCrossPromotionDialog"] = true;
    if (UserData.integer("Life") == 0) gOpenDlg = "BuyLifeDlg";
    giveBackSelections(false);
    SwitchScene("WorldScene");
}

void RetryDlg::watchAdBtnClicked() {
    if (!isOpen() || videoTray_ == 0) return;
    GlobalData["GetVideoRewardBooster"] = true;
    std::weak_ptr<RetryDlg> weak = std::static_pointer_cast<RetryDlg>(shared_from_this());
    // The tray number is copied because videoTray_ may have changed by the time the reward
    // arrives.
    const int tray = videoTray_;
    // The reward may come after the dialog is gone; then nothing is given.
    Ad::ShowRewardVideo([weak, tray] {
        if (auto d = weak.lock()) d->giveVideoBooster(tray);
    }, RewardVideoPlace::StartBooster);
}

// Swaps the buttons and counts the video toward the day's cap at once; the booster itself is
// marked after the tray's notice motion.
void RetryDlg::giveVideoBooster(int i) {
    Tray& t = trays_[static_cast<size_t>(i - 1)];
    SafeSetVisible(control("BtnRetry"), false);
    SafeSetVisible(control("BtnWatchAd"), false);
    SafeSetVisible(control("BtnRetryBig"), true);
    AddVideoRewardBoosterToday();
    videoTray_ = 0;
    std::weak_ptr<RetryDlg> weak = std::static_pointer_cast<RetryDlg>(shared_from_this());
    auto give = [weak, i] {
        auto d = weak.lock();
        if (!d) return;
        Tray& t = d->trays_[static_cast<size_t>(i - 1)];
        // Looked up when the motion has ended, since the player may have tapped the tray
        // meanwhile. With 3 in stock and one chosen, the stock is 2; the video brings it back to
        // 3, and the cleared mark keeps a later undo from adding a fourth.
        if (d->isSelected(t)) {
            // Already chosen from the stock: the video pays for it.
            if (t.fromStock) UserData.saveInt(t.id, t.id, stockOf(t.id) + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
            t.fromStock = false;
            return;
        }
        d->showSelected(t);
        t.fromStock = false;
    };
    // Without a tray node there is nothing to run the motion on, so the booster is given directly.
    if (!t.root) {
        give();
        return;
    }
    t.root->runAction(
        engine::Sequence::create({std::static_pointer_cast<engine::FiniteTimeAction>(Action::getNotifyAction()),
                                  engine::CallFunc::create(give)}));
}
