// The social login on the map, on the iPhone persona: the player's picture
// on the flag, what a logout takes away, and the connected panel as a
// player sees it.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Facebook/FacebookCallback.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Common/SocialSession.h"
#include "Facebook/FriendPicture.h"
#include "Lib/UILoader.h"
#include "Widgets/ConnectFacebookDlg.h"
#include "LocalHttpServer.h"
#include "MapFixture.h"
#include "engine/net/HttpClient.h"

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;

namespace {

// The friends made in loggedInPhone end in 1 to 4, so the 9 here keeps the player's id apart from
// theirs.
constexpr const char* kPlayer = "100000000000009";

// A file that can't be opened gives an empty string and no error, so a wrong path shows up only
// later, as a picture with no bytes.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SocialMap : public testsupport::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ScriptedResponse png;
        png.headers = {{"Content-Type", "image/png"}};
        png.body = fileBytes(std::string(ORBALON_RES_DIR) + "/Icon/orbalon.png");
        server.on("GET", "/me.png", png);
    }
    void TearDown() override {
        // Requests still under way are dropped while the server is up: it is a member, so it goes
        // only after TearDown, with the fixture itself.
        engine::HttpClient::instance().cancelAll();
        MapTest::TearDown();
    }

    // A logged-in iPhone whose friends and pictures answer a few frames
    // after each request.
    void loggedInPhone() {
        // Wraps a text as a simulated answer that comes through the call's "callBack" argument
        // three frames later, so the game has to live through the time between request and answer.
        auto later = [](const std::string& text) {
            return json{{"callbacks", json::array({{{"argument", "callBack"}, {"afterFrames", 3}, {"text", text}}})}};
        };
        // The list is written as a property list in text, not as JSON: round brackets around
        // entries of "key = value;". For i = 0 the entry has id 100000000000001 and name Ann. The
        // last entry has a comma after it as well.
        std::string list = "(";
        json choices = json::object();
        const char* names[] = {"Ann", "Bob", "Chloé", "Dmitri"};
        for (int i = 0; i < 4; ++i) {
            const std::string id = "10000000000000" + std::to_string(i + 1);
            list += "\n    {\n    id = " + id + ";\n    name = \"" + names[i] + "\";\n},";
            // Keyed by the friend's id, because GetUserInfo picks its answer by the userId it is
            // called with. An id outside these four has no answer here.
            choices[id] = later("{ id = " + id + "; name = \"" + names[i] + "\"; picture = { data = { url = \"" +
                                server.url("/" + id + ".png") + "\"; }; }; }");
        }
        list += "\n)";
        asPlatform(engine::Platform::iPhone,
                   {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
                    {"FacebookHelper.GetFacebookID", {{"result", kPlayer}}},
                    {"FacebookHelper.FacebookLogout", json::object()},
                    {"FacebookHelper.GetFriendList", later(list)},
                    {"FacebookHelper.GetUserInfo", {{"byArgument", "userId"}, {"choices", choices}}},
                    {"FacebookHelper.GetUserImageUrl", later("{ data = { url = \"" + server.url("/me.png") + "\"; }; }")}});
        registerFacebookEntryPoints();
    }
    // Frames with real time beside them, for the local server's answers.
    void settleNet(double seconds) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // Runs at least seconds * 60 frames, then goes on for as long as a request is pending:
        // settleNet(2) is 120 frames or more. The count alone would not do, since the server
        // answers in real time and frames can run much faster than that.
        for (int f = 0; f < static_cast<int>(seconds * 60) || engine::HttpClient::instance().pending() > 0; ++f) {
            // Ten real seconds end the loop even with requests still pending. Nothing is reported
            // here; the checks after the call have to notice what did not arrive.
            if (std::chrono::steady_clock::now() > deadline) break;
            step();
            std::this_thread::sleep_for(200us);
        }
    }
    // The casts keep the decimals out of the file name: a float width of 720 would otherwise be
    // written as 720.000000.
    std::string suffix(engine::Size frame) const {
        return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
    }

    // GoogleTest builds a new fixture object for each test, so the requests counted in a test are
    // its own. Rounds of a loop inside one test share this server and its log.
    LocalHttpServer server;
};

}  // namespace

TEST_F(SocialMap, ALoggedInPlayersPictureStandsOnTheFlagUntilALogout) {
    loggedInPhone();
    FacebookHelper::takeExistingLogin();  // as the loading does
    passLevels(3);
    enterMap("MainScene");
    settleNet(2);  // the map's social refresh after 1 s, then the download
    ASSERT_TRUE(GlobalData.UserFlagImageNode);
    EXPECT_TRUE(FriendPicture::hasPicture(GlobalData.UserFlagImageNode));
    int mine = 0;
    // The comparison adds 1 for a request of the player's own picture and 0 for others, such as
    // the friends' pictures.
    for (const auto& r : server.requests()) mine += r.path == "/me.png";
    EXPECT_EQ(mine, 1) << "one download, however often the map asks";

    // The platform's answer changes before the callback is sent, so code that asks about the login
    // while handling the logout is already told 0.
    engine::native::setSimulatedAnswer("FacebookHelper.isFacebookLogin", {{"result", 0}});
    engine::native::sendSimulatedCallback("facebookLogoutSuccess", "");
    step();
    // The flag's picture node itself stays on the map; what the logout takes away is its children.
    EXPECT_TRUE(GlobalData.UserFlagImageNode->getChildren().empty());
    EXPECT_FALSE(GlobalData.UserFriendsList);
    auto panels = host()->facebookConnectDlg;
    ASSERT_TRUE(panels);
    EXPECT_TRUE(panels->disconnectedOpen());
}

TEST_F(SocialMap, TheConnectedPanelOnTheMap) {
    // A 9:16 screen and a taller one of 9:19.5. Login, levels and sale are set up again in each
    // round, after startAfresh.
    for (engine::Size frame : {engine::Size{720, 1280}, engine::Size{1080, 2340}}) {
        startAfresh();
        startScenes(frame);
        prepareWorld();
        loggedInPhone();
        FacebookHelper::takeExistingLogin();
        passLevels(12);
        saleInItsPause();
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        settleNet(2);
        settleLoads();
        ASSERT_TRUE(GlobalData.UserFriendsList);
        // One for each name in loggedInPhone; a change to that array has to be followed here.
        EXPECT_EQ(GlobalData.UserFriendsList->size(), 4u);
        // The flag at the current level, with the player's picture.
        const float y = Map::mapYForLevel(13) + 300;
        // Twelve levels passed make 13 the current one. The map is moved there first, then the
        // parts for the same y are loaded and added, and the loads are left to settle before the
        // picture.
        map()->setPosition(0, y);
        map()->preloadMap(y);
        map()->addVisibleMap();
        settleLoads();
        savePicture("social_flag_picture_" + suffix(frame));
        host()->facebookConnectDlg->showFacebookConnectedDlg(false);
        wait(1);
        savePicture("social_connected_reward_" + suffix(frame));
    }
}

TEST_F(SocialMap, EachMapTakesItsLogoutListenerAlongWhenItGoes) {
    loggedInPhone();
    // The listeners there before any map are counted first, so that the later numbers show what a
    // map adds.
    const size_t withoutAMap = socialSession::logoutListenerCount();
    enterMap("MainScene");
    wait(0.2);
    const size_t withOneMap = socialSession::logoutListenerCount();
    EXPECT_GT(withOneMap, withoutAMap) << "the map's side panel listens";
    for (int visit = 0; visit < 3; ++visit) {
        // An empty scene takes the old map's place before the next one is entered. A listener left
        // behind by an earlier map would push the count above withOneMap.
        run(engine::Scene::create());
        wait(0.1);
        enterMap("GameScene", "GameQuit");
        wait(0.2);
        // The map entered before the loop was the first visit, so visit 0 is reported as the
        // second.
        EXPECT_EQ(socialSession::logoutListenerCount(), withOneMap) << "after visit " << visit + 2;
    }
}

TEST_F(SocialMap, ClosingTheConnectedPanelPutsAwayTheInvitationToConnect) {
    // Here takeExistingLogin is not called, unlike in the first two tests: the platform answers as
    // logged in, but the game has not taken that login over when the invitation is shown.
    loggedInPhone();
    passLevels(12);
    saleInItsPause();
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    auto h = host();
    h->showConnectFacebookDlg();
    wait(1);
    ASSERT_TRUE(h->connectFacebookDlg && h->connectFacebookDlg->isOpen());
    // Logged in from elsewhere, the connected panel comes over the invitation.
    h->facebookConnectDlg->showFacebookConnectedDlg(true);
    wait(1);
    savePicture("social_connected_over_the_invitation");
    tap(UILoader::seekNodeByName(h->facebookConnectDlg->facebookConnectedDlg, "BtnFacebookConnectedDlgOk"));
    wait(1);
    EXPECT_FALSE(h->facebookConnectDlg->connectedOpen());
    EXPECT_FALSE(h->connectFacebookDlg->isOpen()) << "nothing left inviting a connected player to connect";
    // Two dialogs were opened and one button tapped, so both must have given back their place in
    // the count. A count left above zero would mean the map still takes a dialog to be open.
    EXPECT_EQ(h->dlgNest, 0);
    EXPECT_FALSE(h->maskLayer);
    savePicture("social_connected_closed");
}
