// The side panel's friends tab and the friends on the map, for a logged-in
// iPhone player against a local score server: the rows an answer makes, what
// failed, empty and hostile answers do, the markers on the map, send-all,
// and a logout.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "Common/LifeRequests.h"
#include "Facebook/FBRankDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Facebook/FriendPicture.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/UserNode.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/EnvVar.h"
#include "support/LocalHttpServer.h"

using engine::Platform;
using namespace std::chrono_literals;
using testsupport::EnvVar;
using testsupport::LocalHttpServer;
using testsupport::ReceivedRequest;
using testsupport::ScriptedResponse;

namespace testsupport {
namespace {

ScriptedResponse answer(int status, std::string body) {
    ScriptedResponse r;
    r.status = status;
    // Every status other than 200 gets the same reason text, which fits the one failure used here,
    // 500.
    r.reason = status == 200 ? "OK" : "Internal Server Error";
    r.body = std::move(body);
    return r;
}

// A friend's picture as if another screen had fetched it: a disc of one
// colour on a lighter ground.
engine::TexturePtr avatar(uint8_t r, uint8_t g, uint8_t b) {
    const int side = 96;
    // Four bytes for each pixel, in the order red, green, blue, alpha: 96 * 96 * 4 = 36864.
    std::vector<uint8_t> px(static_cast<std::size_t>(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x - side / 2.f, dy = y - side / 2.f;
            // Two shapes make the figure: a disc of radius 22 centred 8 above the middle for the
            // head, and a disc of radius 40 centred 48 below it for the shoulders, drawn only from
            // 20 below the middle.
            const bool face = dx * dx + (dy + 8) * (dy + 8) < 22 * 22 || (dy > 20 && dx * dx + (dy - 48) * (dy - 48) < 40 * 40);
            uint8_t* p = &px[static_cast<std::size_t>((y * side + x) * 4)];
            // The ground is a pale tint of the same colour. 200 + 255 / 5 = 251 at most, so the
            // sum still fits a byte.
            p[0] = face ? r : static_cast<uint8_t>(200 + r / 5);
            p[1] = face ? g : static_cast<uint8_t>(200 + g / 5);
            p[2] = face ? b : static_cast<uint8_t>(200 + b / 5);
            p[3] = 255;
        }
    return engine::Texture::fromPixels(side, side, std::move(px));
}

// The fixture for a logged-in player whose ranking comes from a local server. A test sets the next
// answer with respond, lets the map or the panel ask for it, waits in settle, and then reads the
// rows, the markers, the server's requests or the recorded native calls.
class FriendsTab : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The server answers every request with a copy of next, so one respond holds until the
        // following one. The lock is needed because the test's thread may change next while a
        // request is being answered.
        server.setFallback([this](const ReceivedRequest&) {
            std::lock_guard lock(mutex);
            return next;
        });
        arrange();
    }
    void TearDown() override {
        // Markers are kept by UserNode beyond a single map, so they are removed here, before the
        // base fixture takes down the world they stand in.
        UserNode::removeAll();
        MapTest::TearDown();
    }
    // A logged-in iPhone player with four friends, past level 30, and the
    // ranking holder the loading makes.
    void arrange() {
        // Tests call this again after starting afresh, so it sets everything the friends tab
        // needs: the ranking holder, the native answers for login, network and sending lives, the
        // player's progress and id, and the friend list.
        gFBRankDlg = FBRankDlg::create();
        asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
                                      {"AppController.JudgeNetworkStatus", {{"result", 1}}},
                                      {"FacebookHelper.SendLife", {{"callbacks", {{{"argument", "callBack"}, {"text", "success"}}}}}}});
        UserData["FirstEnter"] = false;
        // With thirty levels passed the player stands at 31, the level that the answers below give
        // for me.
        passLevels(30);
        GlobalData["FacebookID"] = "me";
        GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{
            {"a", {"Alice", "", {}}}, {"b", {"Bruno", "", {}}}, {"c", {"Chloé", "", {}}}, {"d", {"Dmitri", "", {}}}};
    }
    void respond(ScriptedResponse r) {
        std::lock_guard lock(mutex);
        next = std::move(r);
    }
    void settle() { settleRequests(2); }
    std::shared_ptr<SideDlg> panel() { return host()->sideDlg; }
    // The map entered and the friends' levels asked for by its refresh.
    void openMap(const std::string& body) {
        // The answer has to be in place before the map is entered, because the map sends its
        // request by itself during the wait below.
        respond(answer(200, body));
        enterMap("");
        wait(1.2);
        settle();
    }
    static std::string text(const std::shared_ptr<engine::Node>& n) {
        // The cast gives null for a missing node as well as for one that is no text, so a missing
        // label reads as an empty string and fails a comparison instead of crashing the test.
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
        return t ? t->getString() : "";
    }
    // Puts each row into one string of rank, name and level, so order and content are checked in a
    // single comparison.
    std::vector<std::string> rowTexts() {
        std::vector<std::string> out;
        for (const auto& r : panel()->socialList)
            out.push_back(text(r.rankLabel) + " " + text(r.nameLabel) + " " + text(r.levelLabel));
        return out;
    }
    static std::vector<engine::NativeCall> callsTo(const std::string& key) {
        std::vector<engine::NativeCall> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == key) out.push_back(c);
        return out;
    }
    std::vector<std::string> queries() {
        std::vector<std::string> out;
        // Lists every request the server has had since the test began, so an extra or repeated
        // request shows up too.
        for (const auto& r : server.requests()) out.push_back(r.path + "?" + r.query);
        return out;
    }

    // The server must be declared before friendsPort: members are initialised in the order they
    // are declared, and friendsPort reads the server's port.
    LocalHttpServer server;
    std::mutex mutex;
    ScriptedResponse next = answer(200, "");
    EnvVar scoreHost{"ORBALON_SCORE_SERVER_HOST", std::string("127.0.0.1")};
    EnvVar friendsPort{"ORBALON_SCORE_SERVER_FRIENDS_PORT", std::to_string(server.port())};
};

}  // namespace

TEST_F(FriendsTab, TheMapsRefreshRanksThePlayerAndTheFriendsByLevel) {
    // c is answered twice (the first counts), zz is nobody's friend, b's
    // level is no number.
    openMap("a,12-me,31-c,45-zz,99-b,lots-c,7-d,3\n");
    // The friends' ids come in the order of the map's keys, with the player's own id last.
    EXPECT_EQ(queries(), std::vector<std::string>{"/orbalon/get_friends_level_rank.php?ids=a-b-c-d-me"});
    const std::string lv = gLanguage["LevelShort"];
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"1 Chloé " + lv + "45", "2 Me " + lv + "31", "3 Alice " + lv + "12",
                                                    "4 Dmitri " + lv + "3"}));
    auto p = panel();
    EXPECT_EQ(p->rankNum, 4);
    // The ids keep the order of the ranking but leave the player out, so there are three of them
    // for four rows.
    EXPECT_EQ(p->socialFriendsIds, (std::vector<std::string>{"c", "a", "d"}));
    ASSERT_EQ(p->socialList.size(), 4u);
    auto medal = [&](std::size_t i) { return std::dynamic_pointer_cast<engine::ui::ImageView>(p->socialList[i].medal); };
    EXPECT_TRUE(medal(0)->isVisible());
    EXPECT_EQ(medal(0)->getTextureName(), "cebian_jin.png") << "the first place keeps the layout's medal";
    EXPECT_EQ(medal(1)->getTextureName(), "cebian_yin.png");
    EXPECT_EQ(medal(2)->getTextureName(), "cebian_tong.png");
    EXPECT_FALSE(medal(3)->isVisible());
    // The first row is Chloé, a friend, yet the row's own button for sending a life is hidden;
    // lives are sent with the send-all button.
    EXPECT_FALSE(p->socialList[0].sendLifeBtn->isVisible());
    EXPECT_EQ(p->socialView->getChildrenCount(), 4u);

    p->socialBtnClicked();
    wait(0.5);
    EXPECT_TRUE(p->socialPanel->isVisible());
    EXPECT_FALSE(p->emptyPanel->isVisible());
    EXPECT_TRUE(p->sendAllBtn->isVisible());
}

TEST_F(FriendsTab, FailedAndEmptyAnswersKeepTheRowsAndAnAnswerWithoutRecordsEmptiesTheTab) {
    openMap("a,12-me,31");
    auto p = panel();
    ASSERT_EQ(p->rankNum, 2);
    p->socialBtnClicked();
    wait(0.5);
    // The first answer holds two good records but has status 500, so it shows that a failed status
    // outweighs the body. The other two arrive with status 200 and carry nothing that can be read
    // as a ranking.
    for (auto keeps : {answer(500, "x,1-y,2"), answer(200, ""), answer(200, "<html>Service Unavailable</html>")}) {
        respond(keeps);
        p->getFriendsLevelRank();
        settle();
        EXPECT_EQ(p->rankNum, 2) << keeps.status << " " << keeps.body;
        EXPECT_EQ(p->socialView->getChildrenCount(), 2u) << keeps.status << " " << keeps.body;
    }
    // Records of nobody the player knows, then none at all: the tab is
    // empty, and send-all has nobody to send to.
    for (const char* none : {"zz,40-yy,2", "-"}) {
        // The two rows are built again for each case, so that the drop to 0 is seen each time, and
        // p is read again for the map just entered.
        openMap("a,12-me,31");
        p = panel();
        p->socialBtnClicked();
        wait(0.5);
        respond(answer(200, none));
        p->getFriendsLevelRank();
        settle();
        EXPECT_EQ(p->rankNum, 0) << none;
        EXPECT_TRUE(p->socialList.empty()) << none;
        EXPECT_TRUE(p->socialFriendsIds.empty()) << none;
        EXPECT_EQ(p->socialView->getChildrenCount(), 0u) << none;
        EXPECT_FALSE(p->sendAllBtn->isVisible()) << none;
        EXPECT_TRUE(p->emptyPanel->isVisible()) << none;
        EXPECT_EQ(text(p->tip2), gLanguage["NoRank"]) << none;
    }
}

TEST_F(FriendsTab, TheRequestNeedsTheFriendListAndSendsNoMissingId) {
    // No list at all is not the same as an empty one. Without a list nothing is asked, while the
    // empty list near the end of this test still asks for the player alone.
    GlobalData.UserFriendsList.reset();
    openMap("a,12");
    EXPECT_TRUE(server.requests().empty());

    GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{{"a", {"Alice", "", {}}}};
    // With the stored id cleared and the native side answering NoId, there is no id for the
    // player, and the query must name the friend only.
    GlobalData["FacebookID"] = Value();
    asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
                                  {"FacebookHelper.GetFacebookID", {{"result", "NoId"}}}});
    panel()->getFriendsLevelRank();
    settle();
    // The whole list of requests is compared, so this also confirms that entering the map without
    // a friend list sent nothing.
    EXPECT_EQ(queries(), std::vector<std::string>{"/orbalon/get_friends_level_rank.php?ids=a"});

    GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{};
    GlobalData["FacebookID"] = "me";
    panel()->getFriendsLevelRank();
    settle();
    EXPECT_EQ(queries().back(), "/orbalon/get_friends_level_rank.php?ids=me") << "no friends: the player alone";
}

TEST_F(FriendsTab, EveryRankedFriendStandsOnTheMapOnceAtTheLevelAnswered) {
    // c's picture was fetched by another screen first: c stands all the same.
    engine::TextureCache::instance().addTexture(FriendPicture::cacheKey("c"), avatar(200, 60, 60));
    // Five records but only two markers: a at 12 and c at 25. The others are level 0, a level
    // beyond the buttons, and the player.
    openMap("a,12-me,31-c,25-d,0-b,900");
    auto m = map();
    // A marker stands 80 above the centre of its level's button. The lookup with at throws for a
    // level that has no button, so a wrong number in the test cannot pass unseen.
    auto at = [&](int level) { return m->lvBtnList.at(level)->getPosition() + engine::Vec2{0, 80}; };
    auto markers = [&] {
        int n = 0;
        // Each comparison adds 1 or 0, so a second marker for the same friend would raise the
        // count.
        for (const auto& child : m->getChildren()) n += child->getName() == "FriendMarker";
        return n;
    };
    ASSERT_TRUE(UserNode::markerOf("a"));
    ASSERT_TRUE(UserNode::markerOf("c"));
    EXPECT_EQ(UserNode::markerOf("a")->getPosition(), at(12));
    EXPECT_EQ(UserNode::markerOf("c")->getPosition(), at(25));
    EXPECT_EQ(UserNode::markerOf("c")->getLocalZOrder(), 12);
    EXPECT_EQ(UserNode::markerOf("c")->getParent(), m.get());
    EXPECT_FALSE(UserNode::markerOf("d")) << "level 0";
    EXPECT_FALSE(UserNode::markerOf("b")) << "a level without a button";
    EXPECT_FALSE(UserNode::markerOf("me")) << "the player has the flag";
    EXPECT_EQ(markers(), 2);

    // The map again, and a later ranking: the same markers, moved.
    auto aBefore = UserNode::markerOf("a");
    openMap("a,20-me,31-c,25");
    EXPECT_EQ(UserNode::markerOf("a"), aBefore);
    EXPECT_EQ(aBefore->getPosition(), at(20));
    EXPECT_EQ(markers(), 2);
}

TEST_F(FriendsTab, ALogoutTakesTheRowsAndTheMarkersAndLateAnswersAreDropped) {
    openMap("a,12-me,31-c,25");
    ASSERT_EQ(panel()->rankNum, 3);
    onSocialLogout();
    // One frame is enough for the logout to reach the panel and the map.
    step();
    EXPECT_EQ(panel()->rankNum, 0);
    EXPECT_EQ(panel()->socialView->getChildrenCount(), 0u);
    EXPECT_FALSE(UserNode::markerOf("a"));
    for (const auto& child : map()->getChildren()) EXPECT_NE(child->getName(), "FriendMarker");

    // An answer asked for before a logout comes after it: nothing is built.
    ScriptedResponse slow = answer(200, "a,12-me,31");
    // The delay keeps the answer back until the logout below has run. Without it the rows might be
    // built first, and the test would only repeat the one above.
    slow.delay = 200ms;
    respond(slow);
    panel()->getFriendsLevelRank();
    // A frame is run so that the request is on its way before the logout.
    step();
    onSocialLogout();
    settle();
    // The first logout had already brought this to 0, so anything else could only come from the
    // late answer.
    EXPECT_EQ(panel()->rankNum, 0);
    EXPECT_FALSE(UserNode::markerOf("a"));
}

TEST_F(FriendsTab, SendAllSendsToTheFriendsNotYetSentALifeAndListsEachOnce) {
    struct Case {
        const char* what;
        std::string ranking;
        std::string listedBefore;
        std::string nativeAnswer;
        std::string sent;          // friendsId of the native call
        std::string listedAfter;
    } cases[] = {
        {"the player alone", "me,31", "nothing", "success", "", "nothing"},
        {"one already sent a life", "a,12-me,31-c,25", "nothing,c", "success", ",a", "nothing,c,a"},
        {"two new ones", "a,12-me,31-c,25", "nothing", "success", ",c,a", "nothing,c,a"},
        {"the network layer fails", "a,12-me,31", "nothing", "error", ",a", "nothing"},
    };
    for (const auto& c : cases) {
        startAfresh();
        arrange();
        // Set again after arrange, which always answers with success, so that this case's own
        // native answer is the one used.
        asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
                                      {"AppController.JudgeNetworkStatus", {{"result", 1}}},
                                      {"FacebookHelper.SendLife", {{"callbacks", {{{"argument", "callBack"}, {"text", c.nativeAnswer}}}}}}});
        UserData["SendLifeStringListToday"] = c.listedBefore;
        openMap(c.ranking);
        panel()->sendAllFriendsLifeBtnClicked();
        step(3);
        auto calls = callsTo("FacebookHelper.SendLife");
        // The call is made even for the player alone, with an empty list of friends, so one call
        // is expected in every case.
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].table->at("friendsId").asText(), c.sent) << c.what;
        EXPECT_EQ(calls[0].table->at("message").asText(), gLanguage["GetLives"]) << c.what;
        EXPECT_EQ(UserData.get("SendLifeStringListToday").text(""), c.listedAfter) << c.what;
        // A second tap after the answer sends the rest, which is nobody new.
        panel()->sendAllFriendsLifeBtnClicked();
        step(3);
        EXPECT_EQ(UserData.get("SendLifeStringListToday").text(""), c.listedAfter) << c.what << ": no repeats";
    }
}

TEST_F(FriendsTab, SendAllSendsNothingBeforeARankingOrWithoutTheNetwork) {
    // An empty answer builds no ranking, and then send-all makes no native call at all. That
    // differs from a ranking of the player alone, where the call goes out with no ids.
    openMap("");
    panel()->sendAllFriendsLifeBtnClicked();
    step(2);
    EXPECT_TRUE(callsTo("FacebookHelper.SendLife").empty());

    openMap("a,12-me,31");
    // The network goes down only after the ranking has been fetched, so the rows are there and the
    // tap still must not reach SendLife.
    asPlatform(Platform::iPhone, {{"AppController.JudgeNetworkStatus", {{"result", 0}}}});
    panel()->sendAllFriendsLifeBtnClicked();
    step(2);
    EXPECT_TRUE(callsTo("FacebookHelper.SendLife").empty());
}

// --- what the player sees ----------------------------------------------------------

class FriendsScreenshots : public FriendsTab, public ::testing::WithParamInterface<engine::Size> {
protected:
    // The order matters: the scenes are started again at the frame size under test, arrange then
    // sets up the player anew, and the friend list is replaced last because arrange writes its own
    // four friends.
    void SetUp() override {
        FriendsTab::SetUp();
        startScenes(GetParam());
        prepareWorld();
        arrange();
        GlobalData.UserFriendsList = std::map<std::string, FriendInfo>{
            {"100000000000001", {"Alice Martin", "", {}}}, {"100000000000002", {"Bruno Costa", "", {}}},
            {"100000000000003", {"Chloé Dubois", "", {}}}, {"100000000000004", {"Dmitri Weber", "", {}}},
            {"100000000000005", {"Elena García", "", {}}}};
        // Pictures are put in the cache for the player and four of the five friends. Elena has
        // none, so the saved pictures also show a friend without one.
        auto& cache = engine::TextureCache::instance();
        cache.addTexture(FriendPicture::cacheKey("100000000000001"), avatar(230, 80, 90));
        cache.addTexture(FriendPicture::cacheKey("100000000000002"), avatar(60, 130, 220));
        cache.addTexture(FriendPicture::cacheKey("100000000000003"), avatar(240, 180, 40));
        cache.addTexture(FriendPicture::cacheKey("100000000000004"), avatar(70, 170, 90));
        cache.addTexture(FriendPicture::cacheKey("me"), avatar(170, 90, 200));
    }
    std::string suffix() const {
        // The sizes are cast to int first, because to_string on a float would write 720.000000
        // into the file name.
        return std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    }
};

TEST_P(FriendsScreenshots, TheFriendsTabAndTheFriendsOnTheMap) {
    // Four friends stand between levels 26 and 33, close to the player at 31, and the fifth is far
    // down at 12. With the player that makes the six rows checked below.
    openMap("100000000000001,29-me,31-100000000000002,33-100000000000003,27-100000000000004,26-100000000000005,12");
    ASSERT_EQ(panel()->rankNum, 6);
    // The map's pictures load in the background, so they are waited for before the screen is
    // saved.
    settleLoads();
    savePicture("map_friends_" + suffix());
    panel()->socialBtnClicked();
    wait(0.5);
    savePicture("side_friends_" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Frames, FriendsScreenshots, ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is written as whole numbers, for example f720x1280.
                             return "f" + std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace testsupport
