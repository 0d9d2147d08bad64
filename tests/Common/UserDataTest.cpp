/*
 * Checks how the player's record is created, loaded, restored from a server's data and uploaded.
 * UserDataLoader::init fills the fields of a new record, and load reads a saved one with defaults
 * for what is missing or damaged. The tests look at three places that can differ: the UserData
 * object in memory, the key-value store, and the disk, which changes at a flush.
 * restartWithoutFlush drops what was not flushed, so it shows what would survive a kill.
 * restoreData and uploadData also work on the level list, which must be initialised first.
 */
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include "Common/AchievementManager.h"
#include "Common/GameSaver.h"
#include "GameDataFixture.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "Lib/TableUtil.h"

using testsupport::GameDataTest;

namespace {

class UserDataTest : public GameDataTest {
protected:
    // A saved record as a first run leaves it, on disk.
    void saveNewRecord() {
        UserDataLoader::init();
        // init does not flush by itself, so without this call the restart below would throw the
        // new record away.
        GameSaver::flush();
        restartWithoutFlush();
    }
};

// The new record, field by field, as the store must hold it ("now" is the
// fixed clock of the fixture).
const char* const kNewRecord =
    "ProgressSynced=false MapX=0 MapY=0 Gold=30 StarNum=0 ConnectedFacebook=false NotificationEnabled=true "
    "Level=1 Life=5 LifeTotal=5 FirstEnter=true LifeConsumeTime=-1 UnlimitedLife=false UnlimitedLifeStartTM=-1 "
    "UnlimitedLifeTM=-1 UnlimitedLifeForever=false FaceBookLoginRewarded=false RetryTime=0 LastLevel=1 "
    "RecNoGold=false RecNoLife=false BuyNoads=false BuyNoBanner=false FirstDayPassLevelSend=false "
    "FirstTMCanSend=true MoneyPayed=0 HigestPurcahse=0 LastPurcahseTM=-1 FinalSaleLevel=0 Music=true Sound=true "
    "FirstClickLogin=true FirstClickStartGame=true ThreeBall=2 GuideLine=2 ColorBall=2 DragonEgg=1 Add5Ball=2 "
    "RandomFillOneSkill=2 TeachAdd5BallDone=false TeachGoldBallDone=false GuideAchievementDone=false "
    "ThreeBallUnlocked=false GuideLineUnlocked=false ColorBallUnlocked=false Add5BallUnlocked=false "
    "RandomFillOneSkillUnlocked=false DragonEggUnlocked=false SendLifeCount=0 ShootBubbleNum=0 UseSkillNum=0 "
    "SaveBabyNum=0 IceUnlocked=false FireUnlocked=false WindUnlocked=false FlashUnlocked=false "
    "RewardCrossPromotion=false Achievement1=1 Achievement2=1 Achievement3=1 Achievement4=1 Achievement5=1 "
    "Achievement6=1 Achievement7=1 Achievement8=1 LoginCount=0 UpdataFacebookRewarded=false Rated=false "
    "LoginStartTM=1773144000 LastLoginTM=1773144000 LastQuitTM=-1 FirstLoginTM=1773144000 Attendence=1 "
    "OnSaleStartTM=-1 OnSaleWaitStartTM=-1 OnSaleWaitTM=-1 OnSaleType=-1 OnSaleProbeTotal=0 OnSaleProbeCount=0 "
    "FreshManSalePurchased=false FristTimeShowSuperSale=true NumberOfLotteryUsedToday=0 "
    "SendLifeStringListToday=nothing GetLifeStringListToday=nothing VideoRewardBoosterToday=0 "
    "LotteryRewardVideoPlayTM=-1 MineRewardVideoPlayTM=-1 LifeUseupRewardVideoPlayTM=-1 UnlockStartTime=-1 "
    "CurrentLock=-1 SuperStreakStartTM=-1 SuperStreakWaitStartTM=-1 SuperStreakWaitTM=-1 StreakWinCount=0 "
    "RewardedStreak=0";

TEST_F(UserDataTest, ANewRecordSavesEveryFieldWithItsNewValueAndNeverFlushes) {
    GlobalData["FacebookID"] = "fb42";  // even with a social login nothing is mirrored
    UserDataLoader::init();

    // Values in the text hold no spaces, so a space can separate the rows; the first "=" then
    // splits name from value.
    auto rows = splitString(kNewRecord, " ");
    // The number is checked on both sides, so a field added to the loader without a row here
    // fails, and the loop cannot run past either list.
    ASSERT_EQ(rows.size(), 95u);
    ASSERT_EQ(UserDataLoader::fields().size(), 95u);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto eq = rows[i].find('=');
        std::string name = rows[i].substr(0, eq), text = rows[i].substr(eq + 1);
        // Compares by position, so the order of the fields is part of what is fixed here, not just
        // their names.
        EXPECT_EQ(UserDataLoader::fields()[i].name, name) << "row " << i + 1;
        EXPECT_EQ(stored(name), text) << name;
        EXPECT_EQ(GameSaver::textOf(UserData.get(name)), text) << name << " in memory";
    }
    EXPECT_EQ(stored("SAVE_DATA_EXIST"), "true");
    EXPECT_TRUE(uploads.empty());
    // The store already holds the record but the disk does not: a kill before the first flush
    // leaves no saved game.
    EXPECT_EQ(onDisk("SAVE_DATA_EXIST"), std::nullopt);
    EXPECT_EQ(onDisk("Gold"), std::nullopt);

    // The per-run state beside the saved fields.
    EXPECT_TRUE(GlobalData.UserAchievements[1].empty());
    EXPECT_EQ(GlobalData.UserAchievements[2].size(), static_cast<size_t>(gAchievementConfig.tierCount(2)));
    EXPECT_TRUE(UserData.get("Achievement2_1Achieved").isFalse());
    EXPECT_TRUE(UserData.get("Achievement2_1Rewarded").isFalse());
    // Fields outside the saved record read as "nothing", which is neither false nor a number. Code
    // that tests such a field with isFalse will not see it as off.
    EXPECT_TRUE(UserData.get("ShowRate1").isNothing());
    EXPECT_TRUE(UserData.get("ThreeBallSelected").isNothing());
    EXPECT_FALSE(UserData.get("ThreeBallSelected").isFalse());
    EXPECT_FALSE(UserData.get("ThreeBallSelected").isNumber());
}

TEST_F(UserDataTest, LoadGivesTheDefaultsForMissingAndDamagedValuesWithoutFlushing) {
    // The two levels lie on either side of the border at which a missing DragonEggUnlocked is
    // taken as true.
    for (int level : {25, 26}) {
        SCOPED_TRACE(level);
        auto& kv = engine::KeyValueStore::instance();
        kv.remove("Life.damaged");  // from the round before
        saveNewRecord();
        kv.remove("Gold");
        kv.setString("Life", "3 lives");  // damaged
        kv.remove("LoginCount");
        kv.remove("ThreeBall");
        kv.setString("DragonEgg", "");
        kv.setString("Music", "yes");
        kv.setString("FireUnlocked", "false");
        kv.remove("IceUnlocked");
        kv.remove("DragonEggUnlocked");
        kv.setString("ColorBall", "0");
        kv.setString("Level", std::to_string(level));
        kv.setString("MapY", "-812.5");
        kv.flush();

        testsupport::LogCapture log;
        UserDataLoader::load();

        // The default for a missing value is not the value of a new record: Gold starts at 30 but
        // loads as 0 when its key is gone, and LoginCount starts at 0 but loads as 999.
        EXPECT_EQ(UserData.get("Gold"), Value(0));
        EXPECT_EQ(UserData.get("Life"), Value(0));
        EXPECT_EQ(UserData.get("LoginCount"), Value(999));
        EXPECT_EQ(UserData.get("ThreeBall"), Value(0));
        EXPECT_EQ(UserData.get("DragonEgg"), Value(1));
        EXPECT_EQ(UserData.get("Music"), Value(true));
        EXPECT_EQ(UserData.get("FireUnlocked"), Value(false));  // its unlock dialog still comes at level 4
        // A missing unlock flag counts as unlocked, unlike a stored "false", which FireUnlocked
        // keeps.
        EXPECT_EQ(UserData.get("IceUnlocked"), Value(true));
        EXPECT_EQ(UserData.get("DragonEggUnlocked"), Value(level > 25));
        // A stored "0" is a real value and must not be mistaken for a missing one.
        EXPECT_EQ(UserData.get("ColorBall"), Value(0));
        EXPECT_EQ(UserData.get("MapY"), Value(-812.5));

        // Defaults are written back, existing values are not rewritten.
        EXPECT_EQ(stored("Gold"), "0");
        EXPECT_EQ(stored("Music"), "true");
        EXPECT_EQ(stored("DragonEgg"), "1");
        EXPECT_EQ(stored("DragonEggUnlocked"), level > 25 ? "true" : "false");
        // An unreadable text is kept beside its key, and said.
        EXPECT_EQ(stored("Life"), "0");
        // The original text moves to "Life.damaged" before the default 0 takes its place, so the
        // player's value is not lost for good.
        EXPECT_EQ(stored("Life.damaged"), "3 lives");
        EXPECT_TRUE(log.has(engine::log::Level::Warn, {"Life", "unreadable"}));
        EXPECT_FALSE(log.has(engine::log::Level::Warn, {"Gold"})) << "a missing key is no damage";

        // Nothing of it is flushed.
        EXPECT_EQ(onDisk("Music"), "yes");
        // The disk still shows the state before load: the old text for Music and no key for Gold.
        EXPECT_EQ(onDisk("Gold"), std::nullopt);
        EXPECT_EQ(onDisk("Life.damaged"), std::nullopt);
    }
}

TEST_F(UserDataTest, SavesSetTheFieldAndReadsWriteBackOnlyWhatIsMissing) {
    UserData.saveInt("Achievement3", "Achievement3", 4, JF::NO_UPLOAD_DATA);
    EXPECT_EQ(UserData.get("Achievement3"), Value(4));
    // A save reaches the disk at once when no flush option is given, while the read further down
    // writes its default to the store without flushing.
    EXPECT_EQ(onDisk("Achievement3"), "4");

    engine::KeyValueStore::instance().setString("Stock", "0");
    UserData.readInt("Stock", "Stock", 7);
    // The fallback 7 is for a missing key; a stored 0 stays 0.
    EXPECT_EQ(UserData.get("Stock"), Value(0));
    UserData.readInt("Other", "Other", 7);
    EXPECT_EQ(UserData.get("Other"), Value(7));
    EXPECT_EQ(stored("Other"), "7");
    EXPECT_EQ(onDisk("Other"), std::nullopt);
}

TEST_F(UserDataTest, AfterARestartTierFlagsStartFalseWhileTheTiersReachedStay) {
    UserDataLoader::init();
    UserData["StarNum"] = 80;
    AchievementManager::updateAchievement();  // tier 1 of the stars (40) reached
    ASSERT_TRUE(UserData.get("Achievement2_1Achieved").isTrue());
    // The claim moves Achievement2 on to tier 2. That value has to reach the disk here, because
    // the restart that follows drops whatever is not flushed.
    ASSERT_EQ(AchievementManager::claimReward(2, 1).outcome, AchievementClaim::Outcome::Claimed);
    restartWithoutFlush();

    UserDataLoader::load();
    EXPECT_EQ(UserData.get("Achievement2"), Value(2));
    for (int k = 1; k <= gAchievementConfig.kindCount(); ++k)
        for (int t = 1; t <= gAchievementConfig.tierCount(k); ++t) {
            // The flags of single tiers belong to one run and start as false, even for tier 1 of
            // kind 2, which was reached and claimed before the restart.
            EXPECT_TRUE(UserData.get(AchievementManager::flagField(k, t, "Achieved")).isFalse()) << k << "_" << t;
            EXPECT_TRUE(UserData.get(AchievementManager::flagField(k, t, "Rewarded")).isFalse()) << k << "_" << t;
            EXPECT_FALSE(GlobalData.UserAchievements[k][t].achieved);
        }
}

TEST_F(UserDataTest, RestoreTakesOnlyTheRecordsOwnKeysWithValuesOfTheirKind) {
    UserDataLoader::init();
    LevelManager::initLevelList();
    GameSaver::flush();
    // Both positions are deliberately wrong, so the placement checked at the end must come from
    // restoreData.
    UserData.saveFloat("MapX", "MapX", 55);
    UserData.saveFloat("MapY", "MapY", -9000);
    StandInScene& map = runningScene("WorldScene");
    testsupport::LogCapture log;
    // Keys and values arrive as text and are checked one by one: a bad entry is left out and the
    // rest still applies. Being a known key is not enough, as Life with "abc" and Sound with "1"
    // are refused for their value.
    UserDataLoader::restoreData({
        {"Level", "4"},
        {"Gold", "120"},
        {"Music", "false"},
        {"SendLifeStringListToday", "nothing,a,b"},
        {"L1Star", "3"},
        {"L1HighScore", "900"},
        {"L2Star", "2"},
        {"L3Passed", "true"},
        {"L2Locked", "true"},
        {"Achievement2_1Achieved", "true"},
        {"MapLock3Unlocked", "true"},
        // Not ours, or not of the key's kind: left out.
        {"Life", "abc"},
        {"Sound", "1"},
        {"L5Star", "9"},
        {"L700Star", "3"},
        {"LevelData", "1-1-3-1"},
        {"SAVE_DATA_EXIST", "false"},
        {"Hack", "1"},
        {"Achievement9_1Achieved", "true"},
        {"ShowRate99", "true"},
    });
    EXPECT_EQ(UserData.get("Gold"), Value(120));
    EXPECT_EQ(UserData.get("Music"), Value(false));
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing,a,b"));
    // Life keeps the 5 of the new record, so a refused entry leaves the present value rather than
    // a default.
    EXPECT_EQ(UserData.get("Life"), Value(5));
    EXPECT_EQ(UserData.get("Sound"), Value(true));
    EXPECT_TRUE(UserData.get("Hack").isNothing());
    EXPECT_EQ(stored("Hack"), std::nullopt);
    EXPECT_EQ(stored("MapLock3Unlocked"), "true");
    EXPECT_TRUE(UserData.get("Achievement2_1Achieved").isTrue());
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"not ours"}));

    // Levels below the restored level are passed, with the server's stars.
    EXPECT_TRUE(gLevelList[1].passed);
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(gLevelList[1].highScore, 900);
    EXPECT_EQ(gLevelList[2].star, 2);
    // No L2HighScore was sent, and -1 marks a level without a score.
    EXPECT_EQ(gLevelList[2].highScore, -1);
    EXPECT_FALSE(gLevelList[4].passed);
    // The restored level itself is open but not passed; the one after it stays locked.
    EXPECT_FALSE(gLevelList[4].locked);
    EXPECT_TRUE(gLevelList[5].locked);
    // The sum of L1Star 3 and L2Star 2. A 9 from L5Star or a 3 from L700Star would show here.
    EXPECT_EQ(UserData.get("StarNum"), Value(5));
    EXPECT_EQ(onDisk("FirstEnter"), "false");
    EXPECT_EQ(onDisk("SAVE_DATA_EXIST"), "true");

    // The map is placed to show level 4 (its button at y 257.1734) and the
    // running map is told to enter anew.
    EXPECT_EQ(UserData.get("MapX"), Value(0));
    // The map moves down by the button's height above 211.8, so MapY becomes -45.3734.
    EXPECT_DOUBLE_EQ(UserData.num("MapY"), -(257.1734 - 211.8));
    EXPECT_EQ(onDisk("MapY"), GameSaver::textOf(UserData.get("MapY")));
    // Exactly one call: a second would make the running map enter twice.
    EXPECT_EQ(map.restores, 1);

    // The level record is rewritten in level order, so the next start reads
    // the restored progress.
    restartWithoutFlush();
    LevelManager::initLevelList();
    // initLevelList has to come first, as it builds the list that loadLevelList then fills from
    // the stored record.
    LevelManager::loadLevelList();
    EXPECT_TRUE(gLevelList[3].passed);
    EXPECT_EQ(gLevelList[1].star, 3);
    // Level 4 was open in the list restoreData left in memory, yet it reads back from the record
    // as locked.
    EXPECT_TRUE(gLevelList[4].locked);
}

TEST_F(UserDataTest, UploadHandsTheWholeRecordOnlyWithASocialLogin) {
    testsupport::LocalHttpServer server;
    server.setFallback([](const testsupport::ReceivedRequest&) { return testsupport::ScriptedResponse{}; });
    // The server picks its own port, so the client is pointed at it through the environment before
    // the first upload.
    testsupport::EnvVar host("ORBALON_SCORE_SERVER_HOST", std::string("127.0.0.1"));
    testsupport::EnvVar port("ORBALON_SCORE_SERVER_PORT", std::to_string(server.port()));
    Config["UPLOAD_DATA"] = true;
    UserDataLoader::init();
    LevelManager::initLevelList();
    // ImageUrl sits in UserData but is no field of the saved record, so it must not appear in the
    // upload.
    UserData["ImageUrl"] = "http://picture";
    UserDataLoader::uploadData();
    EXPECT_EQ(engine::HttpClient::instance().pending(), 0u) << "no social login: nothing sent";

    GlobalData["FacebookID"] = "fb42";
    // The level decides which level keys are sent: at level 3 those of levels 1 and 2 go out, and
    // L3Star does not.
    UserData["Level"] = 3;
    gLevelList[1].star = 3;
    gLevelList[1].highScore = 870;
    UserDataLoader::uploadData();
    // The request is finished by the engine's steps, so the loop drives them until nothing is
    // pending. The limit of 5000 rounds, at least a millisecond each, keeps a lost answer from
    // hanging the test.
    for (int i = 0; i < 5000 && engine::HttpClient::instance().pending() > 0; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/orbalon/save_all_data.php");
    EXPECT_EQ(got[0].formField("id"), "fb42");
    // A missing form field parses as JSON null, so the checks below fail with a message instead of
    // the parser throwing.
    auto j = nlohmann::json::parse(got[0].formField("data").value_or("null"));
    // Numbers and booleans travel as text, in the same form as in the store.
    EXPECT_EQ(j["Gold"], "30");
    EXPECT_EQ(j["Music"], "true");
    EXPECT_EQ(j["L1Star"], "3");
    EXPECT_EQ(j["L1HighScore"], "870");
    EXPECT_TRUE(j.contains("L2Star"));
    EXPECT_FALSE(j.contains("L3Star"));
    EXPECT_FALSE(j.contains("ImageUrl"));
}

}  // namespace

TEST_F(UserDataTest, AStoredLevelBeyondTheMapIsBroughtBackToIt) {
    // A stored Level of 100000 opened the entry dialog of "Level 100000".
    const double total = static_cast<double>(Config.integer("LEVEL_TOTAL"));
    struct Case {
        const char* stored;
        // Values are brought to the nearer end of the range: 100000 and 1e81 become the last
        // level, -4 and 0 become 1, and 37 stays.
        double level;
    } cases[] = {{"100000", total}, {"1e81", total}, {"-4", 1}, {"0", 1}, {"37", 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        saveNewRecord();
        put("Level", c.stored);
        put("LastLevel", c.stored);
        // Created after the two writes and just before load, so that it counts the messages of
        // this load alone.
        testsupport::LogCapture log;
        UserDataLoader::load();
        EXPECT_EQ(UserData.get("Level"), Value(c.level));
        EXPECT_EQ(UserData.get("LastLevel"), Value(c.level));
        // Level and LastLevel are bounded separately and each logs its own message, hence two per
        // bad value.
        EXPECT_EQ(log.count("outside 1 to"), c.level == 37 ? 0u : 2u);
    }
}

TEST_F(UserDataTest, NumbersBeyondTheValueTypeAreBoundedWhereTheyAreRead) {
    // A restored record with a score of 1e81 reached a cast to an integer,
    // undefined for a number out of the integer's range.
    Config["RESTORE_DATA"] = true;
    UserDataLoader::init();
    // Level 3 puts levels 1 and 2 below the restored level, so both scores land in the level list.
    UserDataLoader::restoreData({{"Level", "3"}, {"L1HighScore", "1e81"}, {"L2HighScore", "-1e300"}, {"Gold", "1e81"}});
    // The bound is 2 to the power of 53, up to which a double holds every whole number exactly. It
    // applies in both directions, so -1e300 ends at the negative bound.
    EXPECT_EQ(gLevelList[1].highScore, 9007199254740992LL);
    EXPECT_EQ(gLevelList[2].highScore, -9007199254740992LL);
    EXPECT_EQ(UserData.get("Gold").integer(), 9007199254740992LL);
    // 1e81 is a valid double and gets bounded, but 1e400 exceeds the largest double of about
    // 1.8e308, so there is no number to bound.
    EXPECT_EQ(GameSaver::numberOf("1e400"), std::nullopt) << "beyond a double: unreadable";
}
