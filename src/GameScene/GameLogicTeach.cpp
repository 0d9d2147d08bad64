// The lesson phase of a level start: after the goal panel, the level's
// picture lesson and text lesson with their arrow, hand and spotlight, or,
// when the level teaches nothing, the start boosters chosen on the map and
// the win-streak rewards, flying in one every 0.6 s, and sometimes the
// offer of extra bubbles for a video.
//
// Input: a level without a lesson locks the board, the back key, the
// boosters and the skills while its items fly in, and opens them when the
// last has arrived; a picture lesson without a text lesson after it lets
// its items fly in with input open; a text lesson hands nothing out.
#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/TeachConfig.h"
#include "GameScene/ColorBag.h"
#include "GameScene/GameAnim.h"
#include "GameScene/GameLogic.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Director.h"
#include "engine/sys/Random.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kDispenserInterval = 0.6f;
constexpr int kArrowZ = 1000;
// The bubble the lesson of level 6 points at.
constexpr Cell kLessonBubble{27, 8};
const char* const kStartItemSound = "Music/BeforeInGame.mp3";

std::string levelKey(int level) { return std::to_string(level); }

// The lesson level of each in-level booster: the one after its unlock level.
int boosterLessonSlot(int level) {
    for (int slot = 1; slot <= 4; ++slot)
        if (level == BoosterConfig::unlockLevel(kGameBoosterSlots[static_cast<size_t>(slot)]) + 1) return slot;
    return 0;
}

}  // namespace

// --- the lesson phase ------------------------------------------------------------------

void GameLogicObject::doTeach() {
    if (doTeachDone) return;
    doTeachDone = true;
    // What the video offer asks about the start, before the hand-out
    // clears it.
    const bool videoBoosterTaken = GlobalData.get("GetVideoRewardBooster").isTrue();
    const bool boostersChosen = StartBoostersSelected();
    LevelView& screen = view();
    // Without a goal panel (a view that presents nothing) nothing else
    // clears its flag.
    if (!screen.presents()) statusShowGameGoal = false;
    enableShowGameGoalTouches();
    const std::string key = levelKey(level);
    if (const GraphTeachRow* picture = gTeachConfig.graphTeach(key); picture && screen.presents()) {
        screen.showGraphTeachDlg(*picture);
    } else if (const TextTeachRow* text = gTeachConfig.textTeach(key); text && screen.presents()) {
        teachText = true;
        giveBackStartBoosters();
        showTextLesson(*text);
        if (level == 1) {
            disableTouchForTextTeach();
            screen.showTeachHand();
        }
        if (level == 7) {
            disableTouchForSkillTeach();
            doTextTeach(true, screen.bottlePosition(1) + engine::Vec2{120, -20}, "left");
        } else {
            disableKeyboard();
        }
    } else {
        teaching = false;
        disableAllTouches();
        ProcessStartBoosters();
        offerVideo(videoBoosterTaken, boostersChosen);
    }
    GlobalData["IsRetry"] = false;
}

void GameLogicObject::continueTeach() {
    const std::string key = levelKey(level);
    const GraphTeachRow* picture = gTeachConfig.graphTeach(key);
    const TextTeachRow* text = gTeachConfig.textTeach(key);
    LevelView& screen = view();
    if (!picture || !picture->Continue || !text || !screen.presents()) {
        teaching = false;
        ProcessStartBoosters();
        return;
    }
    teaching = true;
    teachText = true;
    giveBackStartBoosters();
    disableTouchForTextTeach();
    makeArrow(text->PicName);
    if (level == 1) {
        screen.showTeachHand();
        disableKeyboard();
        return;
    }
    if (level == 6) {
        // Below the lesson's bubble, pointing up at it.
        showArrow(getBubblePos(kLessonBubble.row, kLessonBubble.col) + engine::Vec2{0, -50}, 0,
                  Action::getAimDownAction());
    } else if (int slot = boosterLessonSlot(level)) {
        // The arrow points down at the booster's button, the one control
        // left on.
        if (auto place = screen.boosterButtonPlace(slot)) {
            auto lay = layer();
            engine::Vec2 at = lay ? lay->convertToNodeSpace(*place) : *place;
            showArrow(at + engine::Vec2{0, 100}, 180, Action::getAimDownAction());
        }
        disableTouchForBoosterTeach();
        screen.enableBoosterButton(slot);
    }
    showTextLesson(*text);
    disableKeyboard();
}

void GameLogicObject::doTextTeach(bool withArrow, engine::Vec2 position, const std::string& direction) {
    const TextTeachRow* text = gTeachConfig.textTeach(levelKey(level));
    LevelView& screen = view();
    if (!text || !screen.presents()) return;
    teaching = true;
    teachText = true;
    if (level == 1) {
        screen.showTeachHand();
    } else {
        showTextLesson(*text);
        if (withArrow) {
            makeArrow(text->PicName);
            pointArrow(position, direction);
        }
    }
    disableKeyboard();
}

void GameLogicObject::showTextLesson(const TextTeachRow& lesson) {
    // The lesson bubble's place also sets the arrow beside it.
    const engine::Vec2 bubble = lesson.nodeName == "bubble" ? getTeachBubblePos() : engine::Vec2{};
    view().showTextTeachDlg(lesson, bubble);
}

engine::Vec2 GameLogicObject::getTeachBubblePos() {
    if (level != 6) return {0, 0};
    const engine::Vec2 at = getBubblePos(kLessonBubble.row, kLessonBubble.col);
    SafeSetPosition(arrow, at + engine::Vec2{0, -50});
    return at;
}

void GameLogicObject::processTeach() {
    view().endTextTeach();
    SafeSetVisible(arrow, false);
    enableTouchForTextTeach();
    enableShowGameGoalTouches();
    teaching = false;
}

void GameLogicObject::makeArrow(const std::string& frame) {
    auto lay = layer();
    if (!lay) return;
    if (arrow) arrow->removeFromParent();
    arrow = engine::Sprite::createWithSpriteFrameName(frame);
    arrow->setVisible(false);
    lay->addChild(arrow, kArrowZ);
}

void GameLogicObject::pointArrow(engine::Vec2 at, const std::string& direction) {
    // The arrow's picture points up; each direction turns it and bobs it
    // that way.
    if (direction == "left") showArrow(at, -90, Action::getAimLeftAction());
    else if (direction == "right") showArrow(at, 90, Action::getAimRightAction());
    else if (direction == "down") showArrow(at, 180, Action::getAimDownAction());
    else showArrow(at, 0, Action::getAimUpAction());
}

void GameLogicObject::showArrow(engine::Vec2 at, float rotation, const engine::ActionPtr& bob) {
    if (!arrow) return;
    arrow->stopAllActions();
    arrow->setPosition(at);
    arrow->setRotation(rotation);
    arrow->setVisible(true);
    arrow->runAction(bob);
}

// --- start boosters and streak rewards -----------------------------------------------

bool GameLogicObject::StartBoostersSelected() const {
    return UserData.on("Add5BallSelected") || UserData.on("RandomFillOneSkillSelected");
}

void GameLogicObject::giveBackStartBoosters() {
    // A level whose lesson phase runs a text lesson hands no start booster
    // out.
    for (const char* id : {"Add5Ball", "RandomFillOneSkill"}) giveBackStartBooster(id);
}

void GameLogicObject::giveBackStartBooster(const std::string& id) {
    // The stock of a chosen booster was taken in memory when it was chosen;
    // a level that does not use it puts it back now, so that nothing is lost
    // when the next level-entry dialog clears the choice or the game is
    // closed.
    const std::string flag = id + "Selected";
    if (!UserData.on(flag)) return;
    UserData[flag] = false;
    // On the booster's own lesson level the map gives it for nothing.
    if (level == BoosterConfig::unlockLevel(id) + 1) return;
    UserData.saveInt(id, id, UserData.integer(id) + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

void GameLogicObject::ProcessStartBoosters() {
    auto take = [this](const char* id, int slot, const char* item) {
        const std::string flag = std::string(id) + "Selected";
        if (!UserData.on(flag)) return;
        const BoosterEntry* b = gBoosterConfig.find(id);
        Analytics::recUseBooster(id, 1, b ? b->Price : 0);
        addBooster_usage(slot);
        UserData[flag] = false;
        // The choice took the stock in memory; the use makes it lasting.
        UserData.saveInt(id, id, UserData.integer(id), JF::UPLOAD_DATA, JF::FLUSH_DATA);
        startBoosterQueue.enQueue(item);
        ++processingStartBoosterCount;
    };
    take("Add5Ball", 10, "Add5Ball");
    // A random skill needs a skill in the level: without one it goes back to
    // the stock, and input does not wait for it.
    if (!skillList.empty())
        take("RandomFillOneSkill", 11, "StartBoosterRandomFillOneSkill");
    else
        giveBackStartBooster("RandomFillOneSkill");

    const long long tier = GlobalData.get("StreakRewardType").integer(-1);
    std::vector<std::string> streak;
    if (tier == 1) streak = {"ColorBall"};
    if (tier == 2) streak = {"ColorBall", "Add2Ball"};
    if (tier >= 3) streak = {"StreakRewardRandomFillOneSkill", "ColorBall", "Add4Ball"};
    if (skillList.empty() && !streak.empty() && streak.front() == "StreakRewardRandomFillOneSkill")
        streak.erase(streak.begin());
    for (const auto& item : streak) {
        startBoosterQueue.enQueue(item);
        ++processingStartBoosterCount;
    }
    if (tier >= 1)
        UserData.saveInt("RewardedStreak", "RewardedStreak", std::min<long long>(tier, 3), JF::UPLOAD_DATA,
                         JF::FLUSH_DATA);

    if (processingStartBoosterCount == 0) enableAllTouches();
    auto& scheduler = engine::Director::instance().getScheduler();
    if (startBoosterScheduler) scheduler.unschedule(*startBoosterScheduler);
    startBoosterScheduler.reset();
    // The dispenser belongs to the level: its timer goes with the level
    // layer, whatever ends it.
    if (auto lay = layer())
        startBoosterScheduler = scheduler.scheduleFor(lay, [this](float) { genStartBoosters(); }, kDispenserInterval);
    GlobalData["GetVideoRewardBooster"] = false;
}

void GameLogicObject::genStartBoosters() {
    if (!startBoosterQueue.isEmpty()) {
        createStartBooster(*startBoosterQueue.deQueue());
        return;
    }
    if (startBoosterScheduler) engine::Director::instance().getScheduler().unschedule(*startBoosterScheduler);
    startBoosterScheduler.reset();
}

void GameLogicObject::createStartBooster(const std::string& item) {
    PlayEffect(kStartItemSound);
    const engine::Vec2 counter = GameAnim::shotsCounterPos();
    if (item == "Add5Ball") {
        GameAnim::ShowAdd5BallEffect(counter.x, counter.y);
    } else if (item == "Add2Ball" || item == "Add4Ball") {
        GameAnim::ShowAddStreakBallEffect(counter.x, counter.y, item == "Add2Ball" ? 2 : 4);
    } else if (item == "ColorBall") {
        GameAnim::ShowSetColorBallEffect(readyBubblePos.x, readyBubblePos.y);
    } else if (item == "StartBoosterRandomFillOneSkill" || item == "StreakRewardRandomFillOneSkill") {
        int skill = -1;
        if (item == "StartBoosterRandomFillOneSkill") {
            skill = GetRandomSkill().value_or(-1);
            // Level 23 teaches the wind bottle, when the level has one.
            if (level == 23 && std::find(skillList.begin(), skillList.end(), 4) != skillList.end()) skill = 4;
            startBoosterRandomSkillColor = skill;
        } else {
            std::vector<int> allowed;
            for (int s : skillList)
                if (skillList.size() == 1 || s != startBoosterRandomSkillColor) allowed.push_back(s);
            skill = drawSkill(allowed);
            streakRandomSkillColor = skill;
        }
        if (skill < 1) {
            // Nothing to fill: the item is done at once.
            processStartBoosterGiven();
            return;
        }
        engine::Vec2 bottle = view().bottlePosition(skill);
        GameAnim::ShowRandomFillSkillEffect(bottle.x, bottle.y, item);
    } else {
        processStartBoosterGiven();
    }
}

void GameLogicObject::processStartBoosterGiven() {
    --processingStartBoosterCount;
    if (processingStartBoosterCount == 0) enableAllTouches();
}

void GameLogicObject::FillRandomSkill(const std::string& item) {
    int& stored = item == "StartBoosterRandomFillOneSkill" ? startBoosterRandomSkillColor : streakRandomSkillColor;
    if (stored >= 1 && stored <= 4)
        fillSkill(stored);
    stored = -1;
}

void GameLogicObject::addWatchVideoMove() {
    const int n = videoRewardBubbles(ballNum);
    ++processingStartBoosterCount;
    engine::Vec2 to = GameAnim::shotsCounterPos();
    GameAnim::ShowAddStreakBallEffect(to.x, to.y, n);
}

// --- the video offer ---------------------------------------------------------------

void GameLogicObject::offerVideo(bool videoBoosterTaken, bool boostersChosen) {
    if (!view().presents()) return;
    // Only a ready rewarded video can pay the offer: where there is none
    // (the desktops, iOS) it never opens. On the phones it is for a retry
    // from level 18 on without a start booster, and then one time in three.
    if (Ad::isVideoAdAvailable() != true) return;
    const auto p = targetPlatform();
    const bool phone = p == engine::Platform::Android || p == engine::Platform::iPhone || p == engine::Platform::iPad;
    if (phone && (UserData.integer("Level") < Config.integer("VIDEO_AD_START_LEVEL") || videoBoosterTaken ||
                  boostersChosen || !GlobalData.get("IsRetry").isTrue()))
        return;
    // The same bands as the reward given when the video ends.
    if (engine::Random::range(1, 3) == 1) view().showWatchVideoDlg(videoRewardBubbles(ballNum));
}
