/*
 * Presents a won level: the earned stars come in one after another while the score counts up from
 * 0, and both buttons lead out of the level. The controls are prepared once in init; show then
 * starts the star delays, the count timer and the entry motion side by side. The count's progress
 * lives in target_, shown_ and step_, which the timer's ticks advance until the target is reached.
 * The dialog ends either through nextLevel, which goes on to the streak dialog or the leave
 * callback, or through hide, which plays the exit motion and runs its own callback instead.
 */
#include "GameScene/GameWinDlg.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/SuperStreakManager.h"
#include "GameScene/Effects.h"
#include "GameScene/LevelDlgMotion.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"

namespace {

// The count-up's tick and the label's pop.
constexpr float kCountPeriod = 0.04f;

// The sparkle at the centre of a star's background as the star comes.
void sparkle(const std::shared_ptr<engine::Node>& starBg) {
    if (!starBg) return;
    engine::Size s = starBg->getContentSize();
    // The picture's name is not the description's.
    playParticleBurst(starBg, "Particle/shine_baogxing3.plist", {s.width / 2, s.height / 2}, 100, 1,
                      "Particle/shine_baoxing3.png");
}

}  // namespace

std::shared_ptr<GameWinDlg> GameWinDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<GameWinDlg>(std::move(scene));
}

void GameWinDlg::init() {
    openLayout("GameScene/GameWinDlg.csb", LevelDlgMotion::parked());
    bindButton("BtnGameWinNext", &GameWinDlg::nextLevel);
    bindButton("BtnCloseWinDlg", &GameWinDlg::nextLevel);
    setLabel("LabelScore", gLanguage["Score"]);
    setLabel("LabelNext", gLanguage["Next"]);
    SafeSetVisible(control("Difficult"), false);
    SafeSetVisible(control("WinDlgLight"), false);
    for (int i = 1; i <= 3; ++i) {
        auto star = control("Star" + std::to_string(i));
        SafeSetVisible(star, false);
        if (star) star->setScale(0.2f);
    }
}

void GameWinDlg::show(int level, int stars, long long score, Then leave) {
    if (!beginShow()) return;
    leave_ = std::move(leave);
    if (auto light = control("WinDlgLight")) {
        light->setVisible(true);
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(20, 360)));
    }
    setLevelTitle("GameWinDlgLevel", level);
    setLabel("GameWinScore", "0");

    // The stars: the first at once, the second 0.4 s later, the third at 0.8 s.
    PlayEffect(Res::WinStarEffect1);
    if (stars >= 1) showStar(1);
    auto self = std::static_pointer_cast<GameWinDlg>(shared_from_this());
    // The delays, the timer and the entry motion hold the dialog weakly, so none of them keeps it
    // alive and a late call finds nothing to do.
    std::weak_ptr<GameWinDlg> weak = self;
    if (stars >= 2)
        delayCall(0.4f, [weak] {
            if (auto d = weak.lock()) {
                PlayEffect(Res::WinStarEffect2);
                d->showStar(2);
            }
        }, self);
    if (stars >= 3)
        delayCall(0.8f, [weak] {
            if (auto d = weak.lock()) d->showStar(3);
        }, self);
    if (auto next = control<engine::ui::Widget>("BtnGameWinNext")) next->setTouchEnabled(true);

    // The count-up, on a timer of the dialog: it ends with the level.
    target_ = score;
    shown_ = 0;
    // A twentieth of the score, rounded up, so the count takes at most 20 steps. A score of 1010
    // gives 1029 / 20 = 51: 19 steps reach 969 and the last adds the remaining 41. A score of 0
    // gives step 0, so no timer starts and the label keeps its "0".
    step_ = (target_ + 19) / 20;
    stopCounting();
    if (step_ > 0) countTimer_ = schedule([weak](float) {
        if (auto d = weak.lock()) d->countTick();
    }, kCountPeriod);

    // The next button starts its standby motion only after the dialog has come in.
    runAction(engine::Sequence::create({LevelDlgMotion::comeIn(), engine::CallFunc::create([weak] {
                                            auto d = weak.lock();
                                            if (!d) return;
                                            if (auto next = d->control("BtnGameWinNext"))
                                                next->runAction(Action::getButtonStandbyAction());
                                        })}));
}

void GameWinDlg::showStar(int i) {
    auto star = control("Star" + std::to_string(i));
    sparkle(control("Star" + std::to_string(i) + "Bg"));
    if (!star) return;
    star->setVisible(true);
    star->setScale(0.2f);
    std::vector<engine::FiniteActionPtr> steps = {
        std::static_pointer_cast<engine::FiniteTimeAction>(Action::getShowWinStarAction())};
    // The third star's sound follows its own motion, whereas show plays the first two sounds as
    // their stars start.
    if (i == 3) steps.push_back(engine::CallFunc::create([] { PlayEffect(Res::WinStarEffect3); }));
    star->runAction(engine::Sequence::create(std::move(steps)));
}

// One tick of the count. The number changes at the peak of the label's pop, between two halves of
// 0.02 s that together fill the 0.04 s period.
void GameWinDlg::countTick() {
    if (shown_ >= target_) {
        stopCounting();
        return;
    }
    auto label = control("GameWinScore");
    std::weak_ptr<GameWinDlg> weak = std::static_pointer_cast<GameWinDlg>(shared_from_this());
    auto advance = [weak] {
        auto d = weak.lock();
        if (!d) return;
        long long left = d->target_ - d->shown_;
        // The last step is cut to what is left, so the label ends exactly on the score and never
        // passes it.
        d->shown_ = d->step_ > left ? d->target_ : d->shown_ + d->step_;
        d->setLabel("GameWinScore", std::to_string(d->shown_));
        if (d->shown_ >= d->target_) d->stopCounting();
    };
    if (!label) {
        advance();
        return;
    }
    // A pop still running is cut before the next starts. As shown_ moves only inside advance, a
    // pop cut early delays the count but loses none of the score.
    label->stopAllActions();
    label->runAction(engine::Sequence::create({engine::ScaleTo::create(0.02f, 1.05f), engine::CallFunc::create(advance),
                                               engine::ScaleTo::create(0.02f, 1)}));
}

void GameWinDlg::stopCounting() {
    if (countTimer_) unschedule(countTimer_);
    // Zero means no timer, which lets a second stop pass without effect.
    countTimer_ = 0;
}

void GameWinDlg::nextLevel() {
    // Next and close lead out once.
    if (!beginHide()) return;
    Ad::ShowInterstitial(InterstitialPlace::NextLevel);
    // Gone at once; the count and the mask stay, the level is being left.
    setVisible(false);
    // During a running streak, a first pass goes to the streak dialog, and leave_ is not called
    // here: the host gives that dialog its own callback to carry on with.
    if (SuperStreakManager::status == "InSuperStreak" && SuperStreakManager::isRunning() &&
        GlobalData.get("LevelFirstPass").isTrue()) {
        engine::Audio::instance().stopAllEffects();
        if (auto h = host()) h->showSuperStreakDlg("win");
        return;
    }
    if (leave_) leave_();
}

void GameWinDlg::hide(Then then) {
    // Shares its guard with nextLevel, so only the first of the two closes the dialog. When the
    // guard refuses, `then` is not called.
    if (!beginHide()) return;
    // The timer stops first, so no tick starts a new pop during the exit motion.
    stopCounting();
    stopAllActions();
    if (layout_) layout_->stopAllActions();
    runExit(LevelDlgMotion::goOut(gVisibleSize.width), std::move(then));
}
