// The social login on the iPhone persona, against the simulated native
// layer: the outcomes, the downloads they start or stop, answers that come
// late, the retry timers, the panels and the first-connect reward.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/SceneBase.h"
#include "Common/SocialSession.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookCallback.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/Settings.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "SceneTest.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/sys/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Platform.h"
#include "engine/ui/Text.h"

using nlohmann::json;

namespace {

// Each test plays the native side of a login by sending one of the named entry points as an
// outcome, then lets frames pass so that the scripted download answers arrive. What the game made
// of them is read from GlobalData, UserData, the recorded native calls, the scheduler and the
// panels of the main scene. SetUp builds that scene on a simulated phone that says it is logged
// in, and a test that wants other answers scripts them before it sends the outcome. The native
// login state and the outcomes are separate levers, so a logout usually needs both.
constexpr const char* kPlayer = "100000000000009";
constexpr const char* kAnn = "100000000000001";
constexpr const char* kBob = "100000000000002";

// Builds the text of one friend's record in the `key = value;` form of an Apple property list. The
// picture's address contains the id, so a test can tell whose record was read.
std::string friendInfo(const std::string& id, const std::string& name) {
    return "{\n    id = " + id + ";\n    name = \"" + name + "\";\n    picture = {\n        data = {\n" +
           "            \"is_silhouette\" = 0;\n            url = \"https://pics.example/" + id + ".jpg\";\n" +
           "        };\n    };\n}";
}

// The native layer of a logged-in iPhone: every download answers after
// `delay` frames.
json loggedInPhone(int delay, const std::string& friendList, const std::string& picture) {
    // Wraps a text as a single callback through the argument named callBack, so a download has no
    // immediate result, only this late one.
    auto later = [delay](const std::string& text) {
        return json{{"callbacks", json::array({{{"argument", "callBack"}, {"afterFrames", delay}, {"text", text}}})}};
    };
    // Login state and id are answered at once through `result`. FacebookLogin and FacebookLogout
    // answer nothing at all, which leaves it to the test to send the outcome. GetUserInfo picks
    // its text by the userId argument, and an id other than Ann's or Bob's gets "error".
    return {
        {"FacebookHelper.isFacebookLogin", {{"result", 1}}},
        {"FacebookHelper.GetFacebookID", {{"result", kPlayer}}},
        {"FacebookHelper.FacebookLogin", json::object()},
        {"FacebookHelper.FacebookLogout", json::object()},
        {"FacebookHelper.GetFriendList", later(friendList)},
        {"FacebookHelper.GetUserImageUrl", later(picture)},
        {"FacebookHelper.GetUserInfo",
         {{"byArgument", "userId"},
          {"choices", {{kAnn, later(friendInfo(kAnn, "Ann"))}, {kBob, later(friendInfo(kBob, "Bob"))}}},
          {"default", later("error")}}},
    };
}

const std::string kTwoFriends = std::string("(\n    {\n    id = ") + kAnn + ";\n    name = \"Ann\";\n},\n    {\n    id = " +
                                kBob + ";\n    name = \"Bob\";\n}\n)";
const std::string kMyPicture = "{\n    data = {\n        \"is_silhouette\" = 0;\n        url = \"https://pics.example/me.jpg\";\n    };\n}";

class SocialLogin : public testsupport::SceneTest {
protected:
    // The phone has to be simulated before the main scene is created, as the scene is to be built
    // on the iPhone persona. The clock is pinned to a fixed moment for the same start in each
    // test. Without a connect dialog on the host the panel tests would have nothing to look at,
    // hence the assertion.
    void SetUp() override {
        SceneTest::SetUp();
        engine::clock::set(1773144000);
        Settings::reload();
        gLanguage.reset();
        asPhone(loggedInPhone(5, kTwoFriends, kMyPicture));
        run(MainScene::createScene());
        host = rootLayer()->ui;
        ASSERT_TRUE(host && host->facebookConnectDlg);
    }
    // The simulated calls, the platform and the clock are process-wide, so a test that left them
    // set would hand them on to the next one.
    void TearDown() override {
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::clock::useRealTime();
        SceneTest::TearDown();
    }

    // The reset comes first and the entry points are registered again after it. It also starts the
    // record of calls afresh, which is why a test that calls this in a loop can expect a count of
    // 1 in each round.
    void asPhone(const json& calls) {
        engine::native::reset();
        engine::setPlatform(engine::Platform::iPhone);
        engine::native::useSimulated(json{{"calls", calls}});
        registerFacebookEntryPoints();
    }
    // The one step after the callback lets the frame's work run, and it counts towards the delay
    // of the answers that are on their way.
    void outcome(const char* entryPoint) {
        engine::native::sendSimulatedCallback(entryPoint, "");
        step();
    }
    // Changes only what the native layer replies when asked. No outcome is sent, so the game hears
    // nothing until the test sends one, and it is set beforehand so that code asking during the
    // callback gets the new reply.
    void nativeLoggedIn(bool on) {
        engine::native::setSimulatedAnswer("FacebookHelper.isFacebookLogin", {{"result", on ? 1 : 0}});
    }
    // Counts requests sent since the last asPhone, whether or not they have been answered.
    static int calls(const std::string& key) {
        int n = 0;
        for (const auto& c : engine::native::recordedCalls()) n += c.key() == key;
        return n;
    }
    // A timer counts as running only if its handle is set and the scheduler still knows it, so a
    // leftover handle of a stopped timer passes as no timer.
    static bool noRetryTimer() {
        auto& s = engine::Director::instance().getScheduler();
        const bool friends = gGetFriendsScheduler && s.isScheduled(*gGetFriendsScheduler);
        const bool picture = gGetUserImageUrlScheduler && s.isScheduled(*gGetUserImageUrlScheduler);
        return !friends && !picture;
    }
    FacebookConnectDlg& panels() { return *host->facebookConnectDlg; }

    std::shared_ptr<DlgHost> host;
};

}  // namespace

TEST_F(SocialLogin, ALoginDownloadsTheFriendsTheirInfoAndThePicturesAddressOnce) {
    outcome("facebookLoginSuccess");
    EXPECT_TRUE(FacebookHelper::loggedIn());
    EXPECT_EQ(GlobalData.get("FacebookID"), Value(kPlayer));
    // The wait covers two legs: the list comes after five frames, and only then are the two infos
    // asked for, which take five more.
    wait(1);

    ASSERT_TRUE(GlobalData.UserFriendsList);
    const auto& friends = *GlobalData.UserFriendsList;
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends.at(kAnn).name, "Ann");
    EXPECT_EQ(friends.at(kBob).pictureUrl, std::string("https://pics.example/") + kBob + ".jpg");
    EXPECT_EQ(GlobalData.get("NumberOfFriends"), Value(2));
    EXPECT_EQ(GlobalData.get("UserImageUrl"), Value("https://pics.example/me.jpg"));
    EXPECT_EQ(UserData.get("ImageUrl"), Value("https://pics.example/me.jpg"));
    EXPECT_EQ(calls("FacebookHelper.GetFriendList"), 1);
    // One request for each friend in the list.
    EXPECT_EQ(calls("FacebookHelper.GetUserInfo"), 2);
    EXPECT_EQ(calls("FacebookHelper.GetUserImageUrl"), 1);
    EXPECT_TRUE(noRetryTimer()) << "both values arrived";

    // Later ticks and downloadInfo ask nothing more.
    FacebookHelper::downloadInfo();
    // Long enough for two ticks of a 30 second timer, had one been left running.
    wait(61);
    EXPECT_EQ(calls("FacebookHelper.GetFriendList"), 1);
    EXPECT_EQ(calls("FacebookHelper.GetUserImageUrl"), 1);
}

TEST_F(SocialLogin, AnswersAfterALogoutAnErrorOrACancelBringNothingBack) {
    for (const char* end : {"facebookLogoutSuccess", "facebookLoginError", "facebookLoginCancel"}) {
        // Thirty frames of delay keep the answers on their way while the login and its end take
        // one step each.
        asPhone(loggedInPhone(30, kTwoFriends, kMyPicture));
        nativeLoggedIn(true);
        GlobalData.UserFriendsList.reset();
        outcome("facebookLoginSuccess");
        // Proves that a request is really out. Without it the checks below would also pass if the
        // login had never asked for anything.
        ASSERT_EQ(calls("FacebookHelper.GetFriendList"), 1) << end;
        nativeLoggedIn(false);
        outcome(end);
        EXPECT_FALSE(FacebookHelper::loggedIn()) << end;
        wait(2);  // the answers come now

        EXPECT_FALSE(GlobalData.UserFriendsList) << end;
        EXPECT_TRUE(GlobalData.get("UserImageUrl").isNothing()) << end;
        EXPECT_TRUE(GlobalData.get("FacebookID").isNothing()) << end;
        EXPECT_EQ(calls("FacebookHelper.GetUserInfo"), 0) << end << ": no friend was taken from the late list";
        EXPECT_TRUE(noRetryTimer()) << end;
        wait(61);
        EXPECT_EQ(calls("FacebookHelper.GetFriendList"), 1) << end << ": no tick asks again";
    }
}

TEST_F(SocialLogin, AFriendsInfoAfterALogoutIsIgnored) {
    asPhone(loggedInPhone(5, kTwoFriends, kMyPicture));
    // Both friends get the same record here, 60 frames late; its content is of no matter because
    // it should be dropped.
    engine::native::setSimulatedAnswer(
        "FacebookHelper.GetUserInfo",
        {{"callbacks", json::array({{{"argument", "callBack"}, {"afterFrames", 60}, {"text", friendInfo(kAnn, "Ann")}}})}});
    outcome("facebookLoginSuccess");
    wait(0.5);
    // The list exists as soon as its own answer is in, before the infos are. The logout below
    // therefore has something to clear, and the late infos must not create it again.
    ASSERT_TRUE(GlobalData.UserFriendsList);
    nativeLoggedIn(false);
    outcome("facebookLogoutSuccess");
    wait(2);
    EXPECT_FALSE(GlobalData.UserFriendsList);
}

TEST_F(SocialLogin, FailedDownloadsAreAskedAgainEvery30sByOneTimerEachUntilALogoutStopsThem) {
    // Neither text is a usable answer, so both kinds of download go on to their retry timers.
    asPhone(loggedInPhone(1, "error", "empty"));
    outcome("facebookLoginSuccess");
    wait(1);
    EXPECT_EQ(calls("FacebookHelper.GetFriendList"), 1);
    EXPECT_FALSE(GlobalData.UserFriendsList);
    ASSERT_TRUE(gGetFriendsScheduler && gGetUserImageUrlScheduler);
    // A copy of the handle, since downloadInfo puts a new one into the global. The old one is
    // needed below to show that its timer was stopped and not just forgotten.
    const auto friendsTimer = *gGetFriendsScheduler;

    // downloadInfo again (the map's refresh) keeps one timer of each kind,
    // and asks nothing while a request of its kind is on its way.
    FacebookHelper::downloadInfo();
    FacebookHelper::downloadInfo();
    EXPECT_FALSE(engine::Director::instance().getScheduler().isScheduled(friendsTimer));
    // One tick of the renewed timer fits into 31 seconds. Had the login's timer survived, it would
    // have ticked as well and brought the count above 3.
    wait(31);
    EXPECT_EQ(calls("FacebookHelper.GetFriendList"), 3) << "the login's, the first downloadInfo's, the tick's";
    EXPECT_EQ(calls("FacebookHelper.GetUserImageUrl"), 3);

    // A usable answer stops its timer.
    engine::native::setSimulatedAnswer(
        "FacebookHelper.GetFriendList",
        {{"callbacks", json::array({{{"argument", "callBack"}, {"afterFrames", 1}, {"text", kTwoFriends}}})}});
    // Now 61 seconds after the renewal, so the second tick, at 60, has asked and got the usable
    // list.
    wait(30);
    EXPECT_TRUE(GlobalData.UserFriendsList);
    EXPECT_FALSE(gGetFriendsScheduler);
    // The picture's answer is still "empty", so its timer must go on: each kind stops on its own
    // answer.
    EXPECT_TRUE(gGetUserImageUrlScheduler);

    nativeLoggedIn(false);
    outcome("facebookLogoutSuccess");
    EXPECT_TRUE(noRetryTimer());
    // Taken after the logout, so whatever was asked earlier does not matter and only new requests
    // would show.
    const int before = calls("FacebookHelper.GetUserImageUrl");
    wait(61);
    EXPECT_EQ(calls("FacebookHelper.GetUserImageUrl"), before);
}

TEST_F(SocialLogin, ALoginWithAnotherAccountTakesTheNewIdAndItsOwnFriends) {
    outcome("facebookLoginSuccess");
    wait(1);
    ASSERT_TRUE(GlobalData.UserFriendsList);
    engine::native::setSimulatedAnswer("FacebookHelper.GetFacebookID", {{"result", "100000000000077"}});
    // The new list holds Ann's id alone, without a name. Lists that were merged would still count
    // 2, Ann and Bob, so the size of 1 shows that the old list was replaced.
    engine::native::setSimulatedAnswer(
        "FacebookHelper.GetFriendList",
        {{"callbacks", json::array({{{"argument", "callBack"}, {"afterFrames", 1}, {"text", "(\n{ id = 100000000000001; })"}}})}});
    outcome("facebookLoginSuccess");
    EXPECT_EQ(GlobalData.get("FacebookID"), Value("100000000000077"));
    wait(1);
    ASSERT_TRUE(GlobalData.UserFriendsList);
    EXPECT_EQ(GlobalData.UserFriendsList->size(), 1u);
}

// The native layer goes on answering that it is logged in throughout, so what the listener hears
// follows from the outcomes alone.
TEST_F(SocialLogin, LogoutListenersHearEachEndOfALoginOnce) {
    int heard = 0;
    FacebookHelper::addLogoutListener([&] { ++heard; });
    outcome("facebookLoginSuccess");
    outcome("facebookLogoutSuccess");
    EXPECT_EQ(heard, 1);
    outcome("facebookLoginSuccess");
    outcome("facebookLoginError");
    EXPECT_EQ(heard, 2);
    outcome("facebookLoginCancel");  // nobody was logged in
    EXPECT_EQ(heard, 2);
}

// --- panels and the host's count ---------------------------------------------

TEST_F(SocialLogin, ThePlayersLoginCountsOneDialogUntilItsResultPanelCloses) {
    // With uploading off no score server answer is waited for between the login and the connected
    // panel.
    Config.set("UPLOAD_DATA", false);
    panels().facebookLogin();
    // The dialog is counted at once, before the native login has been seen to start.
    EXPECT_EQ(host->dlgNest, 1);
    wait(0.5);
    EXPECT_EQ(calls("FacebookHelper.FacebookLogin"), 1);
    ASSERT_TRUE(panels().connectingDlg);
    EXPECT_EQ(UILoader::seek<engine::ui::Text>(panels().connectingDlg, "ConnectingTip")->getString(),
              gLanguage["ConnectingInfo"]);

    outcome("facebookLoginSuccess");
    // The score server is off: the connected panel ends the connecting one.
    ASSERT_TRUE(panels().connectedOpen());
    // The connected panel takes over the connecting panel's place in the count; counting both
    // would give 2.
    EXPECT_EQ(host->dlgNest, 1);
    wait(0.5);
    tap(UILoader::seekNodeByName(panels().facebookConnectedDlg, "BtnConnectedReward"));
    wait(1);
    EXPECT_EQ(host->dlgNest, 0);
    EXPECT_FALSE(host->maskLayer);
}

// No login precedes these outcomes, so no connecting panel has raised the count that the result
// panel might lower.
TEST_F(SocialLogin, OutcomesNobodyAskedForNeverTakeTheCountBelowZero) {
    for (const char* end : {"facebookLoginError", "facebookLoginCancel", "facebookLogoutSuccess"}) {
        outcome(end);
        EXPECT_TRUE(panels().disconnectedOpen()) << end;
        EXPECT_EQ(host->dlgNest, 1) << end << ": the panel counts itself";
        // A second outcome while it is up shows nothing more.
        outcome(end);
        EXPECT_EQ(host->dlgNest, 1) << end;
        wait(0.5);
        // Kept in a variable so that the second tap reaches the same button while the panel
        // leaves. If each tap lowered the count, it would end at -1.
        auto ok = UILoader::seekNodeByName(panels().facebookDisconnectedDlg, "BtnOk");
        tap(ok);
        wait(0.3);
        tap(ok);  // the panel is on its way out
        wait(1);
        EXPECT_EQ(host->dlgNest, 0) << end;
    }
    EXPECT_EQ(panels().status, "disconnected");
}

TEST_F(SocialLogin, TheDisconnectedPanelSaysWhatEnded) {
    struct Case {
        const char* entryPoint;
        const char* key;
    } cases[] = {{"facebookLoginError", "FacebookLoginError"},
                 {"facebookLoginCancel", "FacebookLoginCancelled"},
                 {"facebookLogoutSuccess", "FacebookDisconnected"}};
    for (const auto& c : cases) {
        outcome(c.entryPoint);
        auto label = UILoader::seek<engine::ui::Text>(panels().facebookDisconnectedDlg, "DisconnectLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), gLanguage[c.key]) << c.entryPoint;
        wait(0.5);
        // The panel must be closed in each round, as an outcome that comes while it is up shows
        // nothing new and the label would keep the earlier text.
        tap(UILoader::seekNodeByName(panels().facebookDisconnectedDlg, "BtnOk"));
        wait(1);
    }
}

// The ConnectedFacebook record decides whether the reward is still due. Starting from 5 Gold, the
// first round pays 10 and the later ones nothing, which gives 15. Paying at each opening with the
// reward button would give 25, and at each of its four taps 45.
TEST_F(SocialLogin, TheFirstConnectRewardIsPaidOncePerRecord) {
    UserData.saveInt("Gold", "Gold", 5, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    struct Step {
        bool hasData;
        const char* button;
    } steps[] = {{false, "BtnConnectedReward"}, {false, "BtnConnectedReward"}, {true, "BtnFacebookConnectedDlgOk"}};
    for (const auto& s : steps) {
        panels().showFacebookConnectedDlg(s.hasData);
        auto reward = UILoader::seekNodeByName(panels().facebookConnectedDlg, "BtnConnectedReward");
        auto ok = UILoader::seekNodeByName(panels().facebookConnectedDlg, "BtnFacebookConnectedDlgOk");
        EXPECT_EQ(reward->isVisible(), !s.hasData);
        EXPECT_EQ(ok->isVisible(), s.hasData);
        wait(0.5);
        auto button = UILoader::seekNodeByName(panels().facebookConnectedDlg, s.button);
        tap(button);
        // The second tap, with no frame in between, must not pay or close again.
        tap(button);
        wait(1);
        EXPECT_EQ(host->dlgNest, 0);
    }
    EXPECT_EQ(UserData.get("Gold").toInt(), 15);
    EXPECT_TRUE(UserData.get("ConnectedFacebook").isTrue());
    // Read from the store as well, because the value in memory alone would be lost at the next
    // start.
    EXPECT_EQ(engine::KeyValueStore::instance().getString("Gold"), "15");
    EXPECT_EQ(engine::KeyValueStore::instance().getString("ConnectedFacebook"), "true");
}
