/*
 * Runs the dialog that opens before a level: it shows the goal, stars and win streak, lets the
 * player choose start boosters from two trays, and switches to the game. Both show and showLevel
 * go through fill, which rebuilds the trays for one level; only show plays the entry motion, whose
 * first stop frees Start and may begin a booster lesson. A chosen booster leaves the stock at once
 * and is marked by a flag in UserData, so the paths that drop a choice have to settle the stock
 * too. A video offer and a gem task strip share the dialog and are refreshed on their own.
 */
#include "WorldScene/EnterDlg.h"

#include <algorithm>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/BoosterOpen.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/MyServer.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/TaskMgr.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/sys/Random.h"

namespace {

// Tray 1 holds entry 0 and tray 2 entry 1; the video offer counts its boosters from 1 in the same
// order.
constexpr std::array<const char*, 2> kBoosters{"Add5Ball", "RandomFillOneSkill"};
// Marks the pulsing of the buttons, so that it can be stopped without ending their other actions.
constexpr int kStandbyTag = 0x5e7;


}  // namespace

// The stored count belongs to the stored day. On any other day it reads as 0, with nothing written
// back.
int VideoRewardBoostersToday() {
    const long long today = TimeManager::dayNumber(TimeManager::now());
    if (UserData.get("VideoRewardBoosterDay").integer(-1) != today) return 0;
    return UserData.get("VideoRewardBoosterToday").toInt();
}

void AddVideoRewardBoosterToday() {
    const long long today = TimeManager::dayNumber(TimeManager::now());
    // Read before the day is saved: with 3 left from yesterday this gives 0 + 1 = 1, while after
    // saving today's day it would give 3 + 1 = 4.
    const int count = VideoRewardBoostersToday() + 1;
    UserData.saveInt("VideoRewardBoosterDay", "VideoRewardBoosterDay", today, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("VideoRewardBoosterToday", "VideoRewardBoosterToday", count, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

std::shared_ptr<EnterDlg> EnterDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<EnterDlg>(std::move(scene));
}

// The lesson comes one level after the unlock level: a booster with unlock level 9 is taught at
// 10, the first level at which startBoosterBtnClicked lets it be chosen.
int EnterDlg::teachLevel(const std::string& id) { return BoosterConfig::unlockLevel(id) + 1; }
int EnterDlg::stock(const std::string& id) { return UserData.get(id).toInt(); }
void EnterDlg::addToStock(const std::string& id) {
    UserData.saveInt(id, id, stock(id) + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}
float EnterDlg::restY() {
    // A frame shorter than 16:9 (a tablet) shows less height around the
    // dialog: it stands lower, so that its ribbon and close button clear the
    // lives and diamonds bar at the top.
    const float drop = GetFrameAspect() < 16.0 / 9.0 ? 70.f : 0.f;
    return gVisibleOrigin.y + gVisibleSize.height / 2 + 58 - drop;
}
// The choice is kept in the shared UserData, as "Add5BallSelected" for instance, and not in the
// dialog, so it outlasts the dialog when a level is entered.
bool EnterDlg::isSelected(const std::string& id) const { return UserData.get(id + "Selected").isTrue(); }
void EnterDlg::setSelected(const std::string& id, bool on) { UserData[id + "Selected"] = on; }

void EnterDlg::init() {
    loadLayout("WorldScene/EnterDlg.csb");
    // Waits half a screen width left of the visible area, at the height where it will rest, so the
    // entry is a purely sideways move.
    park({gVisibleOrigin.x - gVisibleSize.width / 2, restY()});
    std::weak_ptr<EnterDlg> weak = std::static_pointer_cast<EnterDlg>(shared_from_this());
    btnEnter_ = control<engine::ui::Widget>("BtnEnter");
    btnEnter1_ = control<engine::ui::Widget>("BtnEnter1");
    btnWatchAd_ = control<engine::ui::Widget>("BtnWatchAd");
    btnCancel_ = control<engine::ui::Widget>("BtnCancelEnter");
    bindButton("BtnEnter", &EnterDlg::enterBtnClicked);
    bindButton("BtnEnter1", &EnterDlg::enterBtnClicked);
    bindButton("BtnCancelEnter", &EnterDlg::cancelEnterBtnClicked);
    bindButton("BtnWatchAd", &EnterDlg::watchAdBtnClicked);
    if (btnEnter_) btnEnter_->setTouchEnabled(false);
    for (const char* n : {"EnterDlgStar1", "EnterDlgStar2", "EnterDlgStar3", "GoalDifficultBg", "GoalBg", "EnterGame",
                          "Difficult"})
        SafeSetVisible(control(n), false);
    setLabel("StartBtnLabel", gLanguage["Start"]);
    setLabel("StartBtnLabel1", gLanguage["Start"]);
    setLabel("SelectBoosterLabel", gLanguage["SelectBooster"]);
    setLabel("NeedLevTip", gLanguage["GemTaskLevelsToGo"]);
    if (GetFrameAspect() < 16.0 / 9.0) layout_->setScale(GetDlgScale(sceneName()));

    // The layout's names and the click handlers count trays from 1, the array from 0. A tray
    // missing from the layout keeps a null root, and fill passes over it.
    for (int i = 1; i <= 2; ++i) {
        auto& t = trays_[static_cast<size_t>(i - 1)];
        t.type = kBoosters[static_cast<size_t>(i - 1)];
        t.root = control("Tray" + std::to_string(i));
        if (!t.root) continue;
        auto in = [&](const char* n) { return UILoader::seekNodeByName(t.root, n); };
        t.bg = in("Bg");
        t.num = in("Num");
        t.add = in("Add");
        t.selected = in("Selected");
        t.imgNode = in("ImgNode");
        t.lock = std::dynamic_pointer_cast<engine::ui::Widget>(in("Lock"));
        SafeSetVisible(t.bg, true);
        SafeSetString(t.num, std::to_string(stock(t.type)));
        SafeSetVisible(t.add, false);
        SafeSetVisible(t.selected, false);
        SafeSetVisible(t.lock, false);
        if (t.lock) {
            t.lock->setLocalZOrder(100);
            // The lock answers like the booster itself, so a tap on a locked tray reaches the
            // unlock tip. The handler holds the dialog weakly, since the dialog's own layout owns
            // the control.
            Action::bindClick(t.lock, [weak, i] {
                if (auto self = weak.lock()) self->startBoosterBtnClicked(i);
            });
        }
    }
    receiveBtn_ = control<engine::ui::Widget>("ReceiveBtn");
    if (receiveBtn_) bindButton("ReceiveBtn", &EnterDlg::onGemTaskReciveBtnClick);
}

// Sets every level-dependent part again, hidden ones included, because the same layout serves one
// level after another. It expects an earlier choice to be settled by the caller.
void EnterDlg::fill(int level) {
    lvToEnter = level;
    SafeSetVisible(control("EnterGame"), true);
    const std::string& mode = GameModes.mode(level);
    std::weak_ptr<EnterDlg> weak = std::static_pointer_cast<EnterDlg>(shared_from_this());

    for (int i = 1; i <= 2; ++i) {
        auto& t = trays_[static_cast<size_t>(i - 1)];
        if (!t.root) continue;
        const auto* booster = gBoosterConfig.find(t.type);
        const std::string icon = booster ? booster->Icon : std::string();
        // The previous level's button goes before a new one is made, so each button gets its click
        // handler just once.
        if (t.imgNode) t.imgNode->removeAllChildren();
        t.button = engine::ui::Button::create(icon, icon, icon, engine::ui::TextureSource::SpriteFrame);
        t.button->setName(t.type);
        t.button->setScale(0.6f);
        if (t.imgNode) t.imgNode->addChild(t.button);
        t.open = isBoosterOpen(t.type);
        if (t.open) {
            Action::bindClick(t.button, [weak, i] {
                if (auto self = weak.lock()) self->startBoosterBtnClicked(i);
            });
            // Clears the flag without crediting the stock; showLevel therefore gives the chosen
            // boosters back before it calls fill.
            setSelected(t.type, false);
            SafeSetVisible(t.lock, false);
            SafeSetVisible(t.selected, false);
            showStock(t);
        } else {
            SafeSetVisible(t.lock, true);
            // With the button hidden, the lock alone is left to take the tap.
            SafeSetVisible(t.button, false);
            for (auto& n : {t.bg, t.num, t.add, t.selected}) SafeSetVisible(n, false);
        }
    }
    SafeSetVisible(layout_, true);
    SafeSetVisible(control("EnterLevelTip"), true);

    const bool hard = Config.isHardLevel(level);
    SafeSetVisible(control("Difficult"), hard);
    SafeSetVisible(control("GoalDifficultBg"), hard);
    SafeSetVisible(control("GoalBg"), !hard);
    auto title = control("EnterLevel");
    SafeSetString(title, gLanguage[hard ? "HardLevel" : "Level"] + " " + std::to_string(level));
    if (title) title->setScale(hard ? 0.8f : 1.f);

    setLabel("EnterLevelTip", gLanguage[mode == "Pet" ? "GameMode1Tip" : "GameMode2Tip"]);
    // A running streak takes the place of the mode picture. The reward picture stops at the third:
    // a streak of 2 shows Type2, a streak of 5 shows min(5, 3) = Type3.
    const int streak = static_cast<int>(UserData.integer("StreakWinCount"));
    if (streak > 0) {
        SafeSetVisible(control("StarModeImg"), false);
        SafeSetVisible(control("PetModeImg"), false);
        SafeSetVisible(control("StreakModeImg"), true);
        SafeSetVisible(control("StreakReward"), true);
        for (int k = 1; k <= 3; ++k) SafeSetVisible(control("Type" + std::to_string(k)), std::min(streak, 3) == k);
        setLabel("StreakCount", std::to_string(streak));
    } else {
        SafeSetVisible(control("StreakModeImg"), false);
        SafeSetVisible(control("StreakReward"), false);
        SafeSetVisible(control("PetModeImg"), mode == "Pet");
        SafeSetVisible(control("StarModeImg"), mode != "Pet");
    }
    // A level without an entry in the list counts as 0 stars. With 2 stars the first two light up
    // and the third stays dark.
    const int stars = gLevelList.has(level) ? gLevelList[level].star : 0;
    for (int k = 1; k <= 3; ++k) SafeSetVisible(control("EnterDlgStar" + std::to_string(k)), stars >= k);

    RefreshVideoBooster();
}

// Slides in from the left: 36 past the centre, back to 4 short of it, then to rest, 0.36 s in all.
// The first stop comes after 0.16 s, and Start answers from then on, before the dialog has
// settled.
void EnterDlg::show(int level) {
    if (!beginShow(true)) return;
    arrived_ = false;
    detour_ = false;
    fill(level);
    std::weak_ptr<EnterDlg> weak = std::static_pointer_cast<EnterDlg>(shared_from_this());

    // Start waits for the first stop of the entry motion, at every opening.
    if (btnEnter_) btnEnter_->setTouchEnabled(false);
    const float w = gVisibleSize.width;
    const float y = restY();
    runAction(engine::Sequence::create(
        {engine::EaseIn::create(engine::MoveTo::create(0.16f, {w / 2 + 36, y}), 1.02f),
         engine::CallFunc::create([weak] {
             if (auto s = weak.lock()) s->firstStop();
         }),
         engine::EaseOut::create(engine::MoveTo::create(0.12f, {w / 2 - 4, y}), 1.02f),
         engine::EaseIn::create(engine::MoveTo::create(0.08f, {w / 2, y}), 1.02f),
         engine::CallFunc::create([weak] {
             auto s = weak.lock();
             if (!s) return;
             // The pulse begins only once the dialog rests. Its tag lets hide end it, and a button
             // absent from the layout is skipped.
             for (auto& b : {s->btnEnter_, s->btnWatchAd_, s->btnEnter1_}) {
                 if (!b) continue;
                 auto pulse = Action::getButtonStandbyAction();
                 pulse->setTag(kStandbyTag);
                 b->runAction(pulse);
             }
         })}));
    Ad::showNativeAd();
    setGemTaskUI();
}

// Changes the level of the open dialog without a new entry motion. Asking for the level already
// shown does nothing, so the boosters chosen for it stay chosen.
void EnterDlg::showLevel(int level) {
    if (!isOpen() || level == lvToEnter) return;
    // The boosters chosen for the level shown go back first, as at a close.
    giveBackSelected(lvToEnter);
    // The old lesson ends before fill replaces the buttons, so the touches it turned off come back
    // and its spotlight doesn't stay over the new level.
    endLesson();
    fill(level);
    setGemTaskUI();
    // Before the first stop the lesson is left to firstStop, which reads the new lvToEnter;
    // starting it here as well would run it twice.
    if (arrived_) startTeach();
}

// Start is enabled before the lesson begins, because startTeach may turn it off again. In the
// opposite order Start would answer during the lesson.
void EnterDlg::firstStop() {
    if (!isOpen()) return;
    arrived_ = true;
    if (btnEnter_) btnEnter_->setTouchEnabled(true);
    if (auto h = std::dynamic_pointer_cast<WorldSceneUI>(host())) h->removeForwardMask();
    startTeach();
}

// A lesson needs a text configured for this level, the booster's teaching level and at least one
// in stock. The variable taught is the tray's number, with 0 for no lesson; should both boosters
// share a level, the second wins.
void EnterDlg::startTeach() {
    const std::string key = std::to_string(lvToEnter);
    const auto* lesson = gTeachConfig.startBoosterTeach(key);
    if (!lesson) return;
    int taught = 0;
    if (lvToEnter == teachLevel("Add5Ball") && stock("Add5Ball") > 0) taught = 1;
    if (lvToEnter == teachLevel("RandomFillOneSkill") && stock("RandomFillOneSkill") > 0) taught = 2;
    if (taught == 0) return;
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    // Checked before any touch is turned off: without a clip there would be no spotlight to
    // explain the dead buttons.
    if (!h || !h->clip) return;
    disableTouchForTeach(taught);
    h->clip->setVisible(true);
    h->clip->setAlphaThreshold(0);
    h->resetShape();
    auto holder = engine::Node::create();
    auto hole = engine::Sprite::create("Masks/180x180.png");
    holder->addChild(hole);
    h->clip->setStencil(holder);
    const auto& taughtRoot = trays_[static_cast<size_t>(taught - 1)].root;
    const auto& first = trays_[0].root;
    if (taughtRoot && first) {
        // The first tray's scaled size serves for both trays; only the origin comes from the
        // taught one. It goes through world space into the host's space, where the hole is placed.
        const auto size = first->getContentSize() * first->getScale();
        engine::Vec2 origin = taughtRoot->convertToWorldSpace({0, 0});
        origin = h->convertToNodeSpace(origin);
        const double r = GetFrameAspect();
        if (r < 16.0 / 9.0) {
            hole->setScale(GetDlgScale(sceneName()));
            // The offset grows with the frame's aspect from 4:3 up: at 4:3 the factor is 1, at 1.6
            // it is 1.2. A tray 200 wide then puts the hole (100 - 30) * 1.2 = 84 to the right of
            // its origin.
            const float f = static_cast<float>(r / (4.0 / 3.0));
            hole->setPosition(origin + engine::Vec2{(size.width / 2 - 30) * f, (size.height / 2 - 10) * f});
        } else {
            hole->setPosition(origin + engine::Vec2{size.width / 2 - 20, size.height / 2});
        }
    }
    h->showTextTeachDlg(lesson->Text);
}

void EnterDlg::disableTouchForTeach(int taughtTray) {
    // While the spotlight is up only the taught tray answers; Start in both
    // its places and the video offer wait too, so the lesson cannot be
    // left with the spotlight up or answered with the other booster.
    for (auto& b : {btnEnter_, btnEnter1_, btnWatchAd_, btnCancel_})
        if (b) b->setTouchEnabled(false);
    // Picks the tray not being taught: tray 1 gives index 1, tray 2 gives index 0. Its lock is
    // turned off as well, since it has the same click handler.
    const auto& other = trays_[static_cast<size_t>(taughtTray == 1 ? 1 : 0)];
    if (other.button) other.button->setTouchEnabled(false);
    if (other.lock) other.lock->setTouchEnabled(false);
}

void EnterDlg::enableTouchForTeachStartBooster() {
    for (auto& b : {btnEnter1_, btnWatchAd_, btnCancel_})
        if (b) b->setTouchEnabled(true);
    // Start follows arrived_, so ending a lesson or changing level during the entry can't enable
    // it before the first stop.
    if (btnEnter_) btnEnter_->setTouchEnabled(arrived_);
    for (auto& t : trays_) {
        if (t.button) t.button->setTouchEnabled(true);
        if (t.lock) t.lock->setTouchEnabled(true);
    }
}

// Does nothing unless a lesson is showing, so callers needn't check first.
void EnterDlg::endLesson() {
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    if (!h || !h->teachShowing()) return;
    h->removeTeach();
    enableTouchForTeachStartBooster();
}

// The unchosen look of an open tray: the number while there is stock, the add sign in its place at
// 0.
void EnterDlg::showStock(Tray& t) {
    const int n = stock(t.type);
    SafeSetVisible(t.selected, false);
    SafeSetVisible(t.num, true);
    SafeSetString(t.num, std::to_string(n));
    SafeSetVisible(t.bg, n > 0);
    SafeSetVisible(t.add, n <= 0);
    if (n <= 0) SafeSetVisible(t.num, false);
}

// Sets the flag and the look only. Taking the booster from the stock is up to the caller, as a
// taught or rewarded one must not cost anything.
void EnterDlg::markSelected(Tray& t) {
    setSelected(t.type, true);
    SafeSetVisible(t.bg, false);
    SafeSetVisible(t.num, false);
    SafeSetVisible(t.add, false);
    SafeSetVisible(t.selected, true);
}

// Shows the count it is given, without reading the stock or clearing the choice. The tray must be
// 1 or 2, as the index isn't checked.
void EnterDlg::setStartBooster(int tray, int count) {
    auto& t = trays_[static_cast<size_t>(tray - 1)];
    SafeSetVisible(t.bg, true);
    SafeSetVisible(t.num, true);
    SafeSetString(t.num, std::to_string(count));
    SafeSetVisible(t.add, false);
    SafeSetVisible(t.selected, false);
}

void EnterDlg::startBoosterBtnClicked(int trayIndex) {
    if (!isOpen() || trayIndex < 1 || trayIndex > 2) return;
    auto& t = trays_[static_cast<size_t>(trayIndex - 1)];
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    const int unlock = BoosterConfig::unlockLevel(t.type);
    // Measured by the player's current level, not the level shown: with an unlock level of 9, a
    // current level of 9 still gets the tip naming level 10.
    if (gCurrentLevel < unlock + 1) {
        if (h) h->showTip("Unlock at level " + std::to_string(unlock + 1));
        return;
    }
    // A tap on the tray answers the lesson, so the spotlight goes before the choice is made.
    if (gTeachConfig.startBoosterTeach(std::to_string(lvToEnter))) endLesson();
    // At its teaching level a booster is chosen for free, and so unchoosing it returns nothing.
    // Both halves must agree, or each pair of taps would add to the stock or drain it.
    const bool teaching = lvToEnter == teachLevel(t.type);
    if (!isSelected(t.type)) {
        if (teaching) {
            markSelected(t);
        } else if (stock(t.type) >= 1) {
            // Taken as soon as it is chosen: a stock of 3 becomes 2, and unchoosing it brings back
            // 3.
            UserData[t.type] = stock(t.type) - 1;
            markSelected(t);
        } else if (h) {
            // With none left, the dialog registers itself for restoring and makes way for the
            // shop, which opens only when the exit has run.
            h->addRestore("EnterDlg");
            GlobalData["PurchasingBooster"] = t.type;
            std::weak_ptr<WorldSceneUI> weakHost = h;
            // A copy, because t is part of this dialog and the callback runs later. The host is
            // held weakly for the same reason: the map may be gone by then.
            const std::string id = t.type;
            hide([weakHost, id] {
                if (auto host = weakHost.lock()) host->showBuyMultiBoosterDlg(id);
            });
        }
        return;
    }
    setSelected(t.type, false);
    if (!teaching) addToStock(t.type);
    showStock(t);
}

// Leaves without hide, so nothing is given back and the chosen flags stay set when the scene
// switches.
void EnterDlg::enterBtnClicked() {
    if (!isOpen()) return;
    enableTouchForTeachStartBooster();
    gCurrentLevel = lvToEnter;
    const auto& id = GlobalData.get("FacebookID");
    // The copy on the server is made only for a player with a Facebook ID. Boosters chosen here
    // have already left the counts it sends.
    if (id.isText())
        MyServer::saveMultiData(id, {{"Gold", UserData.get("Gold")},
                                     {"Add5Ball", UserData.get("Add5Ball")},
                                     {"RandomFillOneSkill", UserData.get("RandomFillOneSkill")}});
    GameSaver::saveFloat("MapX", UserData.num("MapX"), JF::NO_UPLOAD_DATA);
    GameSaver::saveFloat("MapY", UserData.num("MapY"), JF::NO_UPLOAD_DATA);
    SwitchScene("GameScene");
    // Reported once: the flag is cleared both in memory and in the save, so later starts skip
    // this.
    if (UserData.on("FirstClickStartGame")) {
        UserData["FirstClickStartGame"] = false;
        GameSaver::saveBool("FirstClickStartGame", false);
        Analytics::recEventValue("FirstClickStartGame", 1);
    }
    Ad::closeNativeAd();
    // The dialog stays: the scene switch takes it away. A second tap while
    // the switch runs must not switch twice.
    state_ = State::Closing;
}

void EnterDlg::cancelEnterBtnClicked() {
    // Without this check a second tap during the exit would bring up the interstitial again.
    if (!isOpen()) return;
    hide();
    Ad::ShowInterstitial(InterstitialPlace::EnterDlgCancel);
}

void EnterDlg::hide(Then then) {
    if (!beginHide()) return;
    // Read before the callback is moved into runExit, after which it could no longer tell whether
    // one was given.
    detour_ = static_cast<bool>(then);
    // An entry still running would pull against the exit and could yet reach firstStop. It has to
    // stop before runExit starts the new motion.
    stopAllActions();
    if (layout_) layout_->stopAllActions();
    for (auto& b : {btnEnter_, btnWatchAd_, btnEnter1_})
        if (b) b->stopActionByTag(kStandbyTag);
    const float w = gVisibleSize.width;
    runExit(engine::EaseOut::create(engine::MoveTo::create(0.12f, {-w, restY() + 30}), 1.06f),
            std::move(then));
    Ad::closeNativeAd();
    giveBackSelected(gCurrentLevel);
    endLesson();
}

// Undoes the choices still flagged and puts them back in stock, except a booster whose teaching
// level is the one passed in, since that one was free. Clearing the flag first means a second call
// finds nothing to return.
void EnterDlg::giveBackSelected(int level) {
    for (auto& t : trays_) {
        if (!isSelected(t.type)) continue;
        setSelected(t.type, false);
        if (level != teachLevel(t.type)) addToStock(t.type);
        showStock(t);
    }
}

// Each fill rolls afresh, so the offer can come and go between openings. It needs a won toss, a
// Level above 23, a video ready and a day's count below the cap: with a cap of 3, the third reward
// ends the offers for that day.
void EnterDlg::RefreshVideoBooster() {
    const bool offer = engine::Random::range(1, 2) == 1 && UserData.integer("Level") > 23 &&
                       Ad::isVideoAdAvailable() == true &&
                       VideoRewardBoostersToday() < Config.integer("REWARD_BOOSTER_VIDEO_DAILY_CAP");
    if (offer) {
        currentVideoBooster = static_cast<int>(engine::Random::range(1, 2));
        auto holder = control("Booster");
        if (holder) {
            holder->removeAllChildren();
            const auto* b = gBoosterConfig.find(kBoosters[static_cast<size_t>(currentVideoBooster - 1)]);
            if (b) {
                auto icon = engine::Sprite::createWithSpriteFrameName(b->Icon);
                icon->setScale(0.45f);
                holder->addChild(icon);
            }
        }
        if (auto text = control("Text")) {
            text->removeAllChildren();
            text->addChild(engine::Sprite::createWithSpriteFrameName(gRes["FreeBoosterImg"]));
        }
    }
    // Start has two places: beside the video button when there is an offer, alone when there is
    // none. Exactly one of them is visible.
    SafeSetVisible(btnEnter1_, offer);
    SafeSetVisible(btnWatchAd_, offer);
    SafeSetVisible(btnEnter_, !offer);
}

void EnterDlg::watchAdBtnClicked() {
    if (!isOpen()) return;
    GlobalData["GetVideoRewardBooster"] = true;
    std::weak_ptr<EnterDlg> weak = std::static_pointer_cast<EnterDlg>(shared_from_this());
    // Kept for the callback, because changing level while the video runs may roll another booster.
    const int trayIndex = currentVideoBooster;
    Ad::ShowRewardVideo(
        [weak, trayIndex] {
            // The reward may come after the dialog closed or the map went:
            // then the booster goes to the stock.
            const std::string id = kBoosters[static_cast<size_t>(trayIndex - 1)];
            // Counted ahead of the check below, so a reward that arrives after the dialog closed
            // uses up the daily allowance too.
            AddVideoRewardBoosterToday();
            auto self = weak.lock();
            if (!self || !self->isOpen()) {
                addToStock(id);
                return;
            }
            // The offer is spent, so Start moves to its single place and no second video can be
            // asked for until the next fill.
            SafeSetVisible(self->btnEnter1_, false);
            SafeSetVisible(self->btnWatchAd_, false);
            SafeSetVisible(self->btnEnter_, true);
            SafeRunAction(self->trays_[static_cast<size_t>(trayIndex - 1)].root, Action::getNotifyAction());
            self->giveBooster(id);
        },
        RewardVideoPlace::StartBooster);
}

// The gift is chosen straight away without touching the stock. If that booster is already chosen,
// the gift goes to the stock, since a tray holds one choice at a time.
void EnterDlg::giveBooster(const std::string& id) {
    for (auto& t : trays_) {
        if (t.type != id) continue;
        if (isSelected(id))
            addToStock(id);
        else
            markSelected(t);
    }
}

// Called at each opening, at each change of level and after a claim. A negative remaining time or
// a task of -1 hides the strip; otherwise need says how many levels are left, and 0 swaps that
// text for the claim button.
void EnterDlg::setGemTaskUI() {
    auto& tasks = TaskMgr::getInstance();
    auto bottom = control("EnterDlgBottom");
    if (tasks.getTaskRemainTime() < 0) {
        SafeSetVisible(bottom, false);
        return;
    }
    gemTask_ = tasks.getCurrentGemTask();
    if (gemTask_ == -1) {
        SafeSetVisible(bottom, false);
        SafeSetVisible(receiveBtn_, false);
        return;
    }
    SafeSetVisible(bottom, true);
    const int need = tasks.getFinishCurrentLevelNeedLev(gemTask_);
    gemReward_ = tasks.getRewradCountByLevel(gemTask_);
    setLabel("needlev", std::to_string(need));
    setLabel("Count", std::to_string(gemReward_));
    SafeSetVisible(receiveBtn_, need == 0);
    SafeSetVisible(control("textBase"), need != 0);
    if (need == 0) setLabel("AwardNum", "x" + std::to_string(gemReward_));
    if (receiveBtn_) {
        // The earlier pulse is stopped first, or repeated refreshes would pile several onto the
        // button.
        receiveBtn_->stopActionByTag(kStandbyTag);
        auto pulse = Action::getButtonStandbyAction1();
        pulse->setTag(kStandbyTag);
        receiveBtn_->runAction(pulse);
    }
}

void EnterDlg::onGemTaskReciveBtnClick() {
    if (gemTask_ < 0) return;
    auto h = host();
    if (!h) return;
    // The claim and the diamonds reach the disk in one flush (the balance's):
    // a stop between them can neither lose the claim's pay nor pay it twice.
    TaskMgr::getInstance().afterGetGemTaskLevel(gemTask_, JF::NO_FLUSH_DATA);
    // Pays the amount last put on show. The refresh comes after it, because setGemTaskUI
    // overwrites both the task and the reward with the next ones.
    h->provideDiamond(gemReward_);
    h->showTip("Get a reward for success.");
    setGemTaskUI();
}
