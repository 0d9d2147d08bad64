// The title: Play's road to the map whatever the account service does, the
// back key, the welcome-back reward and the layout on several frames.
#include <chrono>
#include <thread>

#include "Common/GlobalData.h"
#include "Common/SceneBase.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "EnvVar.h"
#include "Lang/Language.h"
#include "Lib/Settings.h"
#include "Lib/UILoader.h"
#include "LocalHttpServer.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "RefusingPort.h"
#include "SceneTest.h"
#include "Widgets/RewardDiamondDlg.h"
#include "WorldScene/QuitGameDlg.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Platform.h"

#include <nlohmann/json.hpp>


using namespace std::chrono_literals;
using testsupport::EnvVar;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;

namespace {

// 2026-03-10 12:00:00 UTC.
constexpr double kNow = 1773144000;

using testsupport::RefusingPort;

// Sets up the title as it stands after a finished loading, without running one: fixed clock,
// desktop native layer, default language and the two run values the welcome-back check reads.
// Tests change the user data or the service address first and then call enterTitle(), because the
// title decides about the reward box as it opens. Frames run on the engine's time and the local
// server on real time, so a test that waits for an answer goes through stepUntil().
class TitleTest : public testsupport::SceneTest {
protected:
    void SetUp() override { startTitleScenes({720, 1280}); }

    // Takes the frame as a parameter so that the layout tests can start on a size of their own.
    // The platform facts and native calls are reset after the scenes have started, so a test that
    // wants another platform must set it later, in its body.
    void startTitleScenes(engine::Size frame) {
        startScenes(frame);
        engine::resetPlatformFacts();
        engine::native::reset();
        engine::native::useDesktop();
        engine::clock::set(kNow);
        gLanguage.reset();
        gRes.reset();
        Settings::reload();
        GlobalData["RecallRewardReceived"] = false;
        // Equal to the clock, as if the loading had just ended. A difference of more than a day
        // would hold back the welcome-back reward.
        GlobalData["CurrentTimestamp"] = kNow;
    }

    void TearDown() override {
        // Requests still under way are cancelled before the scenes go, so that no late answer
        // arrives during the rest of the teardown.
        engine::HttpClient::instance().cancelAll();
        engine::native::reset();
        engine::clock::useRealTime();
        SceneTest::TearDown();
        // The EnvVar objects live in the test bodies, which have ended by now, so this reload
        // keeps a test's service address from reaching the next test.
        Settings::reload();
    }

    void enterTitle() {
        // The UI is created along with the scene, so whatever it reads on entering has to be set
        // before this call.
        run(MainScene::createScene());
        title = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
        // A failed assertion leaves only this helper; the test body goes on with an empty title.
        ASSERT_TRUE(title);
    }

    // Frames with real time beside them, for answers from the local server.
    template <typename Pred>
    bool stepUntil(Pred done, std::chrono::seconds limit = 10s) {
        // The limit is measured on the steady clock, because the engine's clock is set by the
        // tests. The condition is asked before each frame, so one that already holds runs no frame
        // at all.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    static std::shared_ptr<engine::Scene> running() { return engine::Director::instance().getRunningScene(); }
    static bool on(const std::string& name) { return running() && running()->getName() == name; }

    // Play's road: from the tap to the map, then until every request has
    // answered and a little longer. Answers the map scene it reached.
    std::shared_ptr<engine::Scene> playToMap(int taps = 1) {
        // With taps = 0 the caller has already tapped Play, and only the way to the map is
        // followed.
        for (int i = 0; i < taps; ++i) {
            if (i > 0) wait(0.3);  // the click lock is free again
            tap(title->startBtn);
        }
        EXPECT_TRUE(stepUntil([] { return on("WorldScene"); })) << "the map is reached";
        // The map is noted before the remaining answers come in. A caller that compares it with
        // running() afterwards notices a second change of scene.
        auto map = running();
        EXPECT_TRUE(stepUntil([] { return engine::HttpClient::instance().pending() == 0; }));
        wait(0.5);
        return map;
    }

    // Shares ownership of the UI, so a test about the title's end must reset it before it can
    // expect the title to be gone.
    std::shared_ptr<MainSceneUI> title;
};

ScriptedResponse answer(int status, std::string body, std::chrono::milliseconds delay = 0ms) {
    ScriptedResponse r;
    r.status = status;
    // Any status but 200 gets the reason of a 500, so other error codes would carry the wrong
    // text.
    r.reason = status == 200 ? "OK" : "Internal Server Error";
    r.body = std::move(body);
    r.delay = delay;
    return r;
}

// --- Play -------------------------------------------------------------------

struct LoginCase {
    const char* what;
    int status;
    const char* body;
};

// Runs one test body for each kind of answer, with the whole TitleTest setup in front of every
// one.
class PlayTest : public TitleTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(PlayTest, EveryAnswerOfTheAccountServiceLeadsToTheMapOnce) {
    LocalHttpServer server;
    // The delay of 100 ms leaves time to see the waiting mark one frame after the tap; an
    // immediate answer could already have led on.
    server.setFallback([](const testsupport::ReceivedRequest&) { return answer(GetParam().status, GetParam().body, 100ms); });
    EnvVar url("ORBALON_ACCOUNT_SERVICE_URL", server.url("/api.php"));
    // The settings take up the service address when they are reloaded, so this must follow the
    // EnvVar and come before the tap.
    Settings::reload();
    UserData["FirstClickLogin"] = true;
    enterTitle();

    tap(title->startBtn);
    step();
    EXPECT_TRUE(title->waitingMark->isVisible()) << "the waiting mark shows while the report is on its way";
    auto map = playToMap(0);

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api.php/user/login");
    EXPECT_EQ(running(), map) << "no second change of scene";
    // The flag is cleared after any of the four answers, errors included, both in memory and in
    // the store.
    EXPECT_TRUE(UserData.get("FirstClickLogin").isFalse());
    EXPECT_EQ(engine::KeyValueStore::instance().getString("FirstClickLogin"), "false");
}

// The answers are two valid codes, a server error and a body that is not JSON under status 200.
// The names become part of the test names, so googletest wants them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Title, PlayTest,
                         ::testing::Values(LoginCase{"Known", 200, R"({"code": 9100002})"},
                                           LoginCase{"Welcome", 200, R"({"code": 0, "data": {}})"},
                                           LoginCase{"ServerError", 500, "oops"},
                                           LoginCase{"NotJson", 200, "<html>"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TitleTest, PlayReachesTheMapWhenTheServiceCannotBeReached) {
    // Nothing answers at this port, so the request ends in a connection error and not in a reply,
    // and Play has to lead on all the same.
    RefusingPort port;
    EnvVar url("ORBALON_ACCOUNT_SERVICE_URL", port.url("/api.php"));
    Settings::reload();
    enterTitle();
    auto map = playToMap();
    EXPECT_TRUE(on("WorldScene"));
    EXPECT_EQ(running(), map);
}

TEST_F(TitleTest, PlayReachesTheMapWithTheDefaultSettings) {
    // The configured address reaches nothing.
    enterTitle();
    auto map = playToMap();
    EXPECT_EQ(running(), map);
}

TEST_F(TitleTest, ASecondTapSendsASecondReportButOnlyTheFirstAnswerLeadsOn) {
    // On Android, where each lead-on also asks for the app-open video.
    engine::setPlatform(engine::Platform::Android);
    // Comes after the platform is set and replaces the desktop layer of the setup. The calls made
    // to it are recorded and counted at the end.
    engine::native::useSimulated(nlohmann::json{{"calls", nlohmann::json::object()}});
    LocalHttpServer server;
    server.setFallback([](const testsupport::ReceivedRequest&) { return answer(200, R"({"code": 0})", 200ms); });
    EnvVar url("ORBALON_ACCOUNT_SERVICE_URL", server.url("/api.php"));
    Settings::reload();
    enterTitle();
    std::weak_ptr<MainSceneUI> oldTitle = title;

    tap(title->startBtn);
    wait(0.3);  // the click lock is free again
    tap(title->startBtn);
    // Both reports out; both answers then come in before the next frame, so
    // they are handled in the same frame, while the title still runs.
    ASSERT_TRUE(stepUntil([&] { return server.requests().size() >= 2; }));
    // No frame runs during this sleep. At 600 ms against a delay of 200 ms both answers have time
    // to arrive, and the single step() afterwards meets them together.
    std::this_thread::sleep_for(600ms);
    step();
    ASSERT_TRUE(stepUntil([] { return on("WorldScene"); }));
    auto map = running();
    ASSERT_TRUE(stepUntil([] { return engine::HttpClient::instance().pending() == 0; }));
    wait(0.5);

    EXPECT_EQ(server.requests().size(), 2u) << "each tap reports";
    EXPECT_EQ(running(), map) << "no second change of scene";
    int openVideos = 0;
    // Each comparison adds 1 or 0. Two videos would mean that the second answer led on as well,
    // which the scene check alone might miss.
    for (const auto& c : engine::native::recordedCalls()) openVideos += c.key() == "ADManager.showOpenVideo";
    EXPECT_EQ(openVideos, 1);
    // The fixture's own pointer goes first. If the weak one still holds after that, something
    // else, such as a request's callback, keeps the title alive.
    title.reset();
    EXPECT_TRUE(oldTitle.expired()) << "the title is gone with its scene";
}

TEST_F(TitleTest, AnAnswerAfterTheTitleIsGoneDoesNothing) {
    LocalHttpServer server;
    server.setFallback([](const testsupport::ReceivedRequest&) { return answer(200, R"({"code": 0})", 300ms); });
    EnvVar url("ORBALON_ACCOUNT_SERVICE_URL", server.url("/api.php"));
    Settings::reload();
    enterTitle();
    tap(title->startBtn);
    step();
    // The title is replaced before the report answers.
    title.reset();
    // The answer takes 300 ms, so it arrives with the empty scene running. If it still led to the
    // map, running() would no longer be this scene.
    run(engine::Scene::create());
    auto other = running();
    ASSERT_TRUE(stepUntil([] { return engine::HttpClient::instance().pending() == 0; }));
    wait(0.5);
    EXPECT_EQ(running(), other);
}

// --- the back key and the music ----------------------------------------------

TEST_F(TitleTest, TheBackKeyOpensTheQuitDialog) {
    enterTitle();
    backKey();
    ASSERT_TRUE(title->quitDlg);
    EXPECT_TRUE(title->quitDlg->isOpen());
    EXPECT_EQ(title->dlgNest, 1);
}

TEST_F(TitleTest, TheBackKeyDoesNothingWhileTheWelcomeBackBoxIsOpen) {
    // Ten days away are enough for a reward, so the box opens with the title and already counts as
    // one open dialog. The back key must leave that count at 1.
    UserData["LastQuitTM"] = kNow - 10 * 86400;
    enterTitle();
    ASSERT_TRUE(title->rewardDlg && title->rewardDlg->isOpen());
    backKey();
    EXPECT_FALSE(title->quitDlg);
    EXPECT_EQ(title->dlgNest, 1);
}

TEST_F(TitleTest, TheTitleMusicLoopsWhileTheTitleRuns) {
    enterTitle();
    auto& audio = engine::Audio::instance();
    EXPECT_TRUE(audio.isMusicPlaying());
    run(engine::Scene::create());
    EXPECT_FALSE(audio.isMusicPlaying()) << "leaving the title stops it";
}

// --- the welcome-back reward -----------------------------------------------

TEST(WelcomeBack, DiamondsByDaysAway) {
    // This test has no fixture, so it clears the configuration itself; values left by an earlier
    // test could change the amounts.
    Config.reset();
    struct Case {
        long long days;
        int diamonds;
    };
    // Most values sit on the edges of the steps: 3 days give nothing and 4 give 10, 5 still give
    // 10 and 6 give 20, 23 give 50 and 24 give 60. At 100 days it is still 60, so the reward no
    // longer grows.
    for (auto [days, diamonds] : {Case{0, 0}, Case{3, 0}, Case{4, 10}, Case{5, 10}, Case{6, 20}, Case{8, 30},
                                  Case{11, 40}, Case{14, 50}, Case{23, 50}, Case{24, 60}, Case{100, 60}})
        EXPECT_EQ(WelcomeBackDiamonds(days), diamonds) << days << " days away";
}

TEST_F(TitleTest, AReturningPlayerGetsTheRewardOncePerRun) {
    UserData["LastQuitTM"] = kNow - 6 * 86400;
    enterTitle();
    ASSERT_TRUE(title->rewardDlg);
    EXPECT_TRUE(title->rewardDlg->isOpen());
    EXPECT_EQ(title->rewardDlg->amount(), 20);
    EXPECT_TRUE(GlobalData.get("RecallRewardReceived").isTrue());

    // Back on the title later in the same run: no second box.
    run(MainScene::createScene());
    // LastQuitTM still says six days, so the RecallRewardReceived flag is what keeps the second
    // title from opening a box.
    auto again = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    EXPECT_FALSE(again->rewardDlg);
}

TEST_F(TitleTest, NoRewardWhenTheClockMovedADayFromTheLoadingTime) {
    UserData["LastQuitTM"] = kNow - 10 * 86400;
    // The loading time lies 86401 seconds back, one more than a day. Ten days away would earn a
    // reward, but it is held back, and the flag stays false because nothing was given.
    GlobalData["CurrentTimestamp"] = kNow - 86401;
    enterTitle();
    EXPECT_FALSE(title->rewardDlg);
    EXPECT_FALSE(GlobalData.get("RecallRewardReceived").isTrue());
}

TEST_F(TitleTest, DaysAwayChangeAt0800Utc) {
    // 07:59 on the day of leaving and 08:00 three days later: four days.
    double leftAt = 1773129540;  // 2026-03-10 07:59:00 UTC
    // Only three days and one minute pass, but 08:00 UTC is reached four times, first one minute
    // after leaving. Counting full days of 24 hours would give 3 and no diamonds; 4 days give 10.
    engine::clock::set(leftAt + 3 * 86400 + 60);
    GlobalData["CurrentTimestamp"] = leftAt + 3 * 86400 + 60;
    UserData["LastQuitTM"] = leftAt;
    EXPECT_EQ(TimeManager::GetLeaveDay(true), 4);
    enterTitle();
    ASSERT_TRUE(title->rewardDlg);
    EXPECT_EQ(title->rewardDlg->amount(), 10);
}

// --- the layout --------------------------------------------------------------

struct FrameCase {
    // playY and layoutY are the heights expected for the Play button and for the title's main node
    // on this frame.
    const char* what;
    engine::Size frame;
    float playY;
    float layoutY;
};

class TitleLayoutTest : public TitleTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    // Does not call TitleTest::SetUp(), which would start the scenes on the 720 by 1280 frame
    // first.
    void SetUp() override { startTitleScenes(GetParam().frame); }
};

TEST_P(TitleLayoutTest, PlaySitsWhereTheFrameWantsIt) {
    enterTitle();
    EXPECT_NEAR(title->startBtn->getPositionY(), GetParam().playY, 0.01);
    EXPECT_NEAR(title->mainNode->getPositionY(), GetParam().layoutY, 0.01);
    EXPECT_TRUE(title->startBtn->isVisible());
    EXPECT_FALSE(title->connectFacebookBtn->isVisible());
    EXPECT_FALSE(title->connectReward->isVisible());
    EXPECT_FALSE(title->waitingMark->isVisible());
    EXPECT_EQ(title->mainNode->getParent(), rootLayer().get());
    EXPECT_EQ(title->mainNode->getLocalZOrder(), 1);
    EXPECT_TRUE(title->mainNode->isPlaying()) << "the title's timeline runs";
}

// The drawn box of a node in the scene.
engine::Rect sceneBox(const std::shared_ptr<engine::Node>& n) {
    auto size = n->getContentSize();
    // Two opposite corners are enough for a node that is not rotated. The minimum and the absolute
    // difference keep the box positive when a node is mirrored by a negative scale.
    auto a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Boxes that merely touch do not overlap: one ending at 100 and another starting at 100 are apart.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Play wherever the frame puts it, the bubble piles above it and under the
// logo, the waiting mark below it, the flowers along the bottom edge of what
// the frame shows: nothing lies on anything else, and all of it shows.
TEST_P(TitleLayoutTest, ItsPiecesStayApartAndInView) {
    enterTitle();
    auto piece = [&](const char* name) {
        auto n = UILoader::seekNodeByName(title->mainNode, name);
        EXPECT_TRUE(n) << name;
        // A missing piece fails the expectation and gives an empty box, so the test goes on
        // without following a null pointer.
        return n ? sceneBox(n) : engine::Rect{};
    };
    engine::Rect play = sceneBox(title->startBtn), mark = sceneBox(title->waitingMark);
    engine::Rect piles = piece("Piles"), logo = piece("Logo"), flowers = piece("Flowers");
    auto* d = &engine::Director::instance();
    // The area the frame really shows in scene coordinates. On frames wider than the design its
    // lower edge lies above 0, so the checks below compare with it and not with 0.
    engine::Rect visible{d->getVisibleOrigin().x, d->getVisibleOrigin().y, d->getVisibleSize().width,
                         d->getVisibleSize().height};
    EXPECT_FALSE(overlap(play, piles)) << "Play covers the bubble piles";
    EXPECT_FALSE(overlap(logo, piles)) << "the logo covers the bubble piles";
    EXPECT_LE(mark.maxY(), play.minY() + 1) << "the waiting mark lies below Play";
    for (auto [what, box] : {std::pair{"Play", play}, {"the waiting mark", mark}, {"the piles", piles}}) {
        EXPECT_GE(box.minY(), visible.minY()) << what;
        EXPECT_LE(box.maxY(), visible.maxY()) << what;
    }
    // Both bounds are needed: the first lets no gap show below the flowers, the second makes more
    // than 150 units of them stand above the edge.
    EXPECT_LE(flowers.minY(), visible.minY()) << "the flowers reach the bottom edge";
    EXPECT_GT(flowers.maxY(), visible.minY() + 150) << "and show";
}

// Play rises as the visible height shrinks. Scaled to a width of 720, the tablet shows 960 and the
// 3:2 phone 1080 of the 1280 design height. From 240 at 1280 to 390 at 960 is 150 over 320, so
// 1080 gives 240 + 200 * 150 / 320 = 333.75. The tall phone shows 1560 and stays at 240.
INSTANTIATE_TEST_SUITE_P(Title, TitleLayoutTest,
                         ::testing::Values(FrameCase{"Phone16by9", {720, 1280}, 240, 0},
                                           FrameCase{"TallPhone", {1080, 2340}, 240, 0},
                                           FrameCase{"Tablet4by3", {1536, 2048}, 390, -50},
                                           FrameCase{"Phone3by2", {640, 960}, 333.75f, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
