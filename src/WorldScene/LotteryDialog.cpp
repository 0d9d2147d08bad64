/*
 * Runs the prize wheel from payment to payout. A video's reward or a payment in diamonds leads to
 * spin(), which draws and records the prize before the wheel turns. onSpinEnd() then reveals it,
 * receiveGiftBtnCallback() sends sprites to the HUD, onSpriteArrived() grants the prize with the
 * last of them, and afterClaim() readies the wheel again. lotteryState remembers whether a video's
 * spin is owed, while prizeIndex_ and flying_ carry one spin's result through these steps. The
 * close button does not respond from the start of a spin until afterClaim().
 */
#include "WorldScene/LotteryDialog.h"

#include <cmath>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GameSaver.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/GameConfig.h"
#include "Lang/Language.h"
#include "Lib/Handler.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr int kGemSpinPrice = 2;
// Above the dialog's own z of 1000, so the flying prizes pass in front of it on the HUD.
constexpr int kSpriteZ = 1002;
constexpr float kTurnSeconds = 7.f;

// Takes the middle of the node's own box to world space and from there into the target's space, so
// nodes under different parents can be compared. A box of 80 by 40 starts from (40, 20). A missing
// node gives the origin.
engine::Vec2 centreIn(const std::shared_ptr<engine::Node>& node, const engine::Node& space) {
    if (!node) return {};
    auto s = node->getContentSize();
    return space.convertToNodeSpace(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

}  // namespace

std::shared_ptr<LotteryDialog> LotteryDialog::create(std::weak_ptr<SceneBase> scene) {
    return made<LotteryDialog>(std::move(scene));
}

// One draw of the shared generator seeds the wheel's own, once per map
// scene: a run started with --seed spins the same wheel every time, and the
// spins draw nothing more from the shared generator.
LotteryDialog::LotteryDialog(std::weak_ptr<SceneBase> scene)
    : DlgBase(std::move(scene)), draw_(engine::Random::next()) {}

void LotteryDialog::init() {
    openLayout("WorldScene/LotteryDlg.csb", aboveVisibleArea());
    setLabel("Title", gLanguage["Spinner"]);
    setLabel("Hints", gLanguage["SpinInfo"]);
    setLabel("StartText", gLanguage["WatchAd"]);
    setLabel("LabelClaim", gLanguage["Claim"]);
    // Segments are numbered from 1, as in the layout's label names. A prize in lives shows the
    // bare number and a diamond prize puts an x before it, so 3 diamonds read x3.
    for (int i = 1; i <= LotteryManager::kSegments; ++i) {
        const LotteryPrize prize = LotteryManager::prizeOf(i);
        setLabel("Gift" + std::to_string(i) + "Num", (prize.lives ? "" : "x") + std::to_string(prize.num));
    }
    // The running totals of the segments' chances, worked out once here; spin() looks its draw up
    // in them.
    P_ = LotteryManager::cumulativePercent();
    SafeSetVisible(control("SpinBtn"), false);
    SafeSetVisible(control("ReceiveGiftPanel"), false);
    SafeSetVisible(control("EarnLabel"), false);
    SafeRunAction(control("StartBtn"), Action::getButtonStandbyAction());
    bindButton("CloseBtn", &LotteryDialog::closeBtnCallback);
    bindButton("StartBtn", &LotteryDialog::watchVideoBtnCallback);
    // Both buttons share one handler, which tells them apart by lotteryState and not by the button
    // pressed.
    bindButton("SpinBtn", &LotteryDialog::watchVideoBtnCallback);
    bindButton("SpinByGemBtn", &LotteryDialog::OnSpinByGemBtn);
    bindButton("ReceiveGiftBtn", &LotteryDialog::receiveGiftBtnCallback);
}

// The HUD given in root comes first, the scene's host second. The result is null when neither is
// there, so callers test it before use.
std::shared_ptr<WorldSceneUI> LotteryDialog::hud() const {
    if (auto r = root.lock()) return r;
    return std::dynamic_pointer_cast<WorldSceneUI>(host());
}

void LotteryDialog::setTouchable(const char* name, bool on) {
    if (auto w = control<engine::ui::Widget>(name)) w->setTouchEnabled(on);
}

// Touch is switched on in both cases because spin() turns it off. The enabled and bright flags
// alone decide whether the button looks and acts as usable.
void LotteryDialog::offerSpinButton(bool on) {
    SafeSetVisible(control("StartBtn"), !on);
    SafeSetVisible(control("SpinBtn"), on);
    if (auto b = control<engine::ui::Widget>("SpinBtn")) {
        b->setEnabled(on);
        b->setBright(on);
        b->setTouchEnabled(true);
    }
}

// Puts the controls back to their resting state at each opening, since the dialog object is
// reused. The wheel goes back to angle 0 and the reward texts are hidden.
void LotteryDialog::show(Then then) {
    if (!beginShow()) return;
    then_ = then ? std::move(then) : Then{};
    setPosition(parkAt_);
    if (auto wheel = control("RotatePanel")) wheel->setRotation(0);
    SafeSetVisible(control("Panel"), true);
    runAction(Action::getUpDlgInAction());
    SafeSetVisible(control("Hints"), true);
    setTouchable("ReceiveGiftBtn", true);
    setTouchable("StartBtn", true);
    SafeSetVisible(control("EarnLabel"), false);
    SafeSetVisible(control("SpinByGemBtn"), true);
    SafeSetVisible(control("StartBtn"), true);
    SafeSetVisible(control("SpinBtn"), false);
    Analytics::recEventValue("LotteryDialogShow", 1);
    // Has to follow the lines above, which put the watch button back: a spin already earned by a
    // video replaces it.
    if (lotteryState == Spin) offerSpinButton(true);
}

void LotteryDialog::hide() {
    if (!beginHide()) return;
    std::weak_ptr<WorldSceneUI> weakHud = hud();
    // The continuation is moved out and the member emptied before the exit starts, so it runs for
    // this closing alone. The exit step holds the HUD weakly and does not touch the dialog itself.
    auto then = std::move(then_);
    then_ = {};
    runExit(Action::getUpDlgOutAction(), [weakHud, then] {
        if (auto h = weakHud.lock()) {
            h->ResetTopUIZOrder();
            h->processDlgOut();
        }
        if (then) then();
    });
}

void LotteryDialog::closeBtnCallback() {
    hide();
    setTouchable("StartBtn", true);
    setTouchable("SpinBtn", true);
}

void LotteryDialog::watchVideoBtnCallback() {
    // Spins and then marks the video's spin as used. ColdDown makes further presses do nothing on
    // the phones until afterClaim() returns the state to WatchAd.
    auto spinNow = [this] {
        spin();
        if (auto b = control<engine::ui::Widget>("SpinBtn")) {
            b->setEnabled(false);
            b->setBright(false);
        }
        lotteryState = ColdDown;
    };
    if (!isAndroid() && !isIOS()) {
        // No videos on the desktops: the watch button spins, uncounted.
        spinNow();
        return;
    }
    // On the phones one spin takes two presses: in WatchAd the press starts the video, whose
    // reward moves the state to Spin, and the next press turns the wheel.
    switch (lotteryState) {
        case WatchAd:
            if (Ad::isVideoAdAvailable() == true) {
                auto self = std::static_pointer_cast<LotteryDialog>(shared_from_this());
                Ad::ShowRewardVideo(Handler(self, &LotteryDialog::onVideoReward), RewardVideoPlace::Lottery);
            } else if (auto h = hud()) {
                h->showInfoDlg(gLanguage["AdNotReady"]);
            }
            break;
        case Spin:
            spinNow();
            break;
        case ColdDown:
            break;
    }
}

// The day's count goes up when the video is rewarded, not when the wheel turns, so a spin left
// waiting has already been counted.
void LotteryDialog::onVideoReward() {
    offerSpinButton(true);
    setLabel("SpinText", gLanguage["Spin"]);
    lotteryState = Spin;
    const long long used = UserData.integer("NumberOfLotteryUsedToday");
    if (used == 1)
        UserData.saveInt("LotteryRewardVideoPlayTM", "LotteryRewardVideoPlayTM", TimeManager::now(),
                         JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", used + 1, JF::NO_UPLOAD_DATA,
                     JF::FLUSH_DATA);
}

void LotteryDialog::OnSpinByGemBtn() {
    const int gold = UserData.get("Gold").toInt();
    // A balance of exactly 2 is enough and leaves 0; with 1 the tip is shown and nothing is spent.
    if (gold < kGemSpinPrice) {
        showTip(gLanguage["DiamondsNotEnough"]);
        Analytics::recEventValue("LotteryClickByGem", 2);
        return;
    }
    // Left unflushed: the prize that spin records commits both at once, so a
    // stop can never take the diamonds without the prize.
    UserData.saveInt("Gold", "Gold", gold - kGemSpinPrice, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    if (auto h = hud()) h->setGold(gold - kGemSpinPrice);
    // lotteryState is left alone here, which is how a video's spin that is still waiting outlives
    // a paid one.
    spin();
    Analytics::recEventValue("LotteryClickByGem", 1);
}

// Shuts the watch, spin and close buttons for the length of the turn and hides the diamond button,
// so a second spin cannot start over this one and change prizeIndex_ before it is claimed.
void LotteryDialog::spin() {
    setTouchable("StartBtn", false);
    setTouchable("SpinBtn", false);
    setTouchable("CloseBtn", false);
    auto wheel = control("RotatePanel");
    // The turn below is relative, so the wheel must start from 0 to stop at the drawn angle and
    // not at that angle added to the last one.
    if (wheel) wheel->setRotation(0);
    SafeSetVisible(control("SpinByGemBtn"), false);
    const int r = draw_.draw();
    const double A = LotteryManager::targetAngle(LotteryManager::segmentOf(r, P_));
    // The prize is read back from the stopping angle and not taken from the drawn segment, so what
    // is recorded follows from where the wheel will rest.
    prizeIndex_ = LotteryManager::prizeIndexOfAngle(A);
    // Recorded before the seven seconds of turning, so the result no longer depends on the
    // animation reaching its end.
    LotteryManager::RecordPrize(prizeIndex_);
    PlayEffect(Res::SpinEffect);
    // With no wheel in the layout there is nothing to wait for, and the prize is shown at once.
    if (!wheel) {
        onSpinEnd();
        return;
    }
    std::weak_ptr<LotteryDialog> weak = std::static_pointer_cast<LotteryDialog>(shared_from_this());
    // 1080 degrees are three full turns, after which the wheel rests at A: for an angle of 90 it
    // turns 1170 in all. The easing starts fast and slows down toward the end.
    wheel->runAction(engine::Sequence::create(
        {engine::EaseExponentialOut::create(engine::RotateBy::create(kTurnSeconds, static_cast<float>(1080 + A))),
         engine::CallFunc::create([weak] {
             if (auto self = weak.lock()) self->onSpinEnd();
         })}));
}

void LotteryDialog::onSpinEnd() {
    const LotteryPrize prize = LotteryManager::prizeOf(prizeIndex_);
    if (auto holder = control("GiftImageNode")) {
        holder->removeAllChildren();
        // Prizes count from 1 and the table from 0, so prize 1 takes entry 0.
        holder->addChild(engine::Sprite::createWithSpriteFrameName(Config.LotteryGift[static_cast<size_t>(prize.index - 1)].Icon));
    }
    if (auto light = control("Light")) {
        // Ends the rotation of an earlier prize first; otherwise two would run together and the
        // light would turn at double speed.
        light->stopAllActions();
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(16.f, 360.f)));
    }
    SafeSetVisible(control("ReceiveGiftPanel"), true);
    setTouchable("ReceiveGiftBtn", true);
    const std::string n = std::to_string(prize.num);
    if (prize.lives)
        setLabel("EarnLabel", gLanguage["SpinEarnLife1"] + n + gLanguage["SpinEarnLife2"]);
    else
        setLabel("EarnLabel", gLanguage["SpinEarnDiamond1"] + n +
                                  gLanguage[prize.index == 2 ? "SpinEarnDiamond2_1" : "SpinEarnDiamond2"]);
    SafeSetVisible(control("EarnLabel"), true);
    SafeSetVisible(control("Hints"), false);
    SafeSetVisible(control("StartBtn"), false);
    SafeSetVisible(control("SpinBtn"), false);
    PlayEffect(Res::ShowRewardEffect);
}

void LotteryDialog::receiveGiftBtnCallback() {
    auto h = hud();
    // A press is ignored while sprites are in flight, because a second batch would upset the count
    // that decides when the prize is granted.
    if (!h || flying_ > 0) return;
    setTouchable("ReceiveGiftBtn", false);
    const LotteryPrize prize = LotteryManager::prizeOf(prizeIndex_);
    if (prize.index == 0) return;
    const engine::Vec2 from = centreIn(control("GiftImageNode"), *h);
    const engine::Vec2 to = prize.lives ? centreIn(h->lifeNumLabel, *h) : centreIn(h->diamondImg, *h);
    std::weak_ptr<LotteryDialog> weak = std::static_pointer_cast<LotteryDialog>(shared_from_this());
    // A prize in lives flies as a single icon whatever its number, a diamond prize as one sprite
    // for each diamond.
    const int count = prize.lives ? 1 : prize.num;
    for (int k = 1; k <= count; ++k) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(
            prize.lives ? Config.LotteryGift[static_cast<size_t>(prize.index - 1)].Icon : "zuanshi.png");
        sprite->setPosition(from);
        if (prize.lives) sprite->setScale(0.6f);
        h->addChild(sprite, kSpriteZ);
        // The sprites leave 0.2 s apart: the first waits 0.4 s and the third 0.8 s, and with 0.8 s
        // of flight they land at 1.2 s and 1.6 s.
        const float wait = 0.4f + 0.2f * static_cast<float>(k - 1);
        sprite->runAction(engine::Sequence::create(
            {engine::DelayTime::create(wait),
             engine::EaseIn::create(engine::MoveTo::create(0.8f, to), prize.lives ? 1.5f : 2.f),
             engine::Hide::create(), engine::CallFunc::create([weak, lives = prize.lives] {
                 if (auto self = weak.lock()) self->onSpriteArrived(lives);
             }),
             engine::RemoveSelf::create()}));
    }
    // Set after the loop but well before the first landing, which is at least 1.2 s away.
    flying_ = count;
    const long long cap = Config.integer("LOTTERY_DAILY_CAP");
    const long long used = UserData.integer("NumberOfLotteryUsedToday");
    // With a cap of 5 and 2 used the HUD shows 3 chances; once the cap is reached the wheel's
    // button goes from the map.
    if (used >= cap)
        SafeSetVisible(h->lotteryBtn, false);
    else
        SafeSetString(h->numberOfLotteryChance, std::to_string(cap - used));
    PlayEffect(Res::BoosterReceiveEffect);
}

// Runs once for each sprite. Each landing gets its burst, but those before the last stop at the
// counter, so the granting step is reached once per claim.
void LotteryDialog::onSpriteArrived(bool lives) {
    auto h = hud();
    if (!h) return;
    auto burst = engine::ParticleSystem::create("Particle/buy_life.plist");
    if (auto tex = engine::TextureCache::instance().addImage("Particle/xx2.png")) burst->setTexture(tex);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(centreIn(lives ? h->lifeImg : h->diamondImg, *h));
    h->addChild(burst, GameConfig::BubbleZOrder + 5);
    if (--flying_ > 0) return;
    // The last one: the recorded prize is granted (once) and shown.
    if (auto granted = LotteryManager::GrantRecordedPrize()) {
        if (granted->lives) {
            h->setUIUnlimitdLifeStatus(true);
            h->updateUI();
        } else {
            // Read from the store after the grant, so the figure shown includes the prize.
            h->setGold(UserData.get("Gold").toInt());
        }
    }
    std::weak_ptr<LotteryDialog> weak = std::static_pointer_cast<LotteryDialog>(shared_from_this());
    runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock()) self->afterClaim();
                                        })}));
}

void LotteryDialog::afterClaim() {
    // A video's spin that waited through a paid spin is offered again.
    const bool videoSpinWaits = lotteryState == Spin;
    // The cap closes the wheel only when no video spin is owed. The last video of the day is
    // already counted when its spin waits, so the count alone would shut the dialog on it.
    if (!videoSpinWaits && UserData.num("NumberOfLotteryUsedToday") >= Config.num("LOTTERY_DAILY_CAP")) hide();
    // This also runs when hide() has just been called: hide() only starts the exit, and the
    // controls must be ready for the next opening.
    SafeSetVisible(control("ReceiveGiftPanel"), false);
    if (auto light = control("Light")) light->stopAllActions();
    offerSpinButton(videoSpinWaits);
    setTouchable("StartBtn", true);
    setTouchable("CloseBtn", true);
    SafeSetVisible(control("Hints"), true);
    SafeSetVisible(control("EarnLabel"), false);
    SafeSetVisible(control("SpinByGemBtn"), true);
    // After a video's spin the state goes from ColdDown back to WatchAd. After a paid spin it
    // either was WatchAd already or stays at Spin.
    if (!videoSpinWaits) lotteryState = WatchAd;
}

// The tip holds for 1.2 s, fades for 0.8 s and then removes itself, so nothing has to keep track
// of it.
void LotteryDialog::showTip(const std::string& text) {
    auto tip = engine::ui::loadLayout("Common/Tip.csb");
    SafeSetString(UILoader::seekNodeByName(tip, "Text"), text);
    tip->setPosition(0, -50);
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::FadeOut::create(0.8f), engine::RemoveSelf::create()}));
    addChild(tip, static_cast<int>(Config.integer("DLG_Z")) + 1000);
}
