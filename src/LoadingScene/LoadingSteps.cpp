/*
 * Prepares the player's data between the start of the program and the map. The record is loaded or
 * created first, because the functions after it read and change UserData and gLevelList, which it
 * fills. Developer switches, the update of older saves and the login streak then work on that
 * shared state, in this order on the loading screen. loadLevelArt() stands apart and touches only
 * the frame and animation caches.
 */
#include "LoadingScene/LoadingSteps.h"

#include "Common/Analytics.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/LotteryManager.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Lib/TableUtil.h"
#include "LoadingScene/LoadingLists.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/sys/Clock.h"

namespace {

constexpr auto NO_UPLOAD = JF::NO_UPLOAD_DATA;
constexpr auto NO_FLUSH = JF::NO_FLUSH_DATA;

// Turns a timestamp into a day number, so that dates compare and add as plain integers across
// months and years. Two times on the same local date give the same number.
long long localDay(double t) {
    engine::clock::Date d = engine::clock::localDate(t);
    return days_from_civil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
}

}  // namespace

PlayerRecordLoad loadPlayerRecord() {
    PlayerRecordLoad result;
    // The saver may have no answer; comparing with true makes a missing flag and a stored false
    // both mean that no record exists.
    bool exists = GameSaver::readBool("SAVE_DATA_EXIST") == true;
    LevelManager::initLevelList();
    if (!Config.on("SAVE_DATA")) {
        // Saving switched off: every start is a first run. A record of the old
        // key layout is read once and rewritten first.
        if (exists) {
            UserDataLoader::loadFromXML();
            result.currentLevel = static_cast<int>(UserData.integer("Level", 1));
            LevelManager::loadLevelListFromXml(result.currentLevel);
            // Flushed at once, so the next start with the switch off finds no record and takes the
            // path of a new one.
            GameSaver::saveBool("SAVE_DATA_EXIST", false, NO_UPLOAD, JF::FLUSH_DATA);
            // Reported as a first run although a level was loaded, so the loading screen adds the
            // step that calls afterPlayerRecord(), which this path has not called.
            result.firstRun = true;
            return result;
        }
        exists = false;
    }
    if (exists) {
        UserDataLoader::load();
        result.firstRun = false;
        result.currentLevel = static_cast<int>(UserData.integer("Level", 1));
        LevelManager::loadLevelList();
        // Called here because the loading screen adds its extra step only when firstRun is set;
        // doing both would count the login twice.
        afterPlayerRecord();
    } else {
        UserDataLoader::init();
        result.firstRun = true;
        result.currentLevel = 1;
    }
    return result;
}

void afterPlayerRecord() {
    // A prize the wheel drew in a run that stopped before it landed.
    if (auto prize = LotteryManager::GrantRecordedPrize())
        Log::i("The prize wheel's prize of the last run (segment %d) is granted now", prize->index);
    if (LotteryManager::GetLotteryCDOver())
        UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 0, NO_UPLOAD, NO_FLUSH);
    UserData.saveInt("LoginCount", "LoginCount", UserData.num("LoginCount") + 1, NO_UPLOAD, NO_FLUSH);
}

void applyDeveloperSwitches(int& currentLevel) {
    if (Config.on("NO_LIFE")) UserData["Life"] = 0;
    if (Config.on("UNLIMITED_DIAMOND")) UserData["Gold"] = 9999999;
    int start = Config.integer("START_LEVEL");
    if (start > 0) {
        // With START_LEVEL 20, levels 1 to 20 become passed with three stars, level 21 is
        // unlocked, and both Level and currentLevel become 21. The loop ends at the first number
        // the list lacks.
        for (int i = 1; i <= start && gLevelList.has(i); ++i) {
            gLevelList[i].passed = true;
            gLevelList[i].star = 3;
            gLevelList[i].locked = false;
        }
        if (gLevelList.has(start + 1)) gLevelList[start + 1].locked = false;
        UserData["Level"] = start + 1;
        currentLevel = start + 1;
    }
    // Comes last so that it wins over UNLIMITED_DIAMOND: with both on, Gold ends at 0.
    if (Config.on("NO_DIAMOND")) UserData["Gold"] = 0;
}

void updateNewFeatureUForOldVersionUsers() {
    int level = static_cast<int>(UserData.integer("Level"));
    bool passed = gLevelList.has(level) && gLevelList[level].passed;
    // After the last level there is no next one to unlock. This leaves the whole function, so the
    // sale and GoldBall parts below do not run either.
    if (level == Config.integer("LEVEL_TOTAL") && passed) return;

    if (passed && gLevelList.has(level + 1) && gLevelList[level + 1].locked) {
        // True for 45, 60, 75 and so on. After level 60 the next level stays locked and the dialog
        // flag is set; after level 61 the next level is unlocked directly.
        bool episodeGate = level >= 45 && (level - 45) % 15 == 0;
        if (episodeGate) {
            GlobalData["ShowEpisodeLockDlg"] = true;
        } else {
            gLevelList[level + 1].locked = false;
            LevelManager::SaveInt("Locked", 0, level);
        }
    }

    // Types from 1000 up are left alone; below that the whole sale state is put back to -1.
    if (UserData.num("OnSaleType") < 1000) {
        UserData.saveInt("OnSaleWaitStartTM", "OnSaleWaitStartTM", -1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        UserData.saveInt("OnSaleStartTM", "OnSaleStartTM", -1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        UserData.saveInt("OnSaleWaitTM", "OnSaleWaitTM", -1, NO_UPLOAD, NO_FLUSH);
        UserData.saveInt("OnSaleType", "OnSaleType", -1, NO_UPLOAD, NO_FLUSH);
    }

    // The old stock replaces the value of RandomFillOneSkill and is not added to it. Zeroing
    // GoldBall afterwards keeps the next start from moving it again.
    auto goldBall = GameSaver::readInt("GoldBall");
    if (goldBall && *goldBall > 0) {
        UserData.saveInt("RandomFillOneSkill", "RandomFillOneSkill", *goldBall, NO_UPLOAD, NO_FLUSH);
        UserData.saveInt("GoldBall", "GoldBall", 0, NO_UPLOAD, NO_FLUSH);
    }
}

// While a streak lasts, its start day plus Attendence is the next day that continues it. With
// start day 100 and a count of 3, a login on day 103 makes it 4, while one on day 105 sets it to 1
// and moves the start to day 105. A second start on the same day changes no count.
void calculateAttendence() {
    const long long now = TimeManager::now();
    const long long today = localDay(static_cast<double>(now));
    const long long start = localDay(UserData.num("LoginStartTM", static_cast<double>(now)));
    const long long lastLogin = localDay(UserData.num("LastLoginTM", static_cast<double>(now)));

    if (UserData.on("FirstEnter")) {
        // The map has never been entered: the streak starts with it.
        UserData["Attendence"] = 0;
        UserData.saveBool("FirstTMCanSend", "FirstTMCanSend", true, NO_UPLOAD, NO_FLUSH);
        UserData.saveInt("FirstLoginTM", "FirstLoginTM", static_cast<double>(now), NO_UPLOAD, NO_FLUSH);
    } else if (today == start) {
        UserData.saveInt("Attendence", "Attendence", 1, NO_UPLOAD, NO_FLUSH);
    } else if (lastLogin != today) {
        double days = UserData.num("Attendence");
        if (start + days == today) {
            days += 1;
        } else {
            days = 1;
            UserData.saveInt("LoginStartTM", "LoginStartTM", static_cast<double>(now), NO_UPLOAD, NO_FLUSH);
        }
        UserData.saveInt("Attendence", "Attendence", days, NO_UPLOAD, NO_FLUSH);
    }
    // Saved after lastLogin was taken above, which has to be the date of the previous run.
    UserData.saveInt("LastLoginTM", "LastLoginTM", static_cast<double>(now), NO_UPLOAD, NO_FLUSH);

    // Sent once, at the first start at least 86400 seconds after FirstLoginTM. isFalse() needs a
    // stored false, so a flag that was never set sends nothing.
    if (now - UserData.num("FirstLoginTM") >= 86400 && UserData.get("FirstDayPassLevelSend").isFalse()) {
        Analytics::recEventValue("FirstDayPassLevelNum", UserData.integer("Level"));
        UserData.saveBool("FirstDayPassLevelSend", "FirstDayPassLevelSend", true, NO_UPLOAD, NO_FLUSH);
    }
}

// Whatever is already cached is skipped, so repeated calls are cheap. Unlike the loading screen,
// it passes over an animation that cannot be made and goes on with the next row.
void loadLevelArt() {
    auto& frames = engine::SpriteFrameCache::instance();
    for (const auto& s : LoadingLists::sheets())
        if (!frames.isSheetLoaded(s.plist)) frames.addSpriteFramesWithFile(s.plist, s.image);
    for (const auto& row : LoadingLists::animations()) {
        if (!frames.isSheetLoaded(row.plist)) frames.addSpriteFramesWithFile(row.plist, row.image);
        if (!engine::AnimationCache::instance().getAnimation(row.name))
            if (auto anim = engine::Animation::createWithPattern(row.pattern, row.first, row.last, row.delay))
                engine::AnimationCache::instance().addAnimation(anim, row.name);
    }
}
