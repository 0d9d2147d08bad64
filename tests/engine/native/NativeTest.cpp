/*
 * Exercises the layer that stands between the game and platform code, on the desktop and with
 * simulated answers. A call in Android or iOS form is looked up as "Class.method" in JSON
 * settings, recorded, and answered with an ok flag and a value. Callbacks don't run inside the
 * call: they wait in a queue that native::poll works off, one poll being one frame. Their target
 * is a callback among the arguments, a callback from an earlier call, or an entry point registered
 * by name. Settings have to be in place before the calls they answer, and faulty parts are
 * reported and skipped.
 */
#include "engine/native/Native.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;
using testsupport::LogCapture;

namespace {

class Native : public ::testing::Test {
protected:
    // Mode, recorded calls and registered handlers are shared by the whole program. Resetting
    // before and after keeps a test free of what ran earlier and leaves nothing behind that refers
    // to its locals.
    void SetUp() override { native::reset(); }
    void TearDown() override { native::reset(); }

    // Polls directly, without the Director, so a frame here is nothing more than one round of
    // callback delivery.
    void frames(int n) {
        for (int i = 0; i < n; ++i) native::poll();
    }
};

// Malformed text makes parse throw, so a slip in a test's settings fails that test at once.
json settings(const char* text) { return json::parse(text); }

}  // namespace

TEST_F(Native, TheDesktopSkipsEveryCall) {
    int calls = 0;
    // The signature is in JNI notation: (I)V takes an int and returns nothing. The callback is
    // passed in the place of that int.
    auto a = native::callStatic("AppActivity", "remoteConfig", "(I)V",
                                {NativeCallback([&](const std::string&) { ++calls; })});
    auto b = native::callStaticIOS("AppController", "JudgeNetworkStatus", NativeTable{});
    auto c = native::callStaticIOS("AppController", "getVersionNum");
    for (const auto& r : {a, b, c}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.result.isNothing());
    }
    // Gives a callback that was queued by mistake the chance to arrive.
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(native::isSimulated());
    // Without the simulated layer calls are not recorded either.
    EXPECT_TRUE(native::recordedCalls().empty());
}

TEST_F(Native, TheSimulatedLayerAnswersAsItsSettingsSay) {
    // Both call forms share this table. An entry without "ok" succeeds, one without "result" gives
    // nothing, and a key that isn't listed fails.
    native::useSimulated(settings(R"({"calls": {
        "AppActivity.getDeviceId": {"ok": true, "result": "device-1"},
        "AppActivity.isNetworkAvailable": {"result": "true"},
        "ADManager.IsRewardVideoLoaded": {"result": true},
        "LanguageManager.judgeSelectedLanguage": {"result": 2},
        "AppController.JudgeNetworkStatus": {"ok": false},
        "Some.ratio": {"result": 1.5},
        "Some.big": {"result": 5000000000},
        "AppActivity.quitGame": {}
    }})"));
    // The calls are made while this table is being filled, so the settings above must already be
    // in use. Text and boolean are told apart: "true" stays text, true is a boolean. 5000000000
    // doesn't fit in 32 bits and is compared as a double.
    struct Case {
        const char* key;
        NativeResult got;
        bool ok;
        NativeValue result;
    } cases[] = {
        {"getDeviceId", native::callStatic("AppActivity", "getDeviceId", "()Ljava/lang/String;"), true, "device-1"},
        {"isNetworkAvailable", native::callStatic("AppActivity", "isNetworkAvailable", "()Ljava/lang/String;"), true, "true"},
        {"IsRewardVideoLoaded", native::callStatic("ADManager", "IsRewardVideoLoaded", "()Z"), true, true},
        {"judgeSelectedLanguage", native::callStaticIOS("LanguageManager", "judgeSelectedLanguage"), true, 2},
        {"JudgeNetworkStatus", native::callStaticIOS("AppController", "JudgeNetworkStatus", NativeTable{}), false, {}},
        {"ratio", native::callStaticIOS("Some", "ratio"), true, 1.5},
        {"big", native::callStaticIOS("Some", "big"), true, 5000000000.0},
        {"quitGame", native::callStatic("AppActivity", "quitGame", "()V"), true, {}},
        {"not configured", native::callStatic("AppActivity", "getVersionNum", "()Ljava/lang/String;"), false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.ok, c.ok) << c.key;
        // Compared with == inside EXPECT_TRUE; describe supplies the text for the failure message.
        EXPECT_TRUE(c.got.result == c.result) << c.key << ": " << c.got.result.describe();
    }
}

TEST_F(Native, EveryCallIsRecordedWithItsArguments) {
    // An empty object still switches the simulation on: there are no answers, but calls are
    // recorded.
    native::useSimulated(json::object());
    native::callStatic("UmengHelper", "umEvent", "(Ljava/lang/String;I)V", {"UserLoading", 25});
    native::callStaticIOS("AppController", "sendMail", NativeTable{{"version", "1.0.3"}});
    native::callStaticIOS("AppController", "getVersionNum");
    native::callStaticIOS("AppController", "cancelLocalNotifi", NativeTable{});

    const auto& calls = native::recordedCalls();
    ASSERT_EQ(calls.size(), 4u);
    // An Android call keeps its arguments by position together with its signature; an iOS call
    // keeps a table of named values.
    EXPECT_EQ(calls[0].form, NativeCall::Form::Android);
    EXPECT_EQ(calls[0].key(), "UmengHelper.umEvent");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;I)V");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args[0].asText(), "UserLoading");
    EXPECT_EQ(calls[0].args[1].asInt(), 25);

    EXPECT_EQ(calls[1].form, NativeCall::Form::IOS);
    ASSERT_TRUE(calls[1].table);
    EXPECT_EQ(calls[1].table->at("version").asText(), "1.0.3");
    // No table and an empty table are different calls, so the record has to keep them apart.
    EXPECT_FALSE(calls[2].table) << "called without a table";
    ASSERT_TRUE(calls[3].table) << "called with an empty table";
    EXPECT_TRUE(calls[3].table->empty());

    native::clearRecordedCalls();
    EXPECT_TRUE(native::recordedCalls().empty());
}

TEST_F(Native, ACallbackArrivesOnTheGameThreadAfterItsFrames) {
    // The video callback names no target and goes to the callback among the call's arguments. The
    // other one picks its callback by the table key "configCallback".
    native::useSimulated(settings(R"({"calls": {
        "ADManager.ShowRewardVideo": {"callbacks": [{"afterFrames": 3, "text": "rewarded"}]},
        "RemoteConfiguration.registerConfigCallback":
            {"callbacks": [{"argument": "configCallback", "afterFrames": 2, "text": "{\"AdStartLevel\": 8}"}]}
    }})"));
    const auto gameThread = std::this_thread::get_id();
    std::vector<std::string> got;
    auto record = [&](std::string tag) {
        // The tag is copied because the parameter is gone when the callback runs. The list is held
        // by reference, so it must live until the last frame.
        return NativeCallback([&got, tag, gameThread](const std::string& text) {
            EXPECT_EQ(std::this_thread::get_id(), gameThread);
            got.push_back(tag + ":" + text);
        });
    };
    auto r = native::callStatic("ADManager", "ShowRewardVideo", "(II)V", {record("video"), 4});
    EXPECT_TRUE(r.ok);
    native::callStaticIOS("RemoteConfiguration", "registerConfigCallback",
                          NativeTable{{"configCallback", record("config")}, {"other", 1}});
    EXPECT_TRUE(got.empty()) << "never inside the call";
    EXPECT_EQ(native::pendingCallbacks(), 2u);

    // Frames count from the call. The config callback is due after 2 and the video after 3, so
    // they arrive in the opposite order to the calls.
    frames(1);
    EXPECT_TRUE(got.empty());
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"config:{\"AdStartLevel\": 8}"}));
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"config:{\"AdStartLevel\": 8}", "video:rewarded"}));
    // Many more frames, to show that a delivered callback doesn't come back.
    frames(30);
    EXPECT_EQ(got.size(), 2u) << "each callback once";
    EXPECT_EQ(native::pendingCallbacks(), 0u);
}

TEST_F(Native, CallbacksReachEntryPointsAndEarlierHandlers) {
    // Two kinds of target: "entryPoint" names a registered function, "callbackOf" the callback
    // that was passed in an earlier call. Without "afterFrames" the delivery comes in the next
    // frame.
    native::useSimulated(settings(R"({"calls": {
        "FacebookHelper.login": {"callbacks": [{"entryPoint": "facebookLoginSuccess", "text": "", "afterFrames": 2}]},
        "IAPHelper.buyProduct": {"ok": true, "callbacks": [{"callbackOf": "IAPHelper.registerScriptHandler", "text": "success|BuyDiamond1"}]},
        "AppActivity.purchase": {"callbacks": [{"entryPoint": "nativePurchaseCallback", "text": "1"}]}
    }})"));
    std::vector<std::string> got;
    native::registerEntryPoint("facebookLoginSuccess", [&](const std::string& t) { got.push_back("login" + t); });
    // This call has no entry in the settings, but its callback is remembered all the same, and
    // buyProduct below reaches it through "callbackOf".
    native::callStaticIOS("IAPHelper", "registerScriptHandler",
                          NativeTable{{"scriptHandler", NativeCallback([&](const std::string& t) { got.push_back(t); })}});
    native::callStaticIOS("FacebookHelper", "login");
    native::callStaticIOS("IAPHelper", "buyProduct", NativeTable{{"product", "BuyDiamond1"}});

    frames(1);
    // The login was asked for first but waits two frames, so the store's answer overtakes it.
    EXPECT_EQ(got, (std::vector<std::string>{"success|BuyDiamond1"}));
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"success|BuyDiamond1", "login"}));

    LogCapture log;
    // Nobody registered this entry point, so the text can't be delivered and a warning has to name
    // it.
    native::callStatic("AppActivity", "purchase", "(I)V", {1});
    frames(1);
    EXPECT_TRUE(log.has(log::Level::Warn, {"nativePurchaseCallback", "not registered"}));
}

TEST_F(Native, ACallbackScheduledByACallbackWaitsForALaterFrame) {
    // "afterFrames" of 0 is the hard case: the second callback is due at once, while the frame
    // that queued it is still delivering. It must wait for the next poll; otherwise callbacks that
    // call again could keep one frame busy without end.
    native::useSimulated(settings(R"({"calls": {
        "A.first": {"callbacks": [{"text": "1"}]},
        "A.second": {"callbacks": [{"text": "2", "afterFrames": 0}]}
    }})"));
    std::vector<std::string> got;
    // Held outside the first callback, which refers to it when it runs, so it has to live until
    // the frames are done.
    NativeCallback second = [&](const std::string& t) { got.push_back(t); };
    native::callStatic("A", "first", "(I)V", {NativeCallback([&](const std::string& t) {
        got.push_back(t);
        native::callStatic("A", "second", "(I)V", {second});
    })});
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"1"}));
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2"}));
}

TEST_F(Native, EntryPointsAreCalledByName) {
    std::string got;
    native::registerEntryPoint("OnApplicationPause", [&](const std::string& t) { got = "first " + t; });
    // Registering a name again replaces the handler, so only the second one runs.
    native::registerEntryPoint("OnApplicationPause", [&](const std::string& t) { got = "second " + t; });
    EXPECT_TRUE(native::invokeEntryPoint("OnApplicationPause", "x"));
    EXPECT_EQ(got, "second x");
    // A name without a handler is reported by the return value.
    EXPECT_FALSE(native::invokeEntryPoint("OnApplicationResume", ""));
}

TEST_F(Native, AnswersCanBeChangedWhileRunning) {
    native::useSimulated(settings(R"({"calls": {"FacebookHelper.isFacebookLogin": {"result": 0}}})"));
    EXPECT_EQ(native::callStaticIOS("FacebookHelper", "isFacebookLogin").result.asInt(), 0);
    // Replaces the answer for this one key while the simulation goes on; the next call sees it.
    native::setSimulatedAnswer("FacebookHelper.isFacebookLogin", json{{"result", 1}});
    EXPECT_EQ(native::callStaticIOS("FacebookHelper", "isFacebookLogin").result.asInt(), 1);
}

TEST_F(Native, BadSettingsAreReportedAndSkippedEntryByEntry) {
    testsupport::TempDir dir;
    // Apart from the first, each entry breaks one rule: a key without a dot, an ok that is no
    // boolean, an array as result, callbacks that are no list, a negative frame count, two targets
    // at once, and an answer that is no object.
    std::string path = dir.write("native.json", R"({"calls": {
        "Good.one": {"result": "fine"},
        "nodot": {"result": 1},
        "Bad.ok": {"ok": "yes"},
        "Bad.result": {"result": [1, 2]},
        "Bad.callbacks": {"callbacks": {"text": "x"}},
        "Bad.frames": {"callbacks": [{"afterFrames": -2}]},
        "Bad.targets": {"callbacks": [{"entryPoint": "a", "callbackOf": "B.c"}]},
        "Bad.answer": 7
    }})");
    LogCapture log;
    // True in spite of the faulty entries, because the file as a whole could be used.
    EXPECT_TRUE(native::useSimulatedFromFile(path));
    EXPECT_TRUE(native::isSimulated());
    for (const char* key : {"nodot", "Bad.ok", "Bad.result", "Bad.callbacks", "Bad.frames", "Bad.targets", "Bad.answer"}) {
        // The warning must name both the file and the entry, so that the fault can be found.
        EXPECT_TRUE(log.has(log::Level::Warn, {path, key})) << key;
        std::string k(key);
        auto dot = k.find('.');
        // A key without a dot can't be split into class and method, so there is no call to try.
        if (dot == std::string::npos) continue;
        // A skipped entry answers like one that was not configured.
        EXPECT_FALSE(native::callStatic(k.substr(0, dot), k.substr(dot + 1), "()V").ok) << key;
    }
    EXPECT_EQ(native::callStatic("Good", "one", "()V").result.asText(), "fine");
}

TEST_F(Native, AMissingOrBrokenSettingsFileAnswersNothingButStillRecords) {
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", dir.file("none.json")},
        {"not JSON", dir.write("broken.json", "{\"calls\": ")},
        {"a folder", dir.path()},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that an earlier warning can't satisfy this check.
        LogCapture log;
        // The load fails, but the layer is switched to the simulation anyway, now without answers.
        EXPECT_FALSE(native::useSimulatedFromFile(c.path)) << c.what;
        EXPECT_TRUE(log.has(log::Level::Warn, {c.path})) << c.what;
        auto r = native::callStatic("AppActivity", "getDeviceId", "()Ljava/lang/String;");
        EXPECT_FALSE(r.ok);
        // The desktop would have recorded nothing, so 1 proves that the simulation is on. It is 1
        // in the later rounds too, because each load starts the record afresh.
        EXPECT_EQ(native::recordedCalls().size(), 1u) << c.what;
    }
}

TEST_F(Native, AListOfAnswersIsUsedInTurnTheLastRepeated) {
    // The store fails twice, then succeeds for good.
    native::useSimulated(settings(R"({"calls": {
        "ShopMgr.startBuyItem": [
            {"ok": false},
            {"callbacks": [{"callbackOf": "ShopMgr.setBuyItemCallFunc", "text": "fail"}]},
            {"callbacks": [{"callbackOf": "ShopMgr.setBuyItemCallFunc", "text": "success"}]}
        ]
    }})"));
    std::vector<std::string> got;
    native::callStatic("ShopMgr", "setBuyItemCallFunc", "(I)V",
                       {NativeCallback([&](const std::string& t) { got.push_back(t); })});
    std::vector<bool> oks;
    // Call 1 uses the first answer, which fails and has no callback. Call 2 brings "fail", call 3
    // "success", and calls 4 and 5 repeat the last answer: five calls, four texts.
    for (int i = 0; i < 5; ++i) {
        oks.push_back(native::callStatic("ShopMgr", "startBuyItem", "(Ljava/lang/String;)V", {"buydiamond_011"}).ok);
        // Delivers this call's callback before the next call is made, so the texts line up with
        // the calls.
        frames(1);
    }
    EXPECT_EQ(oks, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(got, (std::vector<std::string>{"fail", "success", "success", "success"}));

    // A new answer starts its list again.
    native::setSimulatedAnswer("ShopMgr.startBuyItem", json::parse(R"([{"ok": false}, {}])"));
    // The first item of the new list fails. The second is an empty object, which counts as a
    // success.
    EXPECT_FALSE(native::callStatic("ShopMgr", "startBuyItem", "(Ljava/lang/String;)V", {"x"}).ok);
    EXPECT_TRUE(native::callStatic("ShopMgr", "startBuyItem", "(Ljava/lang/String;)V", {"x"}).ok);
}

TEST_F(Native, AnAnswerIsChosenByTheValueOfAnArgument) {
    // "byArgument" as text names a member of an iOS table; as a number it is a position among
    // Android arguments, counted from 0. The value found there selects one of the choices.
    native::useSimulated(settings(R"({"calls": {
        "FacebookHelper.GetUserInfo": {
            "byArgument": "userId",
            "choices": {
                "100000000000001": {"callbacks": [{"argument": "callBack", "text": "Ann"}]},
                "100000000000002": {"callbacks": [{"argument": "callBack", "text": "Bob"}]}
            },
            "default": {"callbacks": [{"argument": "callBack", "text": "fail"}]}
        },
        "AppActivity.getUserInfo": {
            "byArgument": 1,
            "choices": {"7": {"result": "seven"}, "true": {"result": "yes"}, "2.5": {"result": "half"}}
        }
    }})"));
    std::vector<std::string> got;
    NativeCallback dealFriendInfo = [&](const std::string& t) { got.push_back(t); };
    // The first two ids have a choice of their own. The third is unknown and gets the default.
    for (const char* id : {"100000000000002", "100000000000001", "100000000000009"})
        native::callStaticIOS("FacebookHelper", "GetUserInfo", NativeTable{{"callBack", dealFriendInfo}, {"userId", id}});
    // With no userId at all there is no value to choose by, and the default is used again.
    native::callStaticIOS("FacebookHelper", "GetUserInfo", NativeTable{{"callBack", dealFriendInfo}});
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Bob", "Ann", "fail", "fail"}));

    // By an Android argument's position; numbers and booleans match as JSON writes them.
    struct Case {
        NativeValue arg;
        bool ok;
        const char* result;
    } cases[] = {{7, true, "seven"}, {true, true, "yes"}, {2.5, true, "half"}, {"8", false, nullptr}};
    // 7, true and 2.5 match the keys "7", "true" and "2.5". The text "8" has no choice, and this
    // entry has no default, so the call fails.
    for (const auto& c : cases) {
        // "first" fills position 0, so the value under test is at position 1, where the settings
        // look.
        auto r = native::callStatic("AppActivity", "getUserInfo", "(II)V", {"first", c.arg});
        EXPECT_EQ(r.ok, c.ok) << c.arg.describe();
        // A null result marks the case that fails and has no text to compare.
        if (c.result) {
            EXPECT_EQ(r.result.asText(), c.result) << c.arg.describe();
        }
    }
    // The 7 would match a choice, but it stands at position 0 and position 1 is empty.
    EXPECT_FALSE(native::callStatic("AppActivity", "getUserInfo", "(I)V", {7}).ok) << "too few arguments, no default";
}

TEST_F(Native, CallbackOfReachesTheHandlerGivenLastWhenTheCallbackIsDue) {
    // The iPhone store: the result handler is registered after the purchase call.
    native::useSimulated(settings(R"({"calls": {
        "IAPHelper.purchase": {"callbacks": [
            {"callbackOf": "IAPHelper.registerScriptHandler", "text": "success", "afterFrames": 2}]}
    }})"));
    std::vector<std::string> got;
    // The tag in front of the text shows which of the two registrations was reached.
    auto handler = [&](std::string tag) {
        return NativeTable{{"scriptHandler", NativeCallback([&got, tag](const std::string& t) { got.push_back(tag + t); })}};
    };
    native::callStaticIOS("IAPHelper", "registerScriptHandler", handler("start:"));
    native::callStaticIOS("IAPHelper", "purchase", NativeTable{{"productID", "BuyDiamond1"}});
    native::callStaticIOS("IAPHelper", "registerScriptHandler", handler("purchase:"));
    // The handler is looked up when the callback is due, not when purchase is called. By frame 2
    // the second registration has replaced the first, so "start:" gets nothing.
    frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"purchase:success"}));

    // A handler that never came by the time: reported and dropped.
    native::setSimulatedAnswer("IAPHelper.restorePurchase",
                               json::parse(R"({"callbacks": [{"callbackOf": "IAPHelper.nothingRegistered"}]})"));
    LogCapture log;
    native::callStaticIOS("IAPHelper", "restorePurchase", NativeTable{{"productID", "restorePurchases"}});
    frames(1);
    EXPECT_TRUE(log.has(log::Level::Warn, {"IAPHelper.nothingRegistered", "dropped"}));
    // The callback is given up, not kept waiting for a later registration.
    EXPECT_EQ(native::pendingCallbacks(), 0u);
}

TEST_F(Native, EventsArriveUnaskedAtTheirFrames) {
    // Events belong to no call; they have a target and a frame. Without "atFrame" an event comes
    // in the first frame. Delivery goes by frame, so the third entry arrives before the second.
    native::useSimulated(settings(R"({
        "calls": {},
        "events": [
            {"entryPoint": "SetRestorePurchase", "text": "true"},
            {"entryPoint": "facebookLoginSuccess", "atFrame": 3},
            {"callbackOf": "IAPHelper.registerScriptHandler", "text": "success", "atFrame": 2},
            {"entryPoint": "dealFriendList", "atFrame": 3}
        ]
    })"));
    std::vector<std::string> got;
    // Handlers may be registered after the settings are loaded, as the target is needed only when
    // the event is due.
    native::registerEntryPoint("SetRestorePurchase", [&](const std::string& t) { got.push_back("restore " + t); });
    native::registerEntryPoint("facebookLoginSuccess", [&](const std::string&) { got.push_back("login"); });
    native::callStaticIOS("IAPHelper", "registerScriptHandler",
                          NativeTable{{"scriptHandler", NativeCallback([&](const std::string& t) { got.push_back("store " + t); })}});
    EXPECT_TRUE(got.empty()) << "never before the first frame";
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"restore true"}));
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"restore true", "store success"}));
    // The capture starts after frame 2, so the warning about the missing entry point must come
    // from frame 3, when that event is due. events[3] counts from 0.
    LogCapture log;
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"restore true", "store success", "login"}));
    EXPECT_TRUE(log.has(log::Level::Warn, {"events[3]", "dealFriendList", "not registered"}));
    // Events that have been delivered, and the one that was dropped, must not come again.
    frames(10);
    EXPECT_EQ(got.size(), 3u) << "each event once";
}

TEST_F(Native, ACallbackSentWhileRunningArrivesInTheComingFrame) {
    native::useSimulated(json::object());
    std::vector<std::string> got;
    native::registerEntryPoint("nativePurchaseCallback", [&](const std::string& t) { got.push_back("entry " + t); });
    native::callStatic("ShopMgr", "setBuyItemCallFunc", "(I)V",
                       {NativeCallback([&](const std::string& t) { got.push_back("handler " + t); })});
    // A name without a dot means an entry point. One with a dot, as in the next line, means the
    // callback passed in the last call of that key.
    EXPECT_TRUE(native::sendSimulatedCallback("nativePurchaseCallback", "fail"));
    EXPECT_TRUE(native::sendSimulatedCallback("ShopMgr.setBuyItemCallFunc", "success"));
    // Sending only queues the text; the handlers run in the next poll.
    EXPECT_TRUE(got.empty());
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"entry fail", "handler success"}));

    // Back on the desktop there is no simulation to take a callback or an answer, so both
    // functions return false.
    native::useDesktop();
    LogCapture log;
    EXPECT_FALSE(native::sendSimulatedCallback("nativePurchaseCallback", "x"));
    EXPECT_FALSE(native::setSimulatedAnswer("ShopMgr.startBuyItem", json::object()));
}

TEST_F(Native, BadListsChoicesAndEventsAreReportedAndSkipped) {
    LogCapture log;
    // The name given after the settings takes the place of a file path in the warnings. One faulty
    // item makes a whole entry unusable: "Bad.listItem" starts with a good answer and must still
    // fail. For the events, the index in the list is the name to look for.
    native::useSimulated(settings(R"({
        "calls": {
            "Good.list": [{"result": 1}, {"result": 2}],
            "Bad.emptyList": [],
            "Bad.listItem": [{"result": 1}, {"ok": "no"}],
            "Bad.byArgument": {"byArgument": -1, "choices": {}},
            "Bad.choices": {"byArgument": "userId", "choices": [1]},
            "Bad.member": {"byArgument": "userId", "choices": {}, "ok": true},
            "Bad.choice": {"byArgument": "userId", "choices": {"1": 5}},
            "Bad.default": {"byArgument": "userId", "choices": {}, "default": {"result": {}}},
            "Bad.deep": [[[[[{"result": 1}]]]]]
        },
        "events": [
            {"entryPoint": "SetRestorePurchase", "atFrame": 2},
            7,
            {"text": "no target"},
            {"argument": 0, "entryPoint": "x"},
            {"entryPoint": "x", "afterFrames": 3},
            {"entryPoint": "x", "atFrame": -1},
            {"entryPoint": "x", "callbackOf": "A.b"}
        ]
    })"), "test settings");
    for (const char* key : {"Bad.emptyList", "Bad.listItem", "Bad.byArgument", "Bad.choices", "Bad.member",
                            "Bad.choice", "Bad.default", "Bad.deep", "events[1]", "events[2]", "events[3]",
                            "events[4]", "events[5]", "events[6]"}) {
        EXPECT_TRUE(log.has(log::Level::Warn, {"test settings", key})) << key;
        std::string k(key);
        // rfind from position 0 tests just the start of the key. The event keys have no call to
        // try and stop at the warning.
        if (k.rfind("Bad.", 0) == 0) {
            EXPECT_FALSE(native::callStatic("Bad", k.substr(4), "()V").ok) << key;
        }
    }
    EXPECT_FALSE(log.has(log::Level::Warn, {"events[0]"}));
    // The good event is due in frame 2 and no poll has run yet, so it is still pending. A faulty
    // event that slipped through would raise the count.
    EXPECT_EQ(native::pendingCallbacks(), 1u) << "only the good event waits";
    // The good list works beside its faulty neighbours and gives its answers in turn.
    EXPECT_EQ(native::callStatic("Good", "list", "()V").result.asInt(), 1);
    EXPECT_EQ(native::callStatic("Good", "list", "()V").result.asInt(), 2);

    // A settings file whose "events" is no list still answers its calls.
    LogCapture log2;
    native::useSimulated(settings(R"({"calls": {"Good.one": {}}, "events": {"entryPoint": "x"}})"), "test settings");
    EXPECT_TRUE(log2.has(log::Level::Warn, {"test settings", "\"events\" must be an array"}));
    EXPECT_TRUE(native::callStatic("Good", "one", "()V").ok);
}
