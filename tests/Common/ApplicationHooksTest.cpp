/*
 * Calls the pause, resume, stop and destroy hooks directly, then by name through the native layer,
 * and also ends a whole desktop run, and checks what each leaves behind. Two views of the state
 * are compared: UserData holds the value in memory, while storedAfterKill tells what the next
 * start would find. asPlatform picks the platform and begins a fresh record of native calls, so
 * nativeCalls answers for what was called since then. The fixture's clock stands at kNow unless a
 * test moves it.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "Common/ApplicationHooks.h"
#include "Lib/DeviceQueries.h"
#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using engine::Platform;

namespace {
class Hooks : public testsupport::ServicesTest {};
}  // namespace

TEST_F(Hooks, PauseSavesTheQuitTimeSoThatItSurvivesAKill) {
    engine::clock::set(kNow + 123.75);
    OnApplicationPause();
    // The fraction is cut, not rounded: 1700000000 + 123.75 is kept as 1700000123, as a number in
    // memory and as the same digits in the store.
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(kNow + 123));
    EXPECT_EQ(storedAfterKill("LastQuitTM"), "1700000123");
}

TEST_F(Hooks, ResumeForgetsTheQuitTimeInMemoryOnly) {
    OnApplicationPause();
    asPlatform(Platform::iPhone);
    OnApplicationResume();
    // -1 marks that no quit time is set. It must stay out of the store: the text written by the
    // pause is still there if the program is killed after coming back.
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(-1));
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"AppController.cancelLocalNotifi"});
    EXPECT_EQ(storedAfterKill("LastQuitTM"), "1700000000") << "the next start still sees when the app was left";
}

TEST_F(Hooks, ResumeCancelsNotificationsOnlyOnTheIPhoneAndIPad) {
    for (Platform p : {Platform::Android, Platform::Mac, Platform::Windows}) {
        asPlatform(p);
        OnApplicationResume();
        EXPECT_TRUE(nativeCalls().empty()) << engine::platformName(p);
    }
    asPlatform(Platform::iPad);
    OnApplicationResume();
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"AppController.cancelLocalNotifi"});
}

TEST_F(Hooks, StopSendsTheFirstSessionOnceOnAndroid) {
    UserData.set("FirstTMCanSend", true);
    UserData.set("FirstLoginTM", kNow - 600);
    UserData.set("Level", 12);

    // The iPhone goes first because a stop there must leave the flag up; if it used the flag, the
    // Android part below would have nothing to send.
    asPlatform(Platform::iPhone);
    OnApplicationStop();
    EXPECT_TRUE(nativeCalls().empty());
    EXPECT_TRUE(UserData.get("FirstTMCanSend").isTrue());

    asPlatform(Platform::Android);
    OnApplicationStop();
    // The first stop lowers FirstTMCanSend, so this second one adds nothing and the list holds two
    // events, not four.
    OnApplicationStop();
    auto events = callsTo("UmengHelper.umEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args[0].asText(), "FirstSessionPlayTime");
    // The play time is the clock less the first login: kNow - (kNow - 600) = 600 seconds.
    EXPECT_EQ(events[0].args[1].asInt(), 600);
    EXPECT_EQ(events[1].args[0].asText(), "FirstSessionPlayLevel");
    EXPECT_EQ(events[1].args[1].asInt(), 12);
    EXPECT_TRUE(UserData.get("FirstTMCanSend").isFalse());
    EXPECT_EQ(engine::KeyValueStore::instance().getString("FirstTMCanSend"), "false");
}

TEST_F(Hooks, DestroySavesTheMapPositionFlushed) {
    // One whole number and one with a fraction: 0 is stored without a decimal point, and -5321.5
    // keeps its sign and its half.
    UserData.set("MapX", 0);
    UserData.set("MapY", -5321.5);
    OnApplicationDestroy();
    EXPECT_EQ(storedAfterKill("MapX"), "0");
    EXPECT_EQ(storedAfterKill("MapY"), "-5321.5");
}

TEST_F(Hooks, TheNativeLayerCallsTheHooksByName) {
    // The entry points are found by name, so they have to be registered before the first
    // invokeEntryPoint.
    registerApplicationHooks();
    UserData.set("MapY", -700);
    EXPECT_TRUE(engine::native::invokeEntryPoint("OnApplicationPause", ""));
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(kNow));
    EXPECT_TRUE(engine::native::invokeEntryPoint("OnApplicationResume", "ignored"));
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(-1));
    EXPECT_TRUE(engine::native::invokeEntryPoint("OnApplicationStop", ""));
    EXPECT_TRUE(engine::native::invokeEntryPoint("OnApplicationDestroy", ""));
    EXPECT_EQ(storedAfterKill("MapY"), "-700");
}

// The desktop program ends by a closed window or SIGTERM, or by the game's
// own quit (the quit dialog): every way saves what a phone saves on pause.
TEST_F(Hooks, EndingTheDesktopProgramSavesQuitTimeAndMapPosition) {
    // One way to end the program. The start time and map position differ between the two rounds,
    // so values left by the first cannot pass for those of the second.
    struct End {
        const char* how;
        std::function<void()> end;
        double startsAt;
        int mapY;
    };
    const End ends[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }, kNow, -1440},
        {"the game's quit", [] { QuitGame(); }, kNow + 100, -2880},
    };
    for (const auto& [how, end, startsAt, mapY] : ends) {
        SCOPED_TRACE(how);
        engine::Director::instance().reset();
        // The run adds 1.5 s to this time and the saved value is cut to whole seconds: a start at
        // 1700000000 saves 1700000001, a start at 1700000100 saves 1700000101.
        engine::clock::set(startsAt);
        UserData.set("MapX", 0);
        UserData.set("MapY", mapY);
        engine::RunConfig config;
        config.headless = true;
        config.frames = 600;  // a bound in case the end never comes
        int code = engine::Application::run(
            config,
            [end] {
                auto& d = engine::Director::instance();
                d.createView("test");
                d.runWithScene(engine::Scene::create());
                // The end comes once, 1.5 s into the run, from inside a frame, so the loop is
                // running when the signal or the quit arrives.
                d.getScheduler().schedule([end](float) { end(); }, 0, 0, 1.5f);
            },
            runQuitHooks);
        EXPECT_EQ(code, 0);
        EXPECT_LT(engine::Director::instance().getFrameCount(), 600u) << "the run ended";
        // The quit time is the device time at the end, 1.5 s of frames after the start.
        EXPECT_EQ(storedAfterKill("LastQuitTM"), std::to_string(static_cast<long long>(startsAt) + 1));
        EXPECT_EQ(storedAfterKill("MapY"), std::to_string(mapY));
    }
}

TEST_F(Hooks, TheSimulatedLayerSendsTheHooksUnaskedAtTheirFrames) {
    registerApplicationHooks();
    engine::setPlatform(Platform::iPhone);
    // An event without atFrame is sent in the first frame; atFrame 3 holds the resume back until
    // the third step, so the quit time stays set through frames 1 and 2.
    engine::native::useSimulated(nlohmann::json::parse(R"({"events": [
        {"entryPoint": "OnApplicationPause"},
        {"entryPoint": "OnApplicationResume", "atFrame": 3}
    ]})"));
    EXPECT_NE(UserData.get("LastQuitTM"), Value(kNow));
    step(1);
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(kNow)) << "the pause, at the start";
    step(1);
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(kNow));
    step(1);
    EXPECT_EQ(UserData.get("LastQuitTM"), Value(-1)) << "the resume, in frame 3";
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"AppController.cancelLocalNotifi"});
}
