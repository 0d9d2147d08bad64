/*
 * Tests how answers from the native remote configuration calls reach the game's ad and general
 * settings. Each test scripts the native layer for a platform with asPlatform or hands a text
 * straight to applyConfig, then checks the settings. In the scripted tests GetConfig starts the
 * request and step runs the frames on which an answer is delivered, so script, request and step
 * must come in that order. An answer is taken whole or dropped whole with a warning: one bad
 * number also keeps out the good values beside it.
 */
#include <gtest/gtest.h>

#include "Common/RemoteConfigManager.h"
#include "ServicesFixture.h"
#include "support/LogCapture.h"

using engine::Platform;
using nlohmann::json;
using testsupport::LogCapture;

namespace {

class RemoteConfig : public testsupport::ServicesTest {
protected:
    // The five targets, in the order of the answer's keys.
    static std::vector<Value> targets() {
        // The last target lives in Config, where the answer's OnSaleStartLevel is kept as
        // ONSALE_START_LEVEL. configured() and answered() must use this same order, since whole
        // vectors are compared.
        return {AdConfig.get("EnableCrossPromotion"), AdConfig.get("NumberOfLotteryChancePerDay"),
                AdConfig.get("EnterGamePromotionProbability"), AdConfig.get("AdStartLevel"),
                Config.get("ONSALE_START_LEVEL")};
    }
    static std::vector<Value> configured() { return {false, 5, 33, 20, 5}; }

    // Each value differs from the configured one (5 becomes 7, 33 becomes 50), so a key that was
    // not applied shows up. Other holds an array that no setting asks for and must not spoil the
    // rest.
    static constexpr const char* kAnswer =
        R"({"EnableCrossPromotion": "true", "NumberOfLotteryChancePerDay": 7,
            "EnterGamePromotionProbability": 50, "AdStartLevel": 12, "OnSaleStartLevel": 9, "Other": [1]})";
    static std::vector<Value> answered() { return {true, 7, 50, 12, 9}; }
};

}  // namespace

TEST_F(RemoteConfig, OnAndroidTheAnswerIsAppliedWhenItArrives) {
    asPlatform(Platform::Android,
               {{"AppActivity.remoteConfig", {{"callbacks", {{{"afterFrames", 30}, {"text", kAnswer}}}}}}});
    RemoteConfigManager::GetConfig();
    auto calls = callsTo("AppActivity.remoteConfig");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(I)V");
    // The answer is due after 30 frames: 29 leave it pending and the single step below delivers
    // it.
    step(29);
    EXPECT_EQ(targets(), configured()) << "values read before the answer are the configured ones";
    step(1);
    EXPECT_EQ(targets(), answered());
}

TEST_F(RemoteConfig, OnTheIPhoneTheCallbackIsRegisteredBeforeTheRequest) {
    // The scripted answer goes to the callback handed over by the registration, so the request
    // needs that call before it.
    asPlatform(Platform::iPhone,
               {{"RemoteConfiguration.registerConfigCallback", json::object()},
                {"RemoteConfiguration.getRemoteConfiguration",
                 {{"callbacks", {{{"callbackOf", "RemoteConfiguration.registerConfigCallback"}, {"text", kAnswer}}}}}}});
    RemoteConfigManager::GetConfig();
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"RemoteConfiguration.registerConfigCallback",
                                                       "RemoteConfiguration.getRemoteConfiguration"}));
    const auto& reg = engine::native::recordedCalls()[0];
    ASSERT_TRUE(reg.table);
    EXPECT_TRUE(reg.table->at("configCallback").isCallback());
    EXPECT_FALSE(engine::native::recordedCalls()[1].table) << "the request takes no table";
    step(1);
    EXPECT_EQ(targets(), answered());
}

TEST_F(RemoteConfig, ABrokenAnswerFromTheNativeLayerIsIgnored) {
    asPlatform(Platform::iPhone,
               {{"RemoteConfiguration.getRemoteConfiguration",
                 {{"callbacks", {{{"callbackOf", "RemoteConfiguration.registerConfigCallback"},
                                  {"text", R"({"AdStartLevel": 12, "OnSaleStartLevel": "soon"})"}}}}}}});
    LogCapture log;
    RemoteConfigManager::GetConfig();
    step(1);
    // AdStartLevel would be valid alone, yet it stays 20 instead of 12 because "soon" is no
    // number.
    EXPECT_EQ(targets(), configured());
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"OnSaleStartLevel"}));
}

TEST_F(RemoteConfig, FailedRequestsAndTheDesktopsKeepTheConfiguredValues) {
    LogCapture log;
    asPlatform(Platform::Android, {{"AppActivity.remoteConfig", {{"ok", false}}}});
    RemoteConfigManager::GetConfig();
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"callback remoteConfig error"}));

    asPlatform(Platform::iPad, {{"RemoteConfiguration.registerConfigCallback", {{"ok", false}}},
                                {"RemoteConfiguration.getRemoteConfiguration", {{"ok", false}}}});
    RemoteConfigManager::GetConfig();
    // The Android run above already made a call, so a count of 2 relies on asPlatform starting a
    // new record.
    EXPECT_EQ(nativeCalls().size(), 2u) << "the request is made even when registering failed";

    for (Platform p : {Platform::Mac, Platform::Windows}) {
        // An answer is scripted here too, so the empty call list shows that GetConfig asks nothing
        // on the desktops.
        asPlatform(p, {{"RemoteConfiguration.getRemoteConfiguration",
                        {{"callbacks", {{{"callbackOf", "RemoteConfiguration.registerConfigCallback"}}}}}}});
        RemoteConfigManager::GetConfig();
        EXPECT_TRUE(nativeCalls().empty()) << engine::platformName(p);
    }
    step(5);
    EXPECT_EQ(targets(), configured());
}

// Whitespace around the word is dropped but case counts. An answer without the key turns the
// switch off, unlike a missing number, which keeps its value.
TEST_F(RemoteConfig, CrossPromotionIsOnOnlyForTheWordTrue) {
    struct Case {
        const char* answer;
        bool expected;
    } cases[] = {
        {R"({"EnableCrossPromotion": true})", true},   {R"({"EnableCrossPromotion": "true"})", true},
        {R"({"EnableCrossPromotion": "true\n"})", true}, {R"({"EnableCrossPromotion": " true\t"})", true},
        {R"({"EnableCrossPromotion": "True"})", false}, {R"({"EnableCrossPromotion": 1})", false},
        {R"({"EnableCrossPromotion": "false"})", false}, {R"({"EnableCrossPromotion": null})", false},
        {R"({"EnableCrossPromotion": ["true"]})", false}, {R"({"AdStartLevel": 3})", false},
    };
    for (const auto& c : cases) {
        AdConfig["EnableCrossPromotion"] = !c.expected;  // each answer must overwrite it
        RemoteConfigManager::applyConfig(c.answer);
        EXPECT_EQ(AdConfig.get("EnableCrossPromotion"), Value(c.expected)) << c.answer;
    }
}

TEST_F(RemoteConfig, NumbersMayComeAsTextsAndMissingOnesKeepTheirValue) {
    RemoteConfigManager::applyConfig(R"({"AdStartLevel": " 12 ", "OnSaleStartLevel": 8.5})");
    EXPECT_EQ(targets(), (std::vector<Value>{false, 5, 33, 12, 8.5}));
}

TEST_F(RemoteConfig, ABrokenAnswerChangesNothingAndIsLogged) {
    // The configured value is false, which is also what a missing key gives. Starting from true
    // exposes a partly applied answer, such as the one with just the two levels.
    AdConfig["EnableCrossPromotion"] = true;
    const std::vector<Value> before = targets();
    // These run from texts that don't parse, through roots that are no object, to values that
    // can't be numbers. 1e999 is well formed but beyond the range of a double, about 1.8e308.
    const char* answers[] = {
        "",
        "not json",
        R"({"AdStartLevel": 12)",
        R"([{"AdStartLevel": 12}])",
        R"("true")",
        R"({"EnableCrossPromotion": "false", "AdStartLevel": "twelve"})",
        R"({"AdStartLevel": 12, "OnSaleStartLevel": {"level": 9}})",
        R"({"NumberOfLotteryChancePerDay": true})",
        R"({"EnterGamePromotionProbability": "1e999"})",
    };
    for (const char* text : answers) {
        // A new capture per answer, so that an earlier text's warning can't satisfy this check.
        LogCapture log;
        RemoteConfigManager::applyConfig(text);
        EXPECT_EQ(targets(), before) << text;
        EXPECT_TRUE(log.has(engine::log::Level::Warn, {})) << text;
    }
    LogCapture log;
    RemoteConfigManager::applyConfig("");
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"failed to get remote configuration"}));
}

TEST_F(RemoteConfig, ADeeplyNestedAnswerIsRefusedAndTheConfigurationKept) {
    // A deep value was printed (the cross-promotion switch) and overflowed
    // the stack.
    for (int depth : {100000, 200000}) {
        SCOPED_TRACE(depth);
        // The brackets number twice the depth, 200000 and 400000, and the two texts are refused
        // with different messages.
        const std::string deep =
            R"({"EnableCrossPromotion": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
        LogCapture log;
        RemoteConfigManager::applyConfig(deep);
        EXPECT_EQ(targets(), configured());
        EXPECT_TRUE(log.has(engine::log::Level::Warn,
                            {"remote configuration", depth == 100000 ? "nested deeper" : "more than the"}));
    }
}
