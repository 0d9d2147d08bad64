/*
 * Checks that one set of options reaches the process-wide services: files, platform, native layer,
 * random numbers, clock, audio, HTTP client and texture cache. Each test fills an Options value,
 * passes it to applyServiceOptions and then asks the services what they made of it. Two tests go
 * on to drive Director frames, because native callbacks and network answers arrive through the
 * frame loop. The services outlive a single test, so the fixture puts them back after each one.
 */
#include "engine/app/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/ScriptRunner.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Random.h"
#include "support/LogCapture.h"
#include "support/RefusingPort.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class Services : public ::testing::Test {
protected:
    // What a test sets here would otherwise leak into the next. A fixed clock also makes the HTTP
    // client and the texture cache wait, so both are switched back by hand along with the clock.
    void TearDown() override {
        Director::instance().reset();
        shutdownServices();
        native::reset();
        files::reset();
        resetPlatformFacts();
        clock::useRealTime();
        HttpClient::instance().setWaitsForAnswers(false);
        TextureCache::instance().setWaitsForLoads(false);
    }
    // As a member the directory outlives TearDown, so its files still exist while the services are
    // being reset.
    testsupport::TempDir dir;
};

// The common starting point of these tests: no audio device is opened, and all other options keep
// their defaults.
Options headless() {
    Options o;
    o.headless = true;
    return o;
}

}  // namespace

TEST_F(Services, TheOptionsConfigureEveryService) {
    // The answer "sim-1" can come back further down only if this file was read and handed to the
    // simulated layer.
    std::string config = dir.write("native.json", R"({"calls": {"AppActivity.getDeviceId": {"result": "sim-1"}}})");
    Options o = headless();
    o.dataDir = dir.file("data");
    o.platform = Platform::Android;
    o.nativeConfig = config;
    o.seed = 42;
    o.clock = 1700000000;
    applyServiceOptions(o);

    // The data directory was given without a trailing slash, and the writable path must have one,
    // so that a file name can be appended directly.
    EXPECT_EQ(files::getWritablePath(), dir.file("data/"));
    EXPECT_EQ(platform(), Platform::Android);
    EXPECT_TRUE(native::isSimulated());
    EXPECT_EQ(native::callStatic("AppActivity", "getDeviceId", "()Ljava/lang/String;").result.asText(), "sim-1");
    // The first number after seeding with 42. A draw made during the setup would shift the
    // sequence and break the replay of a seeded run.
    EXPECT_EQ(Random::next(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(clock::now(), 1700000000.0);
    EXPECT_FALSE(Audio::instance().hasDevice());
    // A fixed clock replays: what comes from outside comes in a fixed frame.
    EXPECT_TRUE(HttpClient::instance().waitsForAnswers());
    EXPECT_TRUE(TextureCache::instance().waitsForLoads());
    // Applying options without a clock must undo the fixed clock and the waiting that came with
    // it, not merely leave them alone.
    applyServiceOptions(headless());
    EXPECT_FALSE(clock::isFixed());
    EXPECT_FALSE(HttpClient::instance().waitsForAnswers());
    EXPECT_FALSE(TextureCache::instance().waitsForLoads());
}

TEST_F(Services, EachPlatformGetsItsNativeLayer) {
    // An empty platform stands for no choice, which ends up as Windows, as the value_or below
    // expects.
    struct Case {
        std::optional<Platform> platform;
        bool simulated;
    } cases[] = {
        {{}, false},
        {Platform::Windows, false},
        {Platform::Android, true},
        {Platform::iPhone, true},
        {Platform::iPad, true},
        {Platform::Mac, true},
    };
    for (const auto& c : cases) {
        Options o = headless();
        o.platform = c.platform;
        applyServiceOptions(o);
        EXPECT_EQ(native::isSimulated(), c.simulated) << platformName(platform());
        EXPECT_EQ(platform(), c.platform.value_or(Platform::Windows));
    }
}

TEST_F(Services, ANativeConfigOnTheDesktopIsReportedAndUnused) {
    Options o = headless();
    // The config is valid but empty JSON, so the warning cannot stem from its content.
    o.nativeConfig = dir.write("native.json", "{}");
    testsupport::LogCapture log;
    applyServiceOptions(o);
    EXPECT_FALSE(native::isSimulated());
    EXPECT_TRUE(log.has(log::Level::Warn, {"--native-config"}));
}

TEST_F(Services, WithoutClockAndSeedTheRealTimeRules) {
    // The clock starts out fixed at 5, so the test shows that applying the options releases it.
    // Real time is well past 1.6e9 seconds since 1970, which the value 5 is not.
    clock::set(5);
    applyServiceOptions(headless());
    EXPECT_FALSE(clock::isFixed());
    EXPECT_GT(clock::now(), 1.6e9);
}

TEST_F(Services, TheFrameLoopPollsTheNetworkAndTheNativeLayerOnceJoined) {
    auto& d = Director::instance();
    d.reset();
    Options o = headless();
    o.platform = Platform::Android;
    applyServiceOptions(o);
    // The simulated call answers two frames later, so the callback is heard only if the frame loop
    // polls the native layer.
    native::setSimulatedAnswer("Ads.show", nlohmann::json::parse(R"({"callbacks": [{"afterFrames": 2, "text": "done"}]})"));
    testsupport::RefusingPort refusing;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after a reset of the director" : "at the start");
        // In the first round applyServiceOptions has joined the loop. The second reset drops that,
        // and joinFrameLoop has to restore it.
        if (round) {
            d.reset();
            joinFrameLoop();
        }
        std::string heard;
        native::callStatic("Ads", "show", "(I)V",
                           {NativeValue(NativeCallback([&](const std::string& t) { heard = t; }))});
        int answers = 0;
        HttpRequest request;
        request.url = refusing.url("/");
        request.timeoutSeconds = 5;
        // The response is not looked at: a refused connection counts as an answer too, so no
        // server is needed.
        HttpClient::instance().send(request, [&](const HttpResponse&) { ++answers; });
        // The pause gives the network time to answer between frames. The cap of 2000 steps ends
        // the test if one of the two never arrives.
        for (int i = 0; i < 2000 && (answers == 0 || heard.empty()); ++i) {
            d.mainLoopStep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(heard, "done");
        // Exactly one answer also shows that joining again does not deliver a response twice.
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(Services, ScriptsSetNativeAnswersAndSendNativeCallbacks) {
    auto& d = Director::instance();
    d.reset();
    Options o = headless();
    o.platform = Platform::iPhone;
    applyServiceOptions(o);
    std::vector<std::string> got;
    // Scripts can reach two kinds of target: an entry point registered by name, and a callback
    // that was handed over in an earlier native call.
    native::registerEntryPoint("SetRestorePurchase", [&](const std::string& t) { got.push_back("restore " + t); });
    native::callStaticIOS("IAPHelper", "registerScriptHandler",
                          NativeTable{{"scriptHandler", NativeCallback([&](const std::string& t) { got.push_back("store " + t); })}});
    ScriptRunner script;
    // The answer is a list used up in order: the first purchase fails, and the second calls back
    // the handler registered above.
    ASSERT_TRUE(script.loadText(
        "native-answer IAPHelper.purchase [{\"ok\": false},"
        " {\"callbacks\": [{\"callbackOf\": \"IAPHelper.registerScriptHandler\", \"text\": \"success\"}]}]\n"
        "wait 2\n"
        "native-callback SetRestorePurchase true\n"
        "native-callback IAPHelper.registerScriptHandler  fail  again \n"))
        << script.error();
    std::vector<std::size_t> heardAfter;  // how much was heard after each frame
    for (int i = 0; i < 6 && !script.finished(); ++i) {
        script.tick();
        d.mainLoopStep();
        heardAfter.push_back(got.size());
    }
    EXPECT_FALSE(script.failed()) << script.error();
    // The wait holds the script for two ticks, so both callbacks fall into the third and the
    // script ends there. The limit of six frames is just a cap.
    EXPECT_EQ(heardAfter, (std::vector<std::size_t>{0, 0, 2})) << "the callbacks in their commands' frame";
    // Spaces around the callback text are dropped, but the double space inside it is kept.
    EXPECT_EQ(got, (std::vector<std::string>{"restore true", "store fail  again"}));

    // The script's answer holds from then on: a failure, then the store's success.
    EXPECT_FALSE(native::callStaticIOS("IAPHelper", "purchase", NativeTable{{"productID", "BuyDiamond1"}}).ok);
    // The second answer has no ok field and counts as a success. Its callback is checked after
    // another frame has run.
    EXPECT_TRUE(native::callStaticIOS("IAPHelper", "purchase", NativeTable{{"productID", "BuyDiamond1"}}).ok);
    d.mainLoopStep();
    EXPECT_EQ(got.back(), "store success");

    struct Bad {
        const char* line;
        const char* why;
    } bad[] = {
        {"native-answer IAPHelper.purchase {\"ok\": ", "not JSON"},
        {"native-answer IAPHelper.purchase {\"ok\": 3}", "does not fit"},
        {"native-answer nodot {}", "does not fit"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        testsupport::LogCapture log;
        ScriptRunner s;
        ASSERT_TRUE(s.loadText(std::string("wait 1\n") + b.line + "\n")) << s.error();
        for (int i = 0; i < 3 && !s.finished(); ++i) s.tick();
        ASSERT_TRUE(s.failed());
        EXPECT_NE(s.error().find("line 2"), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(b.why), std::string::npos) << s.error();
    }
    ScriptRunner s;
    // Missing arguments, by contrast, are refused at loading, before any command has run.
    EXPECT_FALSE(s.loadText("native-answer IAPHelper.purchase\n")) << "an answer is needed";
    EXPECT_FALSE(s.loadText("native-callback\n")) << "a target is needed";

    applyServiceOptions(headless());  // the desktop: no simulated layer to reach
    for (const char* line : {"native-callback SetRestorePurchase true", "native-answer A.b {}"}) {
        SCOPED_TRACE(line);
        testsupport::LogCapture log;
        ScriptRunner w;
        ASSERT_TRUE(w.loadText(std::string(line) + "\n"));
        w.tick();
        ASSERT_TRUE(w.failed());
        EXPECT_NE(w.error().find("simulated native layer"), std::string::npos) << w.error();
    }
}
