#include "engine/app/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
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
    testsupport::TempDir dir;
};

Options headless() {
    Options o;
    o.headless = true;
    return o;
}

}  // namespace

TEST_F(Services, TheOptionsConfigureEveryService) {
    std::string config = dir.write("native.json", R"({"calls": {"AppActivity.getDeviceId": {"result": "sim-1"}}})");
    Options o = headless();
    o.dataDir = dir.file("data");
    o.platform = Platform::Android;
    o.nativeConfig = config;
    o.seed = 42;
    o.clock = 1700000000;
    applyServiceOptions(o);

    EXPECT_EQ(files::getWritablePath(), dir.file("data/"));
    EXPECT_EQ(platform(), Platform::Android);
    EXPECT_TRUE(native::isSimulated());
    EXPECT_EQ(native::callStatic("AppActivity", "getDeviceId", "()Ljava/lang/String;").result.asText(), "sim-1");
    EXPECT_EQ(Random::next(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(clock::now(), 1700000000.0);
    EXPECT_FALSE(Audio::instance().hasDevice());
    // A fixed clock replays: what comes from outside comes in a fixed frame.
    EXPECT_TRUE(HttpClient::instance().waitsForAnswers());
    EXPECT_TRUE(TextureCache::instance().waitsForLoads());
    applyServiceOptions(headless());
    EXPECT_FALSE(clock::isFixed());
    EXPECT_FALSE(HttpClient::instance().waitsForAnswers());
    EXPECT_FALSE(TextureCache::instance().waitsForLoads());
}

TEST_F(Services, EachPlatformGetsItsNativeLayer) {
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
    o.nativeConfig = dir.write("native.json", "{}");
    testsupport::LogCapture log;
    applyServiceOptions(o);
    EXPECT_FALSE(native::isSimulated());
    EXPECT_TRUE(log.has(log::Level::Warn, {"--native-config"}));
}

TEST_F(Services, WithoutClockAndSeedTheRealTimeRules) {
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
    native::setSimulatedAnswer("Ads.show", nlohmann::json::parse(R"({"callbacks": [{"afterFrames": 2, "text": "done"}]})"));
    testsupport::RefusingPort refusing;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after a reset of the director" : "at the start");
        if (round) {
            d.reset();
            joinFrameLoop();
        }
        std::string heard;
        native::callStatic("Ads", "show", "(I)V",
                           {NativeValue(NativeCallback([&](const std::string& t) { heard = t; }))});
        int answers = 0;
        HttpClient::instance().send({.url = refusing.url("/"), .timeoutSeconds = 5}, [&](const HttpResponse&) { ++answers; });
        for (int i = 0; i < 2000 && (answers == 0 || heard.empty()); ++i) {
            d.mainLoopStep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(heard, "done");
        EXPECT_EQ(answers, 1);
    }
}
