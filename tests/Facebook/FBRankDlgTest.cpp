// The friends' ranking per level: when it is asked for, what the score
// server's answers do to the kept lists, and the queries on them. A logged-in
// iPhone player against a local score server.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "Common/LevelManager.h"
#include "Facebook/FBRankDlg.h"
#include "Facebook/FacebookHelper.h"
#include "ServicesFixture.h"
#include "support/EnvVar.h"
#include "support/LocalHttpServer.h"

using engine::Platform;
using nlohmann::json;
using namespace std::chrono_literals;
using testsupport::EnvVar;
using testsupport::LocalHttpServer;
using testsupport::ReceivedRequest;
using testsupport::ScriptedResponse;

namespace {

// Any status but 200 carries the reason "Internal Server Error", so the 500 used below reads as a
// real server failure while its body can still be well formed.
ScriptedResponse answer(int status, std::string body, std::chrono::milliseconds delay = 0ms) {
    ScriptedResponse r;
    r.status = status;
    r.reason = status == 200 ? "OK" : "Internal Server Error";
    r.body = std::move(body);
    r.delay = delay;
    return r;
}

// The player is "c" with 400 points on level 12, the friends are "a" and "b", and the server's
// standing answer gives them 300 and 500. Each test changes one of these and then looks at two
// things: the requests the server received and the lists kept in rank->rank.
class Ranking : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::files::addSearchPath(std::string(ORBALON_RES_DIR) + "/");
        // The handler reads `next` afresh for each request, so respond() can change the answer in
        // the middle of a test. The lock keeps that change from meeting a request that is just
        // copying the answer.
        server.setFallback([this](const ReceivedRequest&) {
            std::lock_guard lock(mutex);
            return next;
        });
        gLevelList.resize(30);
        gLevelList[12].highScore = 400;
        gCurrentLevel = 12;
        logIn(true);
        GlobalData["FacebookID"] = "c";
        setFriends({"a", "b"});
        // Created last, so the login, the player's id and the friend list are already in place
        // when the dialog starts.
        rank = FBRankDlg::create();
    }
    void TearDown() override {
        rank.reset();
        ServicesTest::TearDown();
    }

public:
    // Takes effect for requests the server handles from now on, so it has to come before the
    // getRank() it is meant for.
    void respond(ScriptedResponse r) {
        std::lock_guard lock(mutex);
        next = std::move(r);
    }
    // The iPhone's answers: logged in or not, the network up or down.
    void logIn(bool in, int network = 1) {
        asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", in ? 1 : 0}}},
                                      {"AppController.JudgeNetworkStatus", {{"result", network}}}});
    }
    // emplace() starts a new list, so the ids given are the whole list and not additions. With no
    // ids the list exists but is empty, which is a different state from noFriendList(), where
    // there is none.
    void setFriends(const std::vector<std::string>& ids) {
        GlobalData.UserFriendsList.emplace();
        for (const auto& id : ids) (*GlobalData.UserFriendsList)[id] = FriendInfo{"Friend " + id, "", {}};
    }
    void noFriendList() { GlobalData.UserFriendsList.reset(); }

protected:
    void settle() { settleRequests(2); }
    // Everything the server has received since the fixture was built, oldest first. The log is not
    // cleared between steps, so a test must count or skip the earlier requests.
    std::vector<std::string> queries() {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.path + "?" + r.query);
        return out;
    }
    // A level without a kept list reads as an empty one here. Tests that need to tell the two
    // apart ask rank->rank.contains() instead.
    std::vector<FBRankDlg::Entry> listOf(int level) { return rank->rank.contains(level) ? rank->rank[level] : std::vector<FBRankDlg::Entry>{}; }

    LocalHttpServer server;
    std::mutex mutex;
    ScriptedResponse next = answer(200, "a,300-b,500");
    EnvVar scoreHost{"ORBALON_SCORE_SERVER_HOST", std::string("127.0.0.1")};
    // Must stay below `server`: members are initialised in the order they are declared, and the
    // port is known only once the server exists.
    EnvVar scorePort{"ORBALON_SCORE_SERVER_PORT", std::to_string(server.port())};
    std::shared_ptr<FBRankDlg> rank;
};

}  // namespace

TEST_F(Ranking, ItIsAskedForOnlyOnlineLoggedInWithAFriendListAndAPlayedLevel) {
    struct Case {
        const char* what;
        std::function<void(Ranking&)> arrange;
        std::optional<std::string> sent;  // the request, or none
    } cases[] = {
        {"all set", [](Ranking&) {}, "/orbalon/get_rank.php?level=12&ids=a-b"},
        {"network down", [](Ranking& t) { t.logIn(true, 0); }, std::nullopt},
        {"level never played", [](Ranking&) { gLevelList[12].highScore = -1; }, std::nullopt},
        {"not logged in", [](Ranking& t) { t.logIn(false); }, std::nullopt},
        {"no friend list yet", [](Ranking& t) { t.noFriendList(); }, std::nullopt},
        {"the level asked, not the one played",
         [](Ranking&) {
             gCurrentLevel = 13;  // never played; level 12 is asked for
         },
         "/orbalon/get_rank.php?level=12&ids=a-b"},
    };
    for (const auto& c : cases) {
        // gtest has already run SetUp() once, so each case first takes that state down and builds
        // it again. The server is a member and outlives this, and so does its request log.
        TearDown();
        SetUp();
        c.arrange(*this);
        const auto before = queries().size();
        rank->getRank(12);
        settle();
        auto sent = queries();
        // Drops what earlier cases sent. The first case sends one request, so the second starts
        // with `before` at 1 and must find nothing after it.
        sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
        if (c.sent) EXPECT_EQ(sent, std::vector<std::string>{*c.sent}) << c.what;
        else EXPECT_TRUE(sent.empty()) << c.what;
    }
}

TEST_F(Ranking, TheAnswerIsMergedWithThePlayersHighScoreAndSortedBestFirst) {
    rank->getRank(12);
    settle();
    using E = FBRankDlg::Entry;
    // The answer "a,300-b,500" does not hold the player, so c is added with the local 400 and
    // lands between 500 and 300.
    EXPECT_EQ(listOf(12), (std::vector<E>{{"b", 500}, {"c", 400}, {"a", 300}}));

    // Answered once, the level is served from memory: a better score of
    // the player only moves the player up.
    gLevelList[12].highScore = 900;
    rank->getRank(12);
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(listOf(12), (std::vector<E>{{"c", 900}, {"b", 500}, {"a", 300}}));
}

TEST_F(Ranking, AnAnswerHoldingThePlayerTakesTheLocalHighScoreOnce) {
    respond(answer(200, "a,300-c,100-b,500"));
    gLevelList[12].highScore = 450;
    rank->getRank(12);
    settle();
    // The server's 100 for c gives way to the local 450 in the same entry; a second entry for c
    // would make the list four long.
    EXPECT_EQ(listOf(12), (std::vector<FBRankDlg::Entry>{{"b", 500}, {"c", 450}, {"a", 300}}));
}

TEST_F(Ranking, AFailedOrEmptyAnswerIsNotKeptSoTheNextAskTriesAgain) {
    // Three ways to fail: a bad status with a readable body, a good status with no body, and a
    // good status whose text holds no scores. The first shows that the status counts even when the
    // body could be read.
    for (auto bad : {answer(500, "a,1-b,2"), answer(200, ""), answer(200, "<html>busy</html>")}) {
        respond(bad);
        rank->getRank(12);
        settle();
        EXPECT_FALSE(rank->rank.contains(12)) << bad.status << " " << bad.body;
    }
    respond(answer(200, "a,300-b,500"));
    rank->getRank(12);
    settle();
    rank->getRank(12);
    settle();
    // Three failed asks and the good one make four requests. The fifth ask is answered from the
    // kept list.
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(listOf(12).size(), 3u);
}

TEST_F(Ranking, AnEmptyFriendListStillAsksAndThePlayerStandsAlone) {
    setFriends({});
    // A lone separator is an answer with no scores in it. Unlike the empty body in the test above,
    // it is kept, and the list then holds just the player.
    respond(answer(200, "-"));
    rank->getRank(12);
    settle();
    EXPECT_EQ(queries(), std::vector<std::string>{"/orbalon/get_rank.php?level=12&ids="});
    EXPECT_EQ(listOf(12), (std::vector<FBRankDlg::Entry>{{"c", 400}}));
}

TEST_F(Ranking, AsksWhileARequestIsOutAreAnsweredByItUnlessTheFriendsChanged) {
    // The delay holds the first request open, so the next two asks surely come while it is still
    // out.
    respond(answer(200, "a,300-b,500", 100ms));
    rank->getRank(12);
    rank->getRank(12);
    rank->getRank(12);
    settle();
    EXPECT_EQ(server.requests().size(), 1u);

    // A friend's record arrives while level 13 is asked for: the answer
    // for the old list is dropped and the new list asked for once.
    gLevelList[13].highScore = 10;
    respond(answer(200, "a,300-b,500", 100ms));
    rank->getRank(13);
    setFriends({"a", "b", "d"});
    rank->getRank(13);
    settle();
    auto sent = queries();
    // One request for level 12, then two for level 13: the one with the old friends and the one
    // that replaces it.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "/orbalon/get_rank.php?level=13&ids=a-b");
    EXPECT_EQ(sent[2], "/orbalon/get_rank.php?level=13&ids=a-b-d");
    // The server still names only a and b, so with the player the list has three entries although
    // d was asked for too.
    EXPECT_EQ(listOf(13).size(), 3u);
}

TEST_F(Ranking, AnAnswerAfterTheLogoutIsDropped) {
    respond(answer(200, "a,300-b,500", 150ms));
    rank->getRank(12);
    step();
    onSocialLogout();
    settle();
    // Shows that the request did go out, so the missing list below means a dropped answer and not
    // an ask that never happened.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(rank->rank.contains(12));
}

TEST_F(Ranking, AnotherAccountsLoginStartsTheListsAfresh) {
    rank->getRank(12);
    settle();
    ASSERT_TRUE(rank->rank.contains(12));
    // No logout happens here; the changed id alone must make the kept list for level 12 invalid,
    // or the next ask would be served from memory.
    GlobalData["FacebookID"] = "other";
    respond(answer(200, "x,10"));
    setFriends({"x"});
    rank->getRank(12);
    settle();
    EXPECT_EQ(server.requests().size(), 2u);
    // The high score belongs to the level table, which this test leaves alone, so the new id
    // stands there with the same 400.
    EXPECT_EQ(listOf(12), (std::vector<FBRankDlg::Entry>{{"other", 400}, {"x", 10}}));
}

TEST_F(Ranking, TheStripShowsTheStateOfTheLogin) {
    // The order of the flags is connected, not connected, not loaded, no friend. In each state
    // checked with it exactly one is visible.
    auto shown = [&] {
        return std::vector<bool>{rank->connectedNode->isVisible(), rank->notConnectedNode->isVisible(),
                                 rank->notLoadedNode->isVisible(), rank->noFriendNode->isVisible()};
    };
    logIn(false);
    rank->UpdateFacebookConnection();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    logIn(true);
    rank->UpdateFacebookConnection();
    // Logged in on a played level, but nothing has been asked for yet, so there is no list to
    // show.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    gCurrentLevel = 20;  // never played
    rank->UpdateFacebookConnection();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));

    gCurrentLevel = 12;
    rank->UpdateFacebookConnection();
    rank->getRank(12);
    settle();
    // UpdateFacebookConnection() is not called again after the ask: the arriving answer itself
    // must switch the strip over and fill the rows, one each for a, b and the player.
    EXPECT_TRUE(rank->connectedNode->isVisible());
    EXPECT_FALSE(rank->notLoadedNode->isVisible());
    EXPECT_EQ(rank->rows.size(), 3u);
}
