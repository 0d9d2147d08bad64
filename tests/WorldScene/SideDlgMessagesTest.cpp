// The side panel's messages tab on the iPhone, against the simulated native
// layer: a fetch and its filter, answering an ask, taking a gift, the count
// and the badge, and what a logout or a late answer leaves.

#include <gtest/gtest.h>

#include "Common/LifeRequests.h"
#include "Common/SocialSession.h"
#include "Facebook/FacebookHelper.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "Widgets/InfoDlg.h"
#include "WorldScene/FBAskForLifeDialog.h"
#include "WorldScene/SideDlg.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace testsupport {
namespace {

using nlohmann::json;
// openLoggedIn() puts this id into Config, so requests made with the default count as the game's
// own. A request with another id, such as "999" below, stands for another app's.
constexpr const char* kApp = "1234567890123456";

// A request object of the iPhone list, made this day.
json request(const std::string& from, const std::string& id, const std::string& type, const std::string& app = kApp) {
    // Any id other than "11" and "22" gets the name Cem, so the stranger "44" carries the same
    // name as the friend "33". Friends have to be told apart by id.
    json r = {{"from", {{"id", from}, {"name", from == "11" ? "Ann" : from == "22" ? "Bob" : "Cem"}}},
              {"id", id},
              {"application", {{"id", app}}},
              {"created_time", "2026-03-10T08:00:00+0000"}};
    // An empty type leaves the "data" key out instead of storing an empty text, which is what
    // makes a request typeless.
    if (!type.empty()) r["data"] = type;
    return r;
}

// The answers of a logged-in iPhone whose request list is `requests`.
json phone(const json& requests) {
    // The list travels as JSON text inside the callback and is fixed once built: deleting a
    // request does not shorten it. SendLife is given no callback, so a send stays waiting until
    // the test calls answerSend().
    return {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
            {"FacebookHelper.GetAllRequests",
             {{"callbacks", {{{"argument", "callBack"}, {"text", json{{"data", requests}}.dump()}}}}}},
            {"FacebookHelper.SendLife", json::object()},
            {"FacebookHelper.DeleteRequest", json::object()},
            {"AppController.JudgeNetworkStatus", {{"result", 1}}}};
}

// Drives the panel by calling its handlers directly, then checks three things: the rows it keeps,
// the counters and lists in UserData, and the calls recorded by the simulated native layer.
class MessagesTab : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        UserData["FirstEnter"] = false;
        saleInItsPause();
    }
    // The map on a logged-in iPhone with three friends.
    void openLoggedIn(const json& requests) {
        // The platform answers, app id, login and friend list must be in place before enterMap(),
        // because the map starts a fetch of its own on arrival.
        asPlatform(engine::Platform::iPhone, phone(requests));
        Config["FacebookAppID"] = kApp;
        socialSession::noteLogin();
        GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{
            {"11", {"Ann", "", {}}}, {"22", {"Bob", "", {}}}, {"33", {"Cem", "", {}}}};
        enterMap("");
        // Past the map's own first fetch.
        wait(1.2);
        // That first fetch may already have deleted requests. Clearing the record makes the later
        // call lists hold only what the test itself causes.
        engine::native::clearRecordedCalls();
    }
    std::shared_ptr<SideDlg> panel() { return host()->sideDlg; }
    void fetch() {
        // The answer comes through a callback and not as a return value, so a few steps must pass
        // before the rows can be read.
        panel()->getAllRequests();
        step(3);
    }
    // Gives the ids in list order, so comparing the result checks which rows are kept and their
    // order together.
    std::vector<std::string> rowIds() {
        std::vector<std::string> ids;
        for (const auto& r : panel()->requestList) ids.push_back(r.request.requestId);
        return ids;
    }
    // Looks only at calls that carry a table, the iPhone form. Android calls pass their arguments
    // by position and are left out, which is why the Android test reads the record itself. A
    // matching call whose argument is not text still counts, as an empty string.
    std::vector<std::string> calls(const std::string& key, const char* arg) {
        std::vector<std::string> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == key && c.table) out.push_back(c.table->at(arg).asText().value_or(""));
        return out;
    }
    // A null node or one that is not a Text gives an empty string, so a missing label fails its
    // comparison and does not crash the test.
    std::string text(const std::shared_ptr<engine::Node>& n) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
        return t ? t->getString() : "";
    }
    // Both conditions matter: a hidden badge may still hold an old number.
    bool badgeShows(int n) {
        return panel()->messageNumBg->isVisible() && text(panel()->messageNumLabel) == std::to_string(n);
    }
    // The native layer answers the last SendLife with `result`.
    void answerSend(const std::string& result) {
        // The test picks the moment of the answer, which lets it place a second tap, a refetch or
        // a logout between the send and its result.
        engine::native::sendSimulatedCallback("FacebookHelper.SendLife", result);
        step(2);
    }
};

// One request for each rule: r1 and r2 are a friend's ask and gift and are kept, r3 repeats Ann's
// ask, r4 has no type, r5 belongs to app "999", and r6 comes from "44", who is not in the friend
// list.
TEST_F(MessagesTab, AFetchListsTheKeptRequestsAndDeletesOnlyOursThatTheRulesCondemn) {
    openLoggedIn(json::array({request("11", "r1", "askforlife"), request("22", "r2", "sendlife"),
                              request("11", "r3", "askforlife"), request("33", "r4", ""),
                              request("33", "r5", "askforlife", "999"), request("44", "r6", "sendlife")}));
    fetch();
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(panel()->messageNum, 2);
    EXPECT_TRUE(badgeShows(2));
    EXPECT_EQ(calls("FacebookHelper.DeleteRequest", "id"), (std::vector<std::string>{"r3", "r4"}))
        << "a repeat and a typeless request go; another app's and a stranger's gift stay at the network";

    const auto& ask = panel()->requestList[0];
    const auto& gift = panel()->requestList[1];
    EXPECT_EQ(text(ask.messageLabel), "Ann " + gLanguage["AskYouForLife"]);
    EXPECT_EQ(text(gift.messageLabel), "Bob " + gLanguage["GiveYouLife"]);
    EXPECT_EQ(text(UILoader::seekNodeByName(ask.btn, "BtnLabel")), gLanguage["Send"]);
    EXPECT_EQ(text(UILoader::seekNodeByName(gift.btn, "BtnLabel")), gLanguage["Receive"]);
    // The tags equal the rows' places counted from 1, while requestList counts from 0.
    EXPECT_EQ(ask.btn->getTag(), 1);
    EXPECT_EQ(gift.btn->getTag(), 2);
    EXPECT_GT(ask.messageProfile->getPositionY(), gift.messageProfile->getPositionY()) << "row 1 on top";
    // Neighbouring rows stand 158 apart, and y grows upwards.
    EXPECT_FLOAT_EQ(ask.messageProfile->getPositionY() - gift.messageProfile->getPositionY(), 158);
    // The picture's scale depends on the platform: 1.5 here, 0.85 in the Android test.
    EXPECT_FLOAT_EQ(ask.imageNode->getScale(), 1.5f);
}

// A fetch without a usable list is no proof that the messages are gone, so the rows go but the
// count stays at 1. The Android test shows the contrast: there an empty text is a real answer and
// brings the count to 0.
TEST_F(MessagesTab, AFetchThatBringsNothingClearsTheRowsAndKeepsTheCount) {
    struct Case {
        const char* name;
        json answer;
        bool friendsKnown;
    } cases[] = {
        {"no friend list", json::object(), false},
        {"no text", {{"callbacks", {{{"argument", "callBack"}, {"text", ""}}}}}, true},
        {"no JSON", {{"callbacks", {{{"argument", "callBack"}, {"text", "<html>"}}}}}, true},
        {"an empty list", {{"callbacks", {{{"argument", "callBack"}, {"text", R"({"data": []})"}}}}}, true},
        {"a failed call", {{"ok", false}}, true},
    };
    for (const auto& c : cases) {
        // A fresh start for each case keeps one case's missing friend list or broken answer from
        // reaching the next.
        startAfresh();
        openLoggedIn(json::array({request("11", "r1", "askforlife")}));
        fetch();
        // One good fetch has to come first. Without a row and a count of 1 there would be nothing
        // to clear and nothing to keep.
        ASSERT_EQ(panel()->messageNum, 1) << c.name;
        engine::native::setSimulatedAnswer("FacebookHelper.GetAllRequests", c.answer);
        // With no friend list the fetch must stop before it reaches the native layer, so the
        // answer set for this case plays no part. The record is cleared next so that the good
        // fetch's call is not mistaken for a new one.
        if (!c.friendsKnown) GlobalData.UserFriendsList.reset();
        engine::native::clearRecordedCalls();
        fetch();
        EXPECT_TRUE(panel()->requestList.empty()) << c.name;
        EXPECT_EQ(panel()->messageView->getChildrenCount(), 0u) << c.name;
        EXPECT_EQ(panel()->messageNum, 1) << c.name;
        EXPECT_TRUE(badgeShows(1)) << c.name;
        if (!c.friendsKnown) {
            EXPECT_TRUE(calls("FacebookHelper.GetAllRequests", "callBack").empty()) << c.name;
        }
    }
}

// Follows one ask through a double tap, a failed send and a successful one. Nothing is removed or
// noted at the tap itself, only once "success" has come back.
TEST_F(MessagesTab, AnAskIsAnsweredOnceAndOnlyASuccessRemovesIt) {
    openLoggedIn(json::array({request("11", "r1", "askforlife"), request("22", "r2", "askforlife")}));
    fetch();
    panel()->sendLifeClicked("r1");
    panel()->sendLifeClicked("r1");
    EXPECT_EQ(calls("FacebookHelper.SendLife", "friendsId"), std::vector<std::string>{"11"})
        << "a second tap while the first waits sends no second life";
    EXPECT_EQ(calls("FacebookHelper.SendLife", "message"), std::vector<std::string>{gLanguage["GetLives"]});

    // A failed send keeps the row and does not note the friend. It also has to end the waiting, or
    // the next tap on r1 would be swallowed like the second one above.
    answerSend("error");
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_FALSE(lifeSentTo("11"));

    panel()->sendLifeClicked("r1");
    answerSend("success");
    EXPECT_EQ(rowIds(), std::vector<std::string>{"r2"});
    // The list starts as the text "nothing" and ids are added after a comma, so one send to "11"
    // gives "nothing,11". The next line checks that the stored copy matches the one in memory.
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing,11"));
    EXPECT_EQ(engine::KeyValueStore::instance().getString("SendLifeStringListToday"), "nothing,11");
    EXPECT_EQ(calls("FacebookHelper.DeleteRequest", "id"), std::vector<std::string>{"r1"});
    EXPECT_EQ(panel()->messageNum, 1);
    EXPECT_EQ(panel()->requestList[0].btn->getTag(), 1);
    // The remaining row slides to its new place, so its position is measured only after the move
    // has had time to end.
    wait(0.5);
    EXPECT_FLOAT_EQ(panel()->requestList[0].messageProfile->getPositionY(), panel()->messageRowPlace(1, 2).y)
        << "the next row moved up into the answered one's place";
}

// r2 is second in the list when tapped, but the refetch puts it first with r7 second. A panel that
// remembered the row's place would remove r7. Going by the request's id removes r2 and leaves r7
// and r1.
TEST_F(MessagesTab, ASendAnsweredAfterARefetchRemovesItsOwnRequest) {
    openLoggedIn(json::array({request("11", "r1", "askforlife"), request("22", "r2", "askforlife")}));
    fetch();
    panel()->sendLifeClicked("r2");
    // The new list is set while the send for r2 is still waiting, and only the fetch after it sees
    // the change.
    engine::native::setSimulatedAnswer(
        "FacebookHelper.GetAllRequests",
        {{"callbacks",
          {{{"argument", "callBack"},
            {"text", json{{"data", json::array({request("22", "r2", "askforlife"), request("33", "r7", "askforlife"),
                                                request("11", "r1", "askforlife")})}}
                         .dump()}}}}});
    fetch();
    answerSend("success");
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"r7", "r1"}));
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing,22"));
}

TEST_F(MessagesTab, AGiftGivesOneLifeHoweverFastTheTapsCome) {
    openLoggedIn(json::array({request("22", "r2", "sendlife"), request("11", "r1", "askforlife")}));
    fetch();
    // With lives full the gift is refused, and its row must stay so that it can be taken later.
    UserData["Life"] = UserData.num("LifeTotal");
    panel()->receiveLifeClicked("r2");
    ASSERT_TRUE(host()->infoDlg);
    EXPECT_TRUE(host()->infoDlg->isVisible()) << "lives full: come later";
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"r2", "r1"}));

    // Two lives short leaves room for a second life. With only one missing, a limit at the full
    // number could hide a gift given twice.
    UserData["Life"] = UserData.num("LifeTotal") - 2;
    const double before = UserData.num("Life");
    // Three calls with no step between them, so the first must already block the others before any
    // frame has run.
    for (int i = 0; i < 3; ++i) panel()->receiveLifeClicked("r2");
    step(2);
    EXPECT_DOUBLE_EQ(UserData.num("Life"), before + 1);
    EXPECT_EQ(UserData.get("GetLifeStringListToday"), Value("nothing,22"));
    // Checks only that a value is stored under the key, not which value.
    EXPECT_TRUE(engine::KeyValueStore::instance().getString("Life")) << "the life is saved";
    EXPECT_EQ(calls("FacebookHelper.DeleteRequest", "id"), std::vector<std::string>{"r2"});
    EXPECT_EQ(rowIds(), std::vector<std::string>{"r1"});
    EXPECT_EQ(panel()->messageNum, 1);
    EXPECT_TRUE(badgeShows(1));

    // The same gift listed again by a later fetch is deleted unseen.
    engine::native::clearRecordedCalls();
    // The simulated list is fixed and still holds r2 after its deletion, so this fetch meets a
    // gift that has already been taken.
    fetch();
    EXPECT_EQ(rowIds(), std::vector<std::string>{"r1"});
    EXPECT_EQ(calls("FacebookHelper.DeleteRequest", "id"), std::vector<std::string>{"r2"});
}

TEST_F(MessagesTab, TheLastRowAnsweredShowsTheEmptyTextAndHidesTheBadge) {
    openLoggedIn(json::array({request("22", "r2", "sendlife")}));
    fetch();
    // The tab has to be open here, since the test also follows the empty text, first hidden and
    // then shown.
    panel()->messageBtnClicked();
    wait(0.5);
    EXPECT_FALSE(panel()->emptyPanel->isVisible());
    // Leaves room for the gift; a player with full lives would be refused and the row would stay.
    UserData["Life"] = 1;
    panel()->receiveLifeClicked("r2");
    // No step passes after the tap: the count, the badge and the empty text change within the
    // call.
    EXPECT_EQ(panel()->messageNum, 0);
    EXPECT_FALSE(panel()->messageNumBg->isVisible());
    EXPECT_TRUE(panel()->emptyPanel->isVisible());
    EXPECT_EQ(text(panel()->tip1), gLanguage["YouHave"]);
    EXPECT_EQ(text(panel()->tip2), gLanguage["NoMessages"]);
}

// Two answers are on their way when the logout comes: the send for r1 and a second fetch. Neither
// may bring rows back, note a friend or delete a request.
TEST_F(MessagesTab, ALogoutTakesTheRowsAndLateAnswersChangeNothing) {
    openLoggedIn(json::array({request("22", "r2", "sendlife"), request("11", "r1", "askforlife")}));
    fetch();
    panel()->sendLifeClicked("r1");
    // A fetch asked before the logout, answered after it.
    panel()->getAllRequests();
    FacebookHelper::doFacebookLogout();
    step(3);
    EXPECT_TRUE(panel()->requestList.empty());
    EXPECT_EQ(panel()->messageView->getChildrenCount(), 0u);
    EXPECT_EQ(panel()->messageNum, 0);
    EXPECT_FALSE(panel()->messageNumBg->isVisible());

    UserData["Life"] = 1;
    // r2 is no longer a row, so the tap finds nothing to take and Life stays at 1. The late
    // "success" for r1 follows, and the list of sends must still read "nothing".
    panel()->receiveLifeClicked("r2");
    answerSend("success");
    EXPECT_DOUBLE_EQ(UserData.num("Life"), 1);
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing"));
    // The record was last cleared in openLoggedIn(), so this covers the whole test, including the
    // time before the logout.
    EXPECT_TRUE(calls("FacebookHelper.DeleteRequest", "id").empty());
}

TEST_F(MessagesTab, OnAndroidTheRecordsFormReachesTheRowsAndTheCalls) {
    // Android records carry the time as a number, not as date text. The cast makes it whole, as
    // to_string() on a floating value would add decimals.
    const std::string now = std::to_string(static_cast<long long>(kT0));
    // Records are joined by "$" and their fields by "#": sender, name, request id, type, time. The
    // second repeats Ann's ask, so r1 and r3 remain.
    const std::string records = "11#Ann#r1#askforlife#" + now + "$11#Ann#r2#askforlife#" + now + "$22#Bob#r3#sendlife#" + now;
    // Unlike phone(), this set gives sendLife a callback, so "success" arrives by itself and the
    // test needs no answerSend().
    asPlatform(engine::Platform::Android,
               {{"AppActivity.getAllRequests", {{"callbacks", {{{"text", records}}}}}},
                {"AppActivity.isNetworkAvailable", {{"result", "true"}}},
                {"AppActivity.sendLife", {{"callbacks", {{{"argument", 2}, {"text", "success"}}}}}}});
    // This id must turn up as the second argument of the sendLife call checked below.
    Config["LifeGraphObjectID"] = "5555666677778888";
    socialSession::noteLogin();
    GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{{"11", {"Ann", "", {}}}, {"22", {"Bob", "", {}}}};
    enterMap("");
    wait(0.1);
    fetch();
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"r1", "r3"}));
    EXPECT_FLOAT_EQ(panel()->requestList[0].imageNode->getScale(), 0.85f);

    engine::native::clearRecordedCalls();
    panel()->sendLifeClicked("r1");
    step(3);
    // Each entry is the call's key followed by its text arguments; arguments that are not text are
    // skipped. Comparing the whole list checks the order as well: network test, send, and the
    // delete only after the success.
    std::vector<std::vector<std::string>> seen;
    for (const auto& c : engine::native::recordedCalls()) {
        std::vector<std::string> args{c.key()};
        for (const auto& a : c.args)
            if (auto t = a.asText()) args.push_back(*t);
        seen.push_back(args);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"AppActivity.isNetworkAvailable"},
                                                           {"AppActivity.sendLife", "11", "5555666677778888"},
                                                           {"AppActivity.deleteRequest", "r1"}}));
    EXPECT_EQ(rowIds(), std::vector<std::string>{"r3"});

    // An empty text is an answer with no records.
    engine::native::setSimulatedAnswer("AppActivity.getAllRequests", {{"callbacks", {{{"text", ""}}}}});
    fetch();
    EXPECT_TRUE(panel()->requestList.empty());
    EXPECT_EQ(panel()->messageNum, 0);
    EXPECT_FALSE(panel()->messageNumBg->isVisible());
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

// What the player sees: the messages tab with asks and gifts of several
// friends, and the ask-for-lives picker, on a 16:9 and a tall frame.
class SocialScreenshots : public MessagesTab, public ::testing::WithParamInterface<engine::Size> {
protected:
    // The scenes are started again at the parameter's frame size, so the settings made in
    // MessagesTab::SetUp() are made once more for the new world.
    void SetUp() override {
        MessagesTab::SetUp();
        startScenes(GetParam());
        prepareWorld();
        UserData["FirstEnter"] = false;
        saleInItsPause();
    }
    // Gives for example "720x1280", which keeps the pictures of the two frames from overwriting
    // each other.
    std::string suffix() const {
        return std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    }
};

TEST_P(SocialScreenshots, TheMessagesTabAndTheAskForLivesPicker) {
    // Ann has both an ask and a gift here. They differ in type, so neither is a repeat and the
    // count is 4.
    openLoggedIn(json::array({request("11", "r1", "askforlife"), request("22", "r2", "sendlife"),
                              request("33", "r3", "askforlife"), request("11", "r4", "sendlife")}));
    // Adds the ids "54" to "57". It must follow openLoggedIn(), which replaces the whole friend
    // list.
    for (int i = 4; i <= 7; ++i)
        (*GlobalData.UserFriendsList)["5" + std::to_string(i)] = {"Friend " + std::to_string(i), "", {}};
    fetch();
    panel()->messageBtnClicked();
    wait(0.6);
    settleLoads();
    savePicture("messages_tab_" + suffix());
    EXPECT_EQ(panel()->messageNum, 4);

    // A second click on the tab in front closes the panel before the picker opens.
    panel()->messageBtnClicked();
    wait(0.6);
    host()->showAskForLifeDlg();
    wait(0.8);
    host()->askForLifeDlg->toggleRow("22");
    step(2);
    savePicture("ask_for_lives_" + suffix());
    // Seven friends are known, three from openLoggedIn() and four added above. One toggle leaves
    // six, so the picker starts with everyone selected.
    EXPECT_EQ(host()->askForLifeDlg->selectedFriendsNumber, 6);
}

INSTANTIATE_TEST_SUITE_P(Frames, SocialScreenshots,
                         ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}),
                         [](const auto& info) {
                             // The test framework allows only letters, digits and underscores in
                             // these names, hence the "x" between the two numbers.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace testsupport
