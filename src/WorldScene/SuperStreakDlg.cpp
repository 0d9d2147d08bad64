/*
 * Shows the win streak in one of three ways and then sends the player on along the matching road.
 * show keeps the status and the afterWin continuation, poses one of the characters and sets where
 * the bar starts and ends; update then walks the bar there. goOn and expire read the status that
 * show left, so they make sense only after it. hide removes the dialog at once and is followed by
 * goOn, while close slides it out into the host's closing step. The count lives in UserData and
 * can change here: a first win may store 1, and quitting stores 0.
 */
#include "WorldScene/SuperStreakDlg.h"

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/ui/LoadingBar.h"

namespace {

// The highest count the dialog can picture: the bar, the lights and the character's height all
// stop at 3, however long the streak.
constexpr int kMax = 3;

// Integer division, then a clamp: 1 gives 33, 2 gives 66, 3 gives 100, while -1 gives 0 and 5
// gives 100.
int percentOf(long long count) { return static_cast<int>(std::clamp<long long>(count * 100 / kMax, 0, 100)); }

bool inLevel(const std::shared_ptr<SceneBase>& s) { return s && s->name == "GameScene"; }

}  // namespace

std::shared_ptr<SuperStreakDlg> SuperStreakDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<SuperStreakDlg>(std::move(scene));
}

void SuperStreakDlg::init() {
    openLayout("WorldScene/SuperStreakDlg.csb", gUpDlgPos);
    bindButton("BtnPlayNext", &SuperStreakDlg::btnPlayNextClicked);
    // In a level the close button is play next: the level is over either way.
    if (inLevel(scene())) bindButton("BtnClose", &SuperStreakDlg::btnPlayNextClicked);
    else bindButton("BtnClose", &SuperStreakDlg::btnCloseClicked);
    SafeRunAction(control("BtnPlayNext"), Action::getButtonStandbyAction());
    setLabel("PlayNextLabel", gLanguage["PlayNext"]);
    setLabel("Title", gLanguage["SuperStreak"]);
    setLabel("CurrentStreak", gLanguage["CurrentStreak"]);
    for (const char* name : {"startwith1", "startwith2", "startwith3"}) setLabel(name, gLanguage["StartLevelWith"]);
    setLabel("Win", gLanguage["Win"]);
    setLabel("Wins", gLanguage["Wins"]);
    setLabel("Max", gLanguage["Max"]);
    for (const char* name : {"Light1", "Light2", "Light3"}) {
        auto light = control(name);
        SafeSetVisible(light, false);
        // The lights turn from here on even while hidden; show only switches their visibility.
        SafeRunAction(light, engine::RepeatForever::create(engine::RotateBy::create(12.f, 360.f)));
    }
    SafeSetVisible(control("CharHappy"), false);
    SafeSetVisible(control("CharUnhappy"), false);
    SafeRunAction(control("CharStandby"), Action::getCharStandbyAction());
    // Taken once, before any climb moves the node. Each later height, the unhappy character's too,
    // is an offset from this point.
    if (auto happy = control("CharHappy")) happyStart_ = happy->getPosition();
}

void SuperStreakDlg::setBar(int percent) {
    // Kept even if the layout has no bar, so update still reaches its end and unschedules itself.
    barNow_ = percent;
    if (auto bar = control<engine::ui::LoadingBar>("Progress")) bar->setPercent(static_cast<float>(percent));
}

void SuperStreakDlg::show(const std::string& how, Then afterWin) {
    if (!beginShow()) return;
    active = true;
    status = how;
    afterWin_ = std::move(afterWin);
    // A bar run left from an earlier opening would move on while the new values are being set.
    unscheduleUpdate();
    auto standby = control("CharStandby");
    auto happy = control("CharHappy");
    auto unhappy = control("CharUnhappy");
    auto lights = [this](long long c) {
        // Lights a single lamp, the one for the count: 2 lights Light2, 5 lights Light3, and 0
        // lights none.
        const long long lit = std::min<long long>(c, kMax);
        for (int n = 1; n <= kMax; ++n) SafeSetVisible(control("Light" + std::to_string(n)), n == lit);
    };
    long long c = UserData.integer("StreakWinCount");
    int from = 0;
    int to = 0;
    if (how == "win") {
        // Only while a streak runs (a stop between the win and the dialog
        // takes the dialog away as it opens).
        if (c == 0 && SuperStreakManager::isRunning()) {
            // The running streak's first win is stored at once, so the count label further down,
            // which reads the store again, shows 1.
            UserData.saveInt("StreakWinCount", "StreakWinCount", 1);
            c = 1;
        }
        SafeSetVisible(standby, false);
        SafeSetVisible(unhappy, false);
        if (happy) {
            happy->setVisible(true);
            happy->stopAllActions();
            if (c >= 1 && c <= kMax) {
                // The climb starts where the previous win ended: 0 to 80 for the first, 80 to 240
                // for the second, 240 to 400 for the third.
                const float fromH = c == 1 ? 0.f : charHeight(static_cast<int>(c - 1));
                happy->setPosition({happyStart_.x, happyStart_.y + fromH});
                happy->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(0.8f, {happyStart_.x, happyStart_.y + charHeight(static_cast<int>(c))}),
                     engine::CallFunc::create([weak = std::weak_ptr<engine::Node>(happy)] {
                         SafeRunAction(weak, Action::getCharStandbyAction());
                     })}));
            } else {
                // A count outside 1 to 3 has no climb to show; the character stands at the top
                // height, 400.
                happy->setPosition({happyStart_.x, happyStart_.y + charHeight(kMax)});
                happy->runAction(Action::getCharStandbyAction());
            }
        }
        lights(c);
        // For the second win the bar runs from 33 to 66. Past the third both ends are 100, and it
        // stays still.
        from = percentOf(c - 1);
        to = percentOf(c);
        setLabel("Tip", gLanguage["PoweringUp"]);
        setLabel("PlayNextLabel", gLanguage["PlayNext"]);
        PlayEffect(Res::StreakWinEffect);
    } else if (how == "quit") {
        SafeSetVisible(standby, false);
        SafeSetVisible(happy, false);
        const int n = static_cast<int>(std::min<long long>(std::max<long long>(c, 0), kMax));
        if (unhappy) {
            unhappy->setVisible(true);
            unhappy->stopAllActions();
            if (n > 0) {
                // The unhappy character takes over at the height the count stands for, measured
                // from the happy one's start.
                unhappy->setPosition({happyStart_.x, happyStart_.y + charHeight(n)});
                unhappy->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(0.8f * static_cast<float>(n), happyStart_),
                     engine::CallFunc::create([weak = std::weak_ptr<engine::Node>(unhappy)] {
                         SafeRunAction(weak, Action::getCharStandbyAction());
                     })}));
            } else {
                unhappy->setPosition(happyStart_);
                unhappy->runAction(Action::getCharStandbyAction());
            }
        }
        // Uses the count read at the top; the store is cleared only below, so the bar can still
        // empty from the old value.
        from = percentOf(c);
        to = 0;
        setLabel("Tip", gLanguage["StreakReduced"]);
        setLabel("PlayNextLabel", gLanguage["OK"]);
        GlobalData["StreakRewardType"] = 0;
        PlayEffect(Res::EneStreakEffect);
        // Cleared as the dialog opens, not at a button, so the streak is gone whichever way the
        // player leaves.
        UserData.saveInt("StreakWinCount", "StreakWinCount", 0);
    } else {
        SafeSetVisible(unhappy, false);
        if (c <= 0) {
            SafeSetVisible(happy, false);
            if (standby) {
                standby->setVisible(true);
                // The standby motion from init may still be running and must not be doubled. It
                // needs a new start only after the branch below has stopped it in an earlier
                // opening.
                if (standby->getNumberOfRunningActions() == 0) standby->runAction(Action::getCharStandbyAction());
            }
        } else {
            if (standby) {
                standby->stopAllActions();
                standby->setVisible(false);
            }
            if (happy) {
                happy->setVisible(true);
                happy->stopAllActions();
                happy->setPosition(
                    {happyStart_.x, happyStart_.y + charHeight(static_cast<int>(std::min<long long>(c, kMax)))});
                happy->runAction(Action::getCharStandbyAction());
            }
        }
        lights(c);
        // Equal ends mean no bar motion: this view only reports where the streak stands.
        from = to = percentOf(c);
        setLabel("Tip", gLanguage["StreakTip2"]);
        setLabel("PlayNextLabel", gLanguage["PlayNext"]);
    }
    setBar(from);
    barEnd_ = to;
    setLabel("CurrentStreakNum",
             std::to_string(std::clamp<long long>(UserData.integer("StreakWinCount"), 0, kMax)));
    setPosition(gUpDlgPos);
    std::weak_ptr<SuperStreakDlg> weak = std::static_pointer_cast<SuperStreakDlg>(shared_from_this());
    const bool moves = from != to;
    runAction(Action::getUpDlgInAction([weak, moves] {
        // Runs when the entry motion ends. The active check keeps the bar from being scheduled for
        // a dialog taken away in the meantime.
        if (auto d = weak.lock(); d && moves && d->active) d->scheduleUpdate();
    }));
    if (auto s = scene()) s->updateTimingFunctions();
}

void SuperStreakDlg::update(float) {
    if (barNow_ == barEnd_) {
        unscheduleUpdate();
        return;
    }
    // Steps of one land exactly on the end, so the equality tests are enough to stop: 33 to 66
    // takes 33 calls.
    setBar(barNow_ + (barEnd_ > barNow_ ? 1 : -1));
    if (barNow_ == barEnd_) unscheduleUpdate();
}

void SuperStreakDlg::setRemainTime(long long seconds) { setLabel("Tm", FormatDHMS(seconds)); }

void SuperStreakDlg::hide() {
    active = false;
    unscheduleUpdate();
    hideAtOnce();
}

void SuperStreakDlg::close() {
    if (!beginHide()) return;
    active = false;
    // The bar stops here and does not go on filling while the dialog slides out.
    unscheduleUpdate();
    runExit(Action::getUpDlgOutAction(), {});
}

// Chooses the next step by status. A "show" status acts only where the scene is the map; elsewhere
// it does nothing.
void SuperStreakDlg::goOn() {
    auto s = scene();
    if (status == "quit") {
        Analytics::recFailLevel(gCurrentLevel);
        if (auto h = std::dynamic_pointer_cast<GameSceneUI>(host())) h->showRetryDlg();
    } else if (status == "win") {
        if (afterWin_) afterWin_();
    } else if (auto map = std::dynamic_pointer_cast<WorldScene>(s)) {
        // A pending walk of the flag goes before opening the player's level.
        if (GlobalData.get("MoveForward").isTrue()) {
            map->doMoveForward();
        } else if (auto h = std::dynamic_pointer_cast<WorldSceneUI>(host())) {
            h->doLvEnter(static_cast<int>(UserData.integer("Level")));
        }
    }
}

void SuperStreakDlg::btnPlayNextClicked() {
    if (!isOpen()) return;
    // hide takes the host's count and mask down first, so goOn can open the next dialog on a clear
    // host.
    hide();
    goOn();
}

// Bound on the map only; in a level, init gives the close button the play-next handler.
void SuperStreakDlg::btnCloseClicked() {
    if (!isOpen()) return;
    close();
}

void SuperStreakDlg::expire() {
    if (!isOpen()) return;
    // goOn would start a walk or a level here that the player had not asked for, so the plain view
    // ends as if closed, without the slide.
    if (status == "show") {
        // What closing does: the host's closing step runs the queue or the
        // flag's pending walk.
        active = false;
        unscheduleUpdate();
        stopAllActions();
        endHide({});
        return;
    }
    // For a win or a quit this is the same road as Play next, so the way out of a finished level
    // is still followed.
    hide();
    goOn();
}
