/*
 * Checks, platform by platform, what the device queries, the mail and quit calls, the language
 * choice and the notification cancels return or send to the native side. Apart from the reward-day
 * table, the tests set a platform with asPlatform, give it prepared native replies keyed
 * "Class.method" where they matter, then call the function and compare its result, the recorded
 * native calls or the log. An empty optional or an empty Value stands for "no answer", which the
 * tables keep apart from false.
 */
#include <gtest/gtest.h>

#include "Lib/DeviceQueries.h"
#include "Lib/PushService.h"
#include "ServicesFixture.h"
#include "support/LogCapture.h"

using engine::Platform;
using nlohmann::json;
using testsupport::LogCapture;

namespace {

class DeviceQueries : public testsupport::ServicesTest {};

// Tells an empty optional from one that holds false in failure messages; the two are different
// results here.
const char* show(const std::optional<bool>& v) { return !v ? "nothing" : (*v ? "true" : "false"); }

// Builds the reply of a native call that worked. The JSON type of the value is kept, and the cases
// rely on that: the text "true" and the boolean true are different answers.
json answering(const json& result) { return {{"result", result}}; }
// The reply of a native call that failed, which is not the same as a method with no reply prepared
// at all.
const json kFails = {{"ok", false}};

}  // namespace

// Android counts only the exact texts "true" and "false", iPhone and iPad only the numbers 1 and
// 0. Another text, type or number gives nothing, while a failed call gives false. Mac gives
// nothing even with a reply of 1 prepared.
TEST_F(DeviceQueries, NetworkStateIsTrueFalseOrNothingByPlatformAndAnswer) {
    struct Case {
        Platform platform;
        json answer;  // null: the method is not answered at all
        std::optional<bool> expected;
    } cases[] = {
        {Platform::Android, answering("true"), true},
        {Platform::Android, answering("false"), false},
        {Platform::Android, answering("TRUE"), std::nullopt},
        {Platform::Android, answering(true), std::nullopt},
        {Platform::Android, kFails, false},
        {Platform::iPhone, answering(1), true},
        {Platform::iPad, answering(0), false},
        {Platform::iPhone, answering(2), std::nullopt},
        {Platform::iPhone, answering("1"), std::nullopt},
        {Platform::iPhone, kFails, false},
        {Platform::Mac, answering(1), std::nullopt},
        {Platform::Windows, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        json calls = json::object();
        // A null answer leaves calls an empty object, so neither method has a reply.
        if (!c.answer.is_null()) {
            // Both platforms' methods get the same reply, so one table serves every row and a
            // platform finds its own method whichever it asks.
            calls["AppActivity.isNetworkAvailable"] = c.answer;
            calls["AppController.JudgeNetworkStatus"] = c.answer;
        }
        asPlatform(c.platform, calls);
        EXPECT_EQ(isNetworkConnected(), c.expected)
            << engine::platformName(c.platform) << " " << c.answer.dump() << " gave " << show(isNetworkConnected());
    }
}

// Without a working reply the fallbacks differ: on Android a failed billing query gives false and
// a failed device id the text "noDeviceId", while the other platforms report billing as true and
// have no device id.
TEST_F(DeviceQueries, TheOtherQueriesAnswerPerPlatform) {
    struct Case {
        const char* what;
        Platform platform;
        json calls;
        // The installed query is asked twice, with a package id and with none. Windows gives
        // nothing for an id where iPhone and Mac give false.
        std::optional<bool> billing, installedWithId, installedWithoutId;
        // An empty Value is expected where the version call fails; Mac and Windows give "001" with
        // no reply prepared.
        Value version;
        std::optional<std::string> deviceId;
    } cases[] = {
        {"Android answering", Platform::Android,
         {{"AppActivity.isInAppBillingAvailable", answering(true)},
          {"AppActivity.isAppInstalled", answering(true)},
          {"AppActivity.getVersionNum", answering("1.0.3")},
          {"AppActivity.getDeviceId", answering("device-1")}},
         true, true, false, "1.0.3", "device-1"},
        {"Android failing", Platform::Android,
         {{"AppActivity.isInAppBillingAvailable", kFails},
          {"AppActivity.isAppInstalled", kFails},
          {"AppActivity.getVersionNum", kFails},
          {"AppActivity.getDeviceId", kFails}},
         false, false, false, Value(), "noDeviceId"},
        {"iPhone", Platform::iPhone, {{"AppController.getVersionNum", answering("2.1")}}, true, false, false, "2.1",
         std::nullopt},
        {"iPhone failing", Platform::iPhone, {{"AppController.getVersionNum", kFails}}, true, false, false, Value(),
         std::nullopt},
        {"Mac", Platform::Mac, json::object(), true, false, false, "001", std::nullopt},
        {"Windows", Platform::Windows, json::object(), true, std::nullopt, false, "001", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the row in each failure, since the checks below are shared by all rows.
        SCOPED_TRACE(c.what);
        asPlatform(c.platform, c.calls);
        EXPECT_EQ(isInAppBillingAvailable(), c.billing) << show(isInAppBillingAvailable());
        EXPECT_EQ(isAppInstalled("com.example.other"), c.installedWithId) << show(isAppInstalled("com.example.other"));
        // With no package id the result is false even in the Android row whose native reply is
        // true.
        EXPECT_EQ(isAppInstalled(std::nullopt), c.installedWithoutId);
        EXPECT_EQ(getVersionNum(), c.version) << getVersionNum().describe();
        EXPECT_EQ(getDeviceId(), c.deviceId);
    }
}

TEST_F(DeviceQueries, TheAndroidInstalledQueryPassesThePackageId) {
    asPlatform(Platform::Android, {{"AppActivity.isAppInstalled", answering(false)}});
    EXPECT_EQ(isAppInstalled("com.example.other"), false);
    auto calls = callsTo("AppActivity.isAppInstalled");
    // Stops the test on a wrong count, as calls[0] below would otherwise read past the end.
    ASSERT_EQ(calls.size(), 1u);
    // The JNI signature: one String in, a boolean out. It has to agree with the Java method for
    // the call to be found.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asText(), "com.example.other");
}

TEST_F(DeviceQueries, FeedbackMailCarriesTheVersionAndQuitEndsOnlyAndroid) {
    GlobalData["Version"] = "1.0.3";
    asPlatform(Platform::Android);
    SendMail();
    QuitGame();
    ASSERT_EQ(nativeCalls(), (std::vector<std::string>{"AppActivity.sendMail", "AppActivity.quitGame"}));
    // Android gets the version as the first positional argument; iPad below gets it in a table
    // under "version".
    EXPECT_EQ(engine::native::recordedCalls()[0].args[0].asText(), "1.0.3");

    asPlatform(Platform::iPad);
    SendMail();
    QuitGame();
    // Only the iPad's mail is expected, not the two Android calls before it, so each asPlatform
    // has to begin a new record. Quitting adds no call here.
    ASSERT_EQ(nativeCalls(), std::vector<std::string>{"AppController.sendMail"});
    EXPECT_EQ(engine::native::recordedCalls()[0].table->at("version").asText(), "1.0.3");

    asPlatform(Platform::Mac);
    SendMail();
    QuitGame();
    EXPECT_TRUE(nativeCalls().empty());
}

// The numbers 1 to 4 pick French, German, Spanish and Portuguese. Numbers just outside that range,
// the text "2" and a failed call all fall back to English.
TEST_F(DeviceQueries, TheNativeLanguageChoiceMapsOneToFour) {
    struct Case {
        json answer;
        Language expected;
    } cases[] = {
        {answering(1), Language::French},  {answering(2), Language::German},  {answering(3), Language::Spanish},
        {answering(4), Language::Portuguese}, {answering(0), Language::English}, {answering(5), Language::English},
        {answering("2"), Language::English}, {kFails, Language::English},
    };
    for (const auto& c : cases) {
        asPlatform(Platform::iPhone, {{"LanguageManager.judgeSelectedLanguage", c.answer}});
        EXPECT_EQ(judgeSelectedLanguage(), c.expected) << c.answer.dump();
    }
}

TEST_F(DeviceQueries, AnAndroidDeviceLanguageOutsideTheFiveGivesEnglish) {
    asPlatform(Platform::Android);
    struct Case {
        const char* code;
        Language expected;
    } cases[] = {
        {"en", Language::English}, {"fr", Language::French},  {"de", Language::German},
        {"es", Language::Spanish}, {"pt", Language::Portuguese}, {"zh", Language::English},
        {"it", Language::English}, {"ar", Language::English},
    };
    // The code is set on the engine and read back through it, so the check covers the way from
    // device code to Language: "pt" gives Portuguese, "zh" gives English.
    for (const auto& c : cases) {
        engine::setDeviceLanguage(c.code);
        EXPECT_EQ(languageOfDevice(engine::deviceLanguage()), c.expected) << c.code;
    }
}

TEST_F(DeviceQueries, CancellingNotificationsPerPlatform) {
    // Android cancels only what this run scheduled, which is nothing.
    asPlatform(Platform::Android);
    PushService::unRegisterAllNotifications();
    PushService::cancelNotification();
    EXPECT_TRUE(nativeCalls().empty());
    // An explicit id reaches the native side although this run scheduled nothing; the calls above,
    // without an id, did not.
    PushService::cancelNotification(7);
    auto calls = callsTo("AppActivity.cancelNotification");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(calls[0].args[0].asInt(), 7);

    for (Platform p : {Platform::iPhone, Platform::iPad}) {
        asPlatform(p);
        PushService::unRegisterAllNotifications();
        ASSERT_EQ(nativeCalls(), std::vector<std::string>{"AppController.cancelLocalNotifi"}) << engine::platformName(p);
        // The table pointer is tested before it is followed. The table has to be there but hold no
        // entries, since no id was given.
        EXPECT_TRUE(engine::native::recordedCalls()[0].table && engine::native::recordedCalls()[0].table->empty());
    }

    asPlatform(Platform::Mac);
    PushService::unRegisterAllNotifications();
    EXPECT_TRUE(nativeCalls().empty()) << "Mac cancels nothing on resume";
    // Unlike the cancel of all notifications, a cancel by id does go to the native side on Mac.
    PushService::cancelNotification(3);
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"AppController.cancelLocalNotifi"});

    asPlatform(Platform::Windows);
    PushService::unRegisterAllNotifications();
    PushService::cancelNotification(3);
    EXPECT_TRUE(nativeCalls().empty());
}

TEST_F(DeviceQueries, AFailedCancelIsLogged) {
    asPlatform(Platform::iPhone, {{"AppController.cancelLocalNotifi", kFails}});
    // The capture has to exist before the cancel runs, or the warning would be missed.
    LogCapture log;
    PushService::unRegisterAllNotifications();
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"PushService:cancelNotification error"}));
}

// Days between two table days round down to the lower one: 11 gives 9 and 24 gives 15. Below 5 the
// result is 0, and from 25 on it stays 25.
TEST_F(DeviceQueries, TheWelcomeBackDayIsTheLargestTableDayNotAboveTheDaysAway) {
    const std::pair<double, int> cases[] = {{0, 0}, {4, 0},   {5, 5},   {6, 5},   {7, 7},   {8, 7},   {11, 9},
                                            {12, 12}, {14, 12}, {15, 15}, {24, 15}, {25, 25}, {100, 25}};
    for (auto [days, expected] : cases) EXPECT_EQ(PushService::GetNotificationRewardDay(days), expected) << days;
}
