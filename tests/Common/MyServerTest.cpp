/*
 * Runs MyServer's requests against a local HTTP server and checks what is sent and how each
 * outcome is handled. Account requests (login, ad configuration) are signed posts; score requests
 * carry escaped values, and their uploads depend on the UPLOAD_DATA switch. Replies arrive through
 * callbacks while frames are stepped, so a test sets the answer with respond(), makes the call,
 * runs settle(), and then reads the received requests, the configuration or the recorded platform
 * calls. The ranking's text format and id list are also tested without a server.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "RefusingPort.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "Common/GameSaver.h"
#include "Common/MyServer.h"
#include "Common/SetGameStarted.h"
#include "Common/UserDataLoader.h"
#include "ServicesFixture.h"
#include "support/EnvVar.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "engine/sys/Md5.h"

using engine::Platform;
using nlohmann::json;
using namespace std::chrono_literals;
using testsupport::EnvVar;
using testsupport::LocalHttpServer;
using testsupport::LogCapture;
using testsupport::ReceivedRequest;
using testsupport::ScriptedResponse;

namespace {

// This id and the secret below go into the sign. The fixed digest the tests compare with was
// computed over them, so changing either one makes those checks fail.
const std::string kAppId = "123456";
const std::string kSecret = "0123456789abcdef0123456789abcdef";

// Builds a complete scripted reply from a status and a body. The reason text distinguishes just
// 200 from the rest.
ScriptedResponse answer(int status, std::string body) {
    ScriptedResponse r;
    r.status = status;
    r.reason = status == 200 ? "OK" : "Internal Server Error";
    r.body = std::move(body);
    return r;
}

using testsupport::RefusingPort;

// Points the environment settings that MyServer reads at one local server, which gives the same
// scripted answer to every request until respond() changes it. The helpers turn the asynchronous
// calls into steps a test can wait for.
class Server : public testsupport::ServicesTest {
protected:
    // The handler reads `next` at the time a request comes in, so respond() works at any point in
    // a test. It returns a copy made while the lock is held, because respond() may be replacing
    // the answer at the same moment.
    void SetUp() override {
        ServicesTest::SetUp();
        server.setFallback([this](const ReceivedRequest&) {
            std::lock_guard lock(mutex);
            return next;
        });
    }

    // The answer to every following request.
    void respond(ScriptedResponse r) {
        std::lock_guard lock(mutex);
        next = std::move(r);
    }

    // Steps frames (the frame loop polls the HTTP client) until done().
    template <typename Pred>
    bool stepUntil(Pred done) {
        // The limit is measured on the real clock, since tests set the engine's clock themselves.
        // Running out of time returns false instead of hanging the test run.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            // Gives the local server time to answer between two frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Waits until no request is pending and then runs two more frames for anything left to a later
    // frame. A failed ASSERT here ends just this function, not the calling test, so the test's own
    // checks still run.
    void settle() { ASSERT_TRUE(stepUntil([] { return engine::HttpClient::instance().pending() == 0; })); step(2); }

    // The login's outcome: how often onDone ran and with what.
    struct Login {
        // The count tells a callback that never ran from one that ran with no code, and also shows
        // a double call.
        int calls = 0;
        std::optional<int> code;
    };
    Login login() {
        // Shared with the callback, so that the counters still exist if the wait gives up and the
        // answer comes after login() has returned.
        auto got = std::make_shared<Login>();
        MyServer::sendLogin([got](std::optional<int> code) {
            ++got->calls;
            got->code = code;
        });
        settle();
        return *got;
    }

    // Reads the first two arguments as name and number; a recorded call without them would break
    // the dereference.
    std::vector<std::pair<std::string, int>> analyticsEvents() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& c : callsTo("UmengHelper.umEvent"))
            out.emplace_back(*c.args[0].asText(), *c.args[1].asInt());
        return out;
    }

    // Has to stay above the settings below: members are initialized in the order of their
    // declaration, and those initializers ask the server for its address and port.
    LocalHttpServer server;
    std::mutex mutex;
    ScriptedResponse next = answer(200, R"({"code": 0})");
    EnvVar base{"ORBALON_ACCOUNT_SERVICE_URL", server.url("/api.php")};
    EnvVar appId{"ORBALON_ACCOUNT_APP_ID", kAppId};
    EnvVar secret{"ORBALON_ACCOUNT_APP_SECRET", kSecret};
    // The score server is configured by host and port, unlike the account service, which takes a
    // whole base address with a path.
    EnvVar scoreHost{"ORBALON_SCORE_SERVER_HOST", std::string("127.0.0.1")};
    EnvVar scorePort{"ORBALON_SCORE_SERVER_PORT", std::to_string(server.port())};
};

}  // namespace

// The sign joins four labelled parts: an empty token, the timestamp, the app id and the secret. It
// is compared with a fixed digest, so an error in the MD5 code would show here as well. The path
// of the request is appended to the path of the base address.
TEST_F(Server, TheLoginIsASignedJsonPost) {
    asPlatform(Platform::Android, {{"AppActivity.getDeviceId", {{"result", "device-1"}}}});
    EXPECT_EQ(login().calls, 1);
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/api.php/user/login");
    EXPECT_EQ(got[0].header("appid"), kAppId);
    EXPECT_EQ(got[0].header("timestamp"), "1700000000");
    // MD5 of "x_tokenx_timestamp1700000000x_appid123456x_secret0123456789abcdef0123456789abcdef".
    EXPECT_EQ(got[0].header("sign"), "728efe37a92d2bd9763f019fad25650e");
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    EXPECT_EQ(json::parse(got[0].body), json({{"onlyid", "device-1"}}));
}

// One second later the sign must differ, and it must be built from the same timestamp that the
// header carries; otherwise the receiver could not recompute it.
TEST_F(Server, TheSignFollowsTheTimeStamp) {
    engine::clock::set(kNow + 1);
    login();
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].header("timestamp"), "1700000001");
    EXPECT_EQ(got[0].header("sign"),
              engine::md5Hex("x_tokenx_timestamp1700000001x_appid" + kAppId + "x_secret" + kSecret));
    EXPECT_NE(got[0].header("sign"), "728efe37a92d2bd9763f019fad25650e");
}

TEST_F(Server, WithoutADeviceIdTheBodyIsAnEmptyObjectAndAnEmptySecretStillSigns) {
    // Unset for the length of this test, in place of the fixture's values. The labels x_appid and
    // x_secret stay in the signed text with nothing behind them.
    EnvVar noSecret("ORBALON_ACCOUNT_APP_SECRET", std::nullopt);
    EnvVar noId("ORBALON_ACCOUNT_APP_ID", std::nullopt);
    login();  // Windows: no device id
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    // The onlyid key is left out altogether and is not sent with an empty value.
    EXPECT_EQ(got[0].body, "{}");
    EXPECT_EQ(got[0].header("appid"), "");
    EXPECT_EQ(got[0].header("sign"), engine::md5Hex("x_tokenx_timestamp1700000000x_appidx_secret"));
}

// 9100002 is the one code here that is passed on, as a number or as text. Other answers with
// status 200, even unreadable ones, give 0, while a failed request gives no code. Failures also
// send an analytics event with the HTTP status, or 0 when no connection was made. A server error's
// body is not read: it holds 9100002 too.
TEST_F(Server, EveryLoginOutcomeCallsOnDoneOnce) {
    RefusingPort refusing;
    struct Case {
        const char* what;
        std::optional<ScriptedResponse> response;  // nothing: the connection is refused
        std::optional<int> code;
        std::vector<std::pair<std::string, int>> events;
    } cases[] = {
        {"known code", answer(200, R"({"code": 9100002})"), 9100002, {}},
        {"known code as text", answer(200, R"({"code": "9100002"})"), 9100002, {}},
        {"success", answer(200, R"({"code": 0, "data": {}})"), 0, {}},
        {"another code", answer(200, R"({"code": 5})"), 0, {}},
        {"no code", answer(200, R"({"data": 1})"), 0, {}},
        {"malformed", answer(200, "<html>oops"), 0, {}},
        {"server error", answer(500, R"({"code": 9100002})"), std::nullopt, {{"LoginServerFailed", 500}}},
        {"refused", std::nullopt, std::nullopt, {{"LoginServerFailed", 0}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up again for each case, because the expected events cover one case alone and must
        // not include the calls of the one before.
        asPlatform(Platform::Android, {{"AppActivity.getDeviceId", {{"result", "device-1"}}}});
        // Exists just for the refused case and ends with the iteration, which brings the fixture's
        // address back for the next one.
        std::optional<EnvVar> refusedBase;
        if (c.response) respond(*c.response);
        else refusedBase.emplace("ORBALON_ACCOUNT_SERVICE_URL", refusing.url("/api.php"));
        Login got = login();
        EXPECT_EQ(got.calls, 1);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(analyticsEvents(), c.events);
    }
}

// Covers the paths most likely to write request details to the log: a server error, an unreadable
// answer and a refused connection.
TEST_F(Server, NeitherTheSecretNorTheSignIsLogged) {
    RefusingPort refusing;
    LogCapture log;
    respond(answer(500, "no"));
    login();
    respond(answer(200, "not json"));
    MyServer::getAdConfig(SetGameStarted);
    settle();
    {
        EnvVar refusedBase("ORBALON_ACCOUNT_SERVICE_URL", refusing.url("/api.php"));
        login();
    }
    // The refused login never reaches this server, so two requests are expected from three calls.
    ASSERT_EQ(server.requests().size(), 2u);
    const std::string sign = *server.requests()[0].header("sign");
    // Without this check the loop below would also pass on an empty log and prove nothing.
    EXPECT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(sign), std::string::npos) << line.text;
    }
}

// Both addresses contain the local one without naming this machine. In the first it is merely the
// beginning of a longer host name; in the second it stands before the "@", where it is user
// information and the host is what follows. A check for a matching prefix would accept both.
TEST_F(Server, PlainHttpGoesOnlyToThisMachine) {
    EnvVar remote("ORBALON_ACCOUNT_SERVICE_URL", std::string("http://127.0.0.1.example.com:") +
                                                     std::to_string(server.port()) + "/api.php");
    Login got = login();
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.code, std::nullopt);
    int configs = 0;
    {
        EnvVar sneaky("ORBALON_ACCOUNT_SERVICE_URL", "http://127.0.0.1@example.com/api.php");
        MyServer::getAdConfig([&](const std::optional<json>& data) {
            ++configs;
            EXPECT_FALSE(data);
        });
    }
    // The callback must not run inside the call itself, so callers can rely on one order of events
    // whether a request is refused here or fails on the way.
    EXPECT_EQ(configs, 0) << "a refusal still answers later, as a failed request does";
    settle();
    EXPECT_EQ(configs, 1);
    EXPECT_TRUE(server.requests().empty());
}

// Follows each setting from the answer to its place in Config. Some values change on the way:
// MineActivity_CD 4 is stored as 240, sixty times as much, and Gemtaskreward "2,3" is a list whose
// second piece goes to the second task.
TEST_F(Server, TheAdConfigurationIsAppliedAndTheGameStartedSignalSent) {
    const json data = json::parse(R"({"rewardVideo": "google", "intersititial": "unity",
        "google": {"LotteryCD": 3, "Initgold": 40, "MineActivity_CD": 4, "Gemtaskreward": "2,3"}})");
    asPlatform(Platform::Android);
    respond(answer(200, json({{"code", 0}, {"data", data}}).dump()));
    MyServer::getAdConfig(SetGameStarted);
    EXPECT_TRUE(callsTo("AppActivity.SetGameStarted").empty()) << "not before the answer";
    settle();

    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/api.php/user/getconfig");
    EXPECT_EQ(got[0].body, "");
    // Passes when the header is missing or names another type; a request with an empty body just
    // must not claim to be JSON.
    EXPECT_FALSE(got[0].header("Content-Type") && *got[0].header("Content-Type") == "application/json");
    EXPECT_EQ(got[0].header("appid"), kAppId);
    EXPECT_EQ(got[0].header("timestamp"), "1700000000");
    // The same digest as for the login at this timestamp: path and body are not part of the signed
    // text.
    EXPECT_EQ(got[0].header("sign"), "728efe37a92d2bd9763f019fad25650e");

    EXPECT_EQ(Config.get("rewardFirstCheck"), Value("google"));
    EXPECT_EQ(Config.get("interstitialFirstCheck"), Value("unity"));
    EXPECT_EQ(Config.get("LOTTERY_DAILY_CAP"), Value(3));
    EXPECT_EQ(Config.get("USER_INIT_GOLD"), Value(40));
    EXPECT_EQ(Config.get("MINE_REWARD_VIDEO_AD_CDTM"), Value(240));
    EXPECT_EQ(Config.TaskConfig[1].gemCount, Value(3));
    EXPECT_EQ(callsTo("AppActivity.SetGameStarted").size(), 1u);
}

// A request that fails still starts the game, with "unity" and "google" as defaults. An answer
// with status 200 but a bad code or malformed JSON changes nothing and sends no signal. The server
// error carries a valid configuration on purpose: its "google" must not be taken over. Unlike the
// login, this request does not accept a code given as text.
TEST_F(Server, AFailedConfigurationRequestAppliesTheDefaultsAndAnErrorCodeNothing) {
    RefusingPort refusing;
    struct Case {
        const char* what;
        std::optional<ScriptedResponse> response;  // nothing: refused
        bool signalled;                            // the defaults applied and the signal sent
    } cases[] = {
        {"server error", answer(500, R"({"code": 0, "data": {"rewardVideo": "google"}})"), true},
        {"refused", std::nullopt, true},
        {"error code", answer(200, R"({"code": 3, "data": {"rewardVideo": "google"}})"), false},
        {"code as text", answer(200, R"({"code": "0", "data": {"rewardVideo": "google"}})"), false},
        {"malformed", answer(200, R"({"code": 0, "data": )"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case applied; otherwise the cases that expect an empty Value
        // would see the defaults of the case before.
        Config.reset();
        asPlatform(Platform::Android);
        std::optional<EnvVar> refusedBase;
        if (c.response) respond(*c.response);
        else refusedBase.emplace("ORBALON_ACCOUNT_SERVICE_URL", refusing.url("/api.php"));
        MyServer::getAdConfig(SetGameStarted);
        settle();
        EXPECT_EQ(callsTo("AppActivity.SetGameStarted").size(), c.signalled ? 1u : 0u);
        EXPECT_EQ(Config.get("rewardFirstCheck"), c.signalled ? Value("unity") : Value());
        EXPECT_EQ(Config.get("interstitialFirstCheck"), c.signalled ? Value("google") : Value());
        EXPECT_EQ(Config.get("LOTTERY_DAILY_CAP"), Value(5));
    }
}

// The switch stops reading the saved progress as well as the uploads.
TEST_F(Server, TheScoreServerHearsNothingWhileUploadsAreOff) {
    ASSERT_TRUE(Config.get("UPLOAD_DATA").isFalse());
    const Value id = "fb-1";
    MyServer::submitScore(id, 3, 1200);
    MyServer::submitLevel(id, 3);
    MyServer::saveData(id, "Gold", 10);
    MyServer::saveAllData(id, "{}");
    MyServer::saveMultiData(id, {{"Gold", 10}});
    MyServer::getProgressData(id);
    MyServer::saveLevelData(1, 2, 3);
    // Looked at before a frame runs, when a queued request would still be pending. The frames that
    // follow then show that nothing is sent later either.
    EXPECT_EQ(engine::HttpClient::instance().pending(), 0u);
    step(10);
    EXPECT_TRUE(server.requests().empty());
}

// An unescaped "&" in the id would start a new parameter: "fb&id=2" would arrive as two ids.
// Spaces become %20, and the same escaping is used in queries and in form bodies.
TEST_F(Server, EveryValueGoingToTheScoreServerIsEscaped) {
    Config["UPLOAD_DATA"] = true;
    respond(answer(200, "ok"));
    const Value id = "fb&id=2";
    MyServer::saveData(id, "Gold", "a b/c?d#e");
    MyServer::submitScore(id, 3, 1200);
    MyServer::submitLevel(id, 4);
    MyServer::saveMultiData(id, {{"Gold", 10}, {"Add5Ball", 2.5}, {"Music", true}});
    MyServer::saveAllData(id, R"({"Level":3})");
    MyServer::saveData(Value(), "Gold", 1);  // no social id: nothing to send
    settle();

    auto got = server.requests();
    // Six calls, five requests: the save without a social id is dropped.
    ASSERT_EQ(got.size(), 5u);
    // Looked up by path, since the requests may arrive in a different order from the calls. The
    // five paths are distinct, so no entry replaces another.
    std::map<std::string, ReceivedRequest> byPath;
    for (const auto& r : got) byPath[r.path] = r;
    EXPECT_EQ(byPath["/orbalon/save_data.php"].query, "id=fb%26id%3D2&key=Gold&val=a%20b%2Fc%3Fd%23e");
    EXPECT_EQ(byPath["/orbalon/submit_score.php"].query, "id=fb%26id%3D2&level=3&score=1200");
    EXPECT_EQ(byPath["/orbalon/submit_level.php"].query, "id=fb%26id%3D2&level=4");
    const auto& multi = byPath["/orbalon/save_multi_data.php"];
    EXPECT_EQ(multi.method, "POST");
    EXPECT_EQ(multi.header("Content-Type"), "application/x-www-form-urlencoded");
    // The data is one JSON object, escaped as a whole. Its keys come out sorted, not in the order
    // they were given, and numbers and booleans keep their JSON types.
    EXPECT_EQ(multi.body, "id=fb%26id%3D2&data=" + std::string("%7B%22Add5Ball%22%3A2.5%2C%22Gold%22%3A10%2C%22Music%22%3Atrue%7D"));
    EXPECT_EQ(byPath["/orbalon/save_all_data.php"].body, "id=fb%26id%3D2&data=%7B%22Level%22%3A3%7D");
}

// A save is uploaded when it is a boolean, a social login exists and the caller did not opt out.
// Of the four saves below, Sound alone meets all three conditions.
TEST_F(Server, OnceMirroredABooleanSaveWithASocialLoginIsUploadedByItsKey) {
    Config["UPLOAD_DATA"] = true;
    respond(answer(200, "ok"));
    MyServer::mirrorSaves();
    MyServer::mirrorSaves();  // a second call does not send twice
    GameSaver::saveBool("Music", true);  // no social login yet
    GlobalData["FacebookID"] = "fb-1";
    GameSaver::saveBool("Sound", false);
    GameSaver::saveInt("Gold", 5);  // only boolean saves are mirrored
    GameSaver::saveBool("Rated", true, JF::NO_UPLOAD_DATA);
    settle();
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/orbalon/save_data.php");
    EXPECT_EQ(got[0].query, "id=fb-1&key=Sound&val=false");
}

// The saved level must exceed the local 10 to replace it. At 40 the record is taken over and
// nothing is uploaded; at 5, or with no level at all, the local record is kept and sent up. An
// answer that cannot be read, or a server error, leaves the record alone and ProgressSynced unset,
// so a broken reply is not mistaken for an empty account.
TEST_F(Server, TheSavedProgressIsRestoredOnlyWhenItIsFurtherOn) {
    Config["UPLOAD_DATA"] = true;
    GlobalData["FacebookID"] = "fb-1";
    struct Case {
        const char* what;
        ScriptedResponse response;
        const char* levelAfter;
        bool uploaded;
        bool synced;
    } cases[] = {
        {"no saved record", answer(200, "NoData"), "10", true, true},
        {"further on", answer(200, R"({"Level": 40, "Gold": 99})"), "40", false, true},
        {"further on, as text", answer(200, R"({"Level": "41"})"), "41", false, true},
        {"behind", answer(200, R"({"Level": 5})"), "10", true, true},
        {"without a level", answer(200, R"({"Gold": 5})"), "10", true, true},
        {"garbage", answer(200, "<html>502</html>"), "10", false, false},
        {"server error", answer(500, R"({"Level": 40})"), "10", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserData.reset();
        // Clears the flags of the case before. The FacebookID set ahead of the loop is still
        // needed after this, for the request's id.
        resetRunGlobals();
        UserData.set("Level", 10);
        respond(c.response);
        // The server keeps the requests of earlier cases, so this case's own begin at this index.
        const auto before = server.requests().size();
        MyServer::getProgressData(GlobalData.get("FacebookID"), UserDataLoader::onProgressData);
        settle();
        settle();  // an upload is sent from the answer
        auto got = server.requests();
        // A lower bound, because uploads may follow the first request.
        ASSERT_GE(got.size(), before + 1);
        EXPECT_EQ(got[before].path, "/orbalon/get_data.php");
        EXPECT_EQ(got[before].query, "id=fb-1");
        // The whole record goes up among the requests the answer sends (the
        // synced flag's own single-key upload may come before or after it).
        bool uploaded = std::any_of(got.begin() + static_cast<long>(before) + 1, got.end(),
                                    [](const auto& r) { return r.path == "/orbalon/save_all_data.php"; });
        EXPECT_EQ(uploaded, c.uploaded);
        // Compared as text, so a level that arrived as a number and one that arrived as a string
        // are checked the same way.
        EXPECT_EQ(UserData.get("Level").describe(), c.levelAfter);
        EXPECT_EQ(UserData.get("ProgressSynced").isTrue(), c.synced);
    }
}

TEST_F(Server, ADeeplyNestedAnswerIsRefusedAndTheGameGoesOn) {
    // Some 200,000 levels deep (a 400 KB body) overflowed the stack when the
    // configuration's data was copied, at every start. Such a body is now
    // past the answers' cap; half of it is within the cap but too deep.
    auto nested = [](int depth) {
        // The body holds two brackets for each level, so 100000 levels make about 200 KB, half of
        // what the first case sends.
        return R"({"code": 0, "data": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    struct Case {
        int depth;
        const char* warning;
        int configs;  // a failed request applies the defaults; a refused answer nothing
    } cases[] = {{200000, "could not be fetched", 1}, {100000, "nested deeper", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        respond(answer(200, nested(c.depth)));
        LogCapture log;
        int configs = 0;
        bool withData = false;
        MyServer::getAdConfig([&](const std::optional<nlohmann::json>& data) {
            ++configs;
            withData = data.has_value();
        });
        settle();
        // The two refusals differ for the caller. The oversized body counts as a failed request,
        // so the callback runs once without data; the one that is too deep counts as a bad answer,
        // and the callback does not run.
        EXPECT_EQ(configs, c.configs);
        EXPECT_FALSE(withData);
        EXPECT_TRUE(log.has(engine::log::Level::Warn, {c.warning}));
    }
    // The code stands in front of the nesting but must not be picked out of an answer that is
    // refused as a whole; the login therefore reports 0 and not 9100002.
    respond(answer(200, R"({"code": 9100002, "x": )" + std::string(100, '{') + "}"));
    EXPECT_EQ(login().code, 0) << "the login goes on as after any unreadable answer";
    EXPECT_EQ(MyServer::readProgressAnswer(R"({"Level": )" + std::string(50, '[') + "}"), std::nullopt);
}

namespace {

using Records = std::optional<std::vector<MyServer::RankRecord>>;

// Runs a ranking request to its end; how often its callback ran and with what.
struct RankOutcome {
    // Tells a callback that was not called from one that was called without records.
    int calls = 0;
    Records records;
};

}  // namespace

// Records are separated by "-" and hold an id and a score separated by ","; further pieces are
// ignored. Broken records are skipped as long as one good one remains: "a,300-b,lots-c, 7 " keeps
// a and c. If there is text but no good record, the answer is taken for something else, such as an
// error page, and gives nullopt. Separators alone are a valid empty ranking.
TEST(RankAnswer, OnlyIdAndNumberRecordsAreRead) {
    using R = MyServer::RankRecord;
    struct Case {
        const char* what;
        // A std::string built with an explicit length, because a plain C string would end at the
        // zero bytes that two cases contain.
        std::string body;
        Records expected;
    } cases[] = {
        {"two records", "a,300-b,500", std::vector<R>{{"a", 300}, {"b", 500}}},
        {"further pieces and a line end", "a,300,x-b,5\n", std::vector<R>{{"a", 300}, {"b", 5}}},
        {"empty pieces between records", "--a,1---b,2-", std::vector<R>{{"a", 1}, {"b", 2}}},
        {"a non-numeric score is skipped", "a,300-b,lots-c, 7 ", std::vector<R>{{"a", 300}, {"c", 7}}},
        {"separators alone: no records", "-", std::vector<R>{}},
        {"empty body", "", std::nullopt},
        {"blank body", " \r\n", std::nullopt},
        {"an error page sent with 200", "<html><body>Internal error, try again</body></html>", std::nullopt},
        {"numbers that are no plain decimals", "a,nan-b,inf-c,1e400-d,0x10-e,+3", std::nullopt},
        {"no id, no number", ",5-a,-b", std::nullopt},
        {"a zero byte in an id", std::string("a\0b,3", 5), std::vector<R>{{"a'\\0'b", 3}}},
        {"a zero byte in a score", std::string("a,3\0-b,4", 8), std::vector<R>{{"b", 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MyServer::readRankAnswer(c.body), c.expected) << c.what;
}

// The ids are joined by "-", and answers use "," after an id. An id with either character could
// not be told apart again, so it is left out, as is an empty one, while other special characters
// are escaped.
TEST(RankAnswer, IdsAreEscapedAndSeparatorsInsideAnIdLeaveItOut) {
    EXPECT_EQ(MyServer::rankIds({"100001", "200002"}), "100001-200002");
    EXPECT_EQ(MyServer::rankIds({"fb&level=1", "a b/c?d#e", "x-y", "", "p,q", "ok"}),
              "fb%26level%3D1-a%20b%2Fc%3Fd%23e-ok");
    EXPECT_EQ(MyServer::rankIds({}), "");
}

// Reading a ranking is not an upload, so the switch does not matter. Two servers with different
// answers show that each request reaches the port meant for it.
TEST_F(Server, TheRankingRequestsGoToTheirPortsWhateverTheUploadSwitch) {
    ASSERT_TRUE(Config.get("UPLOAD_DATA").isFalse());
    LocalHttpServer friendsServer;
    friendsServer.setFallback([](const ReceivedRequest&) { return answer(200, "me,40-a,12"); });
    EnvVar friendsPort{"ORBALON_SCORE_SERVER_FRIENDS_PORT", std::to_string(friendsServer.port())};
    respond(answer(200, "a,300-b,500"));
    RankOutcome scores, levels;
    MyServer::getRank(12, {"a", "b&c"}, [&](const Records& r) { ++scores.calls, scores.records = r; });
    MyServer::getFriendsLevelRank({"a", "me"}, [&](const Records& r) { ++levels.calls, levels.records = r; });
    settle();

    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].path, "/orbalon/get_rank.php");
    EXPECT_EQ(got[0].query, "level=12&ids=a-b%26c");
    auto other = friendsServer.requests();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].path, "/orbalon/get_friends_level_rank.php");
    EXPECT_EQ(other[0].query, "ids=a-me");

    EXPECT_EQ(scores.calls, 1);
    // The records keep the order of the answer: 300 stands before 500 here and 40 before 12 below,
    // so sorting is left to the caller.
    EXPECT_EQ(scores.records, (std::vector<MyServer::RankRecord>{{"a", 300}, {"b", 500}}));
    EXPECT_EQ(levels.calls, 1);
    EXPECT_EQ(levels.records, (std::vector<MyServer::RankRecord>{{"me", 40}, {"a", 12}}));
}

// Whatever goes wrong, the callback runs once with no records, so a waiting caller is released.
// The error pages carry well-formed records on purpose: the status decides, not the body.
TEST_F(Server, AFailedRankingAnswersNothingOnce) {
    struct Case {
        const char* what;
        std::optional<ScriptedResponse> response;  // none: the server is down
        std::optional<std::string> port;           // the port setting, when not the server's
    } cases[] = {
        {"error page", answer(500, "a,300-b,500"), std::nullopt},
        {"not found", answer(404, "a,1"), std::nullopt},
        {"server down", std::nullopt, std::nullopt},
        {"a port that is no number", answer(200, "a,1"), "80/evil?"},
        {"a port out of range", answer(200, "a,1"), "70000"},
    };
    RefusingPort refusing;
    for (const auto& c : cases) {
        if (c.response) respond(*c.response);
        std::optional<EnvVar> port;
        // A row with a port setting uses it as it stands; the row without a response uses a port
        // that refuses connections; the others keep the fixture's.
        if (c.port) port.emplace("ORBALON_SCORE_SERVER_PORT", *c.port);
        else if (!c.response) port.emplace("ORBALON_SCORE_SERVER_PORT", std::to_string(refusing.port()));
        const std::size_t before = server.requests().size();
        RankOutcome outcome;
        // Starts as an empty list, so the nullopt expected below can come just from the callback.
        outcome.records = std::vector<MyServer::RankRecord>{};
        MyServer::getRank(3, {"a"}, [&](const Records& r) { ++outcome.calls, outcome.records = r; });
        settle();
        EXPECT_EQ(outcome.calls, 1) << c.what;
        EXPECT_EQ(outcome.records, std::nullopt) << c.what;
        if (c.port) {
            // A bad port setting must stop the request before it is sent. Reading "80/evil?" as
            // far as its digits, or letting 70000 wrap around to a smaller number, would send it
            // to a port nobody configured.
            EXPECT_EQ(server.requests().size(), before) << c.what << ": nothing may be sent";
        }
    }
}
