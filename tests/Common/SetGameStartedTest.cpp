/*
 * Checks how SetGameStarted turns an optional JSON answer into settings in Config and then signals
 * the start to native code on Android. The fixture scripts the native reply, so a test calls
 * SetGameStarted, reads Config back and looks at the recorded native calls. Config is global, so
 * the test that applies several answers in a row resets it between them. One test also follows the
 * gem rewards into TaskMgr, which pays from the rows set here.
 */
#include <gtest/gtest.h>

#include "Common/SetGameStarted.h"
#include "Common/TaskMgr.h"
#include "ServicesFixture.h"
#include "support/LogCapture.h"

using engine::Platform;
using nlohmann::json;
using testsupport::LogCapture;

namespace {

class GameStarted : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        asPlatform(Platform::Android, {{"AppActivity.SetGameStarted", json::object()}});
    }

    std::vector<double> gemCounts() const {
        std::vector<double> out;
        for (const auto& row : Config.TaskConfig) out.push_back(row.gemCount.number(-1));
        // A gemCount that is no number reads as -1, which no test expects, so a damaged row fails
        // the comparison instead of passing as 0.
        return out;
    }

    void expectConfiguredValues() const {
        EXPECT_EQ(Config.get("LOTTERY_DAILY_CAP"), Value(5));
        EXPECT_EQ(Config.get("USER_INIT_GOLD"), Value(30));
        EXPECT_EQ(Config.get("MINE_REWARD_VIDEO_AD_CDTM"), Value(180));
        EXPECT_EQ(gemCounts(), std::vector<double>(Config.TaskConfig.size(), 1));
    }
};

}  // namespace

TEST_F(GameStarted, WithoutAnAnswerTheDefaultsApplyAndTheSignalIsSent) {
    EXPECT_TRUE(Config.get("rewardFirstCheck").isNothing()) << "no order before the game has started";
    SetGameStarted(std::nullopt);
    EXPECT_EQ(Config.get("rewardFirstCheck"), Value("unity"));
    EXPECT_EQ(Config.get("interstitialFirstCheck"), Value("google"));
    expectConfiguredValues();
    auto calls = callsTo("AppActivity.SetGameStarted");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "()V");
}

TEST_F(GameStarted, AnAnswerSetsTheOrderAndTheGoogleValues) {
    // The key "intersititial" must keep this spelling, since it is the one SetGameStarted reads.
    // "Initgold" comes as text on purpose: "50" has to end up as the number 50.
    SetGameStarted(json::parse(R"({
        "rewardVideo": "google", "intersititial": "unity",
        "google": {"LotteryCD": 3, "Initgold": "50", "MineActivity_CD": 5, "Gemtaskreward": "2,3"}
    })"));
    EXPECT_EQ(Config.get("rewardFirstCheck"), Value("google"));
    EXPECT_EQ(Config.get("interstitialFirstCheck"), Value("unity"));
    EXPECT_EQ(Config.get("LOTTERY_DAILY_CAP"), Value(3));
    EXPECT_EQ(Config.get("USER_INIT_GOLD"), Value(50));
    EXPECT_EQ(Config.get("MINE_REWARD_VIDEO_AD_CDTM"), Value(300)) << "minutes become seconds";
    // Rows 1, 3, 5 ... take the first number, rows 2, 4, 6 ... the second.
    auto counts = gemCounts();
    ASSERT_EQ(counts.size(), 18u);
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], i % 2 == 0 ? 2 : 3) << "row " << i + 1;
    // The gem tasks pay what the answer set.
    EXPECT_EQ(TaskMgr::getInstance().getRewradCountByLevel(1), 2);
    // Row 18 has index 17, which is odd, so it pays the second number of "2,3".
    EXPECT_EQ(TaskMgr::getInstance().getRewradCountByLevel(18), 3);
    EXPECT_EQ(callsTo("AppActivity.SetGameStarted").size(), 1u);
}

TEST_F(GameStarted, AnAnswerWithoutTheOrderKeysPutsUnityFirstForBoth) {
    SetGameStarted(json::parse(R"({"google": {}})"));
    EXPECT_EQ(Config.get("rewardFirstCheck"), Value("unity"));
    // Differs from the case without an answer, where the interstitial order starts with google.
    EXPECT_EQ(Config.get("interstitialFirstCheck"), Value("unity"));
    expectConfiguredValues();
}

TEST_F(GameStarted, ValuesOfTheWrongKindKeepTheConfiguredOnesAndAreLogged) {
    // Gemtaskreward has to be a text of exactly two numbers, so "2", "2,x", "2,3,4" and the bare
    // number 23 all leave the rows at 1. Negative and fractional numbers are refused too, as -5
    // and 2.5 show.
    const char* answers[] = {
        R"({"rewardVideo": "google"})",  // no object "google"
        R"({"google": "LotteryCD=3"})",
        R"({"google": {"LotteryCD": "three", "Initgold": -5, "MineActivity_CD": 2.5}})",
        R"({"google": {"LotteryCD": null, "Initgold": [30], "MineActivity_CD": {"m": 1}}})",
        R"({"google": {"Gemtaskreward": "2"}})",
        R"({"google": {"Gemtaskreward": "2,x"}})",
        R"({"google": {"Gemtaskreward": "2,3,4"}})",
        R"({"google": {"Gemtaskreward": 23}})",
    };
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        // Without the reset, a value wrongly taken from one answer would still be there for the
        // next and blur which answer failed.
        Config.reset();
        LogCapture log;
        SetGameStarted(json::parse(text));
        expectConfiguredValues();
        EXPECT_FALSE(log.lines().empty());
    }
    // An answer that is no object at all is the same as none.
    Config.reset();
    SetGameStarted(json("google"));
    // Google tells the two paths apart: an object without the order keys would give unity here.
    EXPECT_EQ(Config.get("interstitialFirstCheck"), Value("google"));
    expectConfiguredValues();
}

TEST_F(GameStarted, OnlyAndroidIsSignalled) {
    for (Platform p : {Platform::iPhone, Platform::Mac, Platform::Windows}) {
        asPlatform(p);
        SetGameStarted(std::nullopt);
        EXPECT_TRUE(nativeCalls().empty()) << engine::platformName(p);
        EXPECT_EQ(Config.get("rewardFirstCheck"), Value("unity"));
    }
}

TEST_F(GameStarted, AFailedSignalKeepsWhatWasApplied) {
    // The native side now answers with ok false. The settings must not depend on that reply.
    asPlatform(Platform::Android, {{"AppActivity.SetGameStarted", {{"ok", false}}}});
    SetGameStarted(json::parse(R"({"rewardVideo": "google", "google": {"LotteryCD": 7}})"));
    EXPECT_EQ(Config.get("rewardFirstCheck"), Value("google"));
    EXPECT_EQ(Config.get("LOTTERY_DAILY_CAP"), Value(7));
}
