/*
 * These tests run an HTTP client against a scripted local server and check what reaches the
 * callbacks and what reaches the server. A test registers routes, sends requests and then polls,
 * because answers are delivered from inside poll on the thread that calls it. Most wait for the
 * pending count to reach zero or for a call counter to move, then compare the captured response.
 * Tests about completing exactly once, or not calling back, poll a little longer so that a stray
 * extra callback would show. Callbacks write into locals of the test body by reference, so those
 * locals must outlive the polling.
 */
#include "engine/net/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include <thread>

#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace std::chrono_literals;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;

namespace {

// TearDown cancels before the members are destroyed, while the server still exists. It also
// matters when an ASSERT leaves a test early: the locals its callbacks refer to are already gone,
// and cancelling drops requests without calling back.
class Http : public ::testing::Test {
protected:
    void TearDown() override { client.cancelAll(); }

    // Polls as the frame loop would, until done() or a generous deadline.
    template <typename Pred>
    bool pollUntil(Pred done, std::chrono::milliseconds limit = 10s) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without a single poll. The deadline is looked at only between polls; a poll that blocks
        // can overrun it.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Twenty polls with a 1 ms sleep after each give a duplicate or late callback at least 20 ms
    // to appear before the counters are checked.
    void pollAFewMoreFrames() {
        for (int i = 0; i < 20; ++i) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
    }

    HttpClient client;
    LocalHttpServer server;
};

ScriptedResponse answer(int status, std::string reason, std::string body,
                        std::chrono::milliseconds delay = 0ms) {
    ScriptedResponse r;
    r.status = status;
    r.reason = std::move(reason);
    r.body = std::move(body);
    r.delay = delay;
    return r;
}

using testsupport::RefusingPort;

}  // namespace

TEST_F(Http, SuccessErrorStatusRefusalAndTimeoutEachCompleteExactlyOnce) {
    server.on("GET", "/ok", answer(200, "OK", "hello"));
    server.on("GET", "/broken", answer(500, "Internal Server Error", "{\"code\":1}"));
    server.on("GET", "/slow", answer(200, "OK", "too late", 5000ms));
    RefusingPort refusing;

    struct Case {
        const char* what;
        std::string url;
        bool ok;
        long status;
        const char* statusText;
        const char* body;
        // The callback fills in calls and got; the fields above them are the expected values.
        int calls = 0;
        HttpResponse got;
    };
    Case cases[] = {
        {"success", server.url("/ok"), true, 200, "OK", "hello", 0, {}},
        {"server error", server.url("/broken"), true, 500, "Internal Server Error", "{\"code\":1}", 0, {}},
        {"refused", refusing.url("/"), false, 0, "", "", 0, {}},
        {"timeout", server.url("/slow"), false, 0, "", "", 0, {}},
    };
    const auto gameThread = std::this_thread::get_id();
    for (auto& c : cases) {
        HttpRequest r;
        r.url = c.url;
        // Half a second is far below the 5000 ms delay of /slow, so that case must end by timeout,
        // while the undelayed routes have ample time to answer.
        r.timeoutSeconds = 0.5;
        // Capturing c by reference is sound because cases is a fixed array that outlives the
        // polling; a container that reallocated would leave the callbacks dangling.
        client.send(r, [&c, gameThread](const HttpResponse& resp) {
            EXPECT_EQ(std::this_thread::get_id(), gameThread) << c.what;
            ++c.calls;
            c.got = resp;
        });
    }
    for (auto& c : cases) EXPECT_EQ(c.calls, 0) << c.what << ": callbacks run only inside poll";

    ASSERT_TRUE(pollUntil([&] { return client.pending() == 0; }));
    // Pending reaching zero shows that each request ended, not that it ended once, so polling goes
    // on before calls is compared with 1.
    pollAFewMoreFrames();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.calls, 1);
        // Here ok means that an HTTP answer arrived, not that its status was good: the 500 case
        // expects ok to be true, with its body kept and no error text. Refusal and timeout expect
        // false, status 0 and a non-empty error.
        EXPECT_EQ(c.got.ok, c.ok) << c.got.error;
        EXPECT_EQ(c.got.status, c.status);
        EXPECT_EQ(c.got.statusText, c.statusText);
        EXPECT_EQ(c.got.text(), c.body);
        EXPECT_EQ(c.got.error.empty(), c.ok);
    }
    // Index 3 is the timeout row, so reordering the table means changing this line too.
    EXPECT_NE(cases[3].got.error.find("timed out"), std::string::npos) << cases[3].got.error;
}

TEST_F(Http, TheServerReceivesMethodPathHeadersAndBody) {
    server.on("POST", "/api.php/user/login", answer(200, "OK", "{\"code\":0}"));
    HttpRequest r;
    r.method = "POST";
    // The route is registered without the query; the server is expected to report
    // "/api.php/user/login" and "x=1" separately.
    r.url = server.url("/api.php/user/login?x=1");
    r.headers = {{"Content-Type", "application/json"}, {"appid", "123456"}, {"sign", "abc"}, {"timestamp", "1700000000"}};
    r.body = "{\"onlyid\":\"device-1\"}";
    HttpResponse got;
    client.send(r, [&](const HttpResponse& resp) { got = resp; });
    ASSERT_TRUE(pollUntil([&] { return client.pending() == 0; }));

    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.text(), "{\"code\":0}");
    // The body {"code":0} is 10 bytes long, so changing the scripted answer changes this number.
    EXPECT_EQ(got.header("content-length"), "10");
    auto received = server.requests();
    // This must be an ASSERT, since the lines below index received[0].
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/api.php/user/login");
    EXPECT_EQ(received[0].query, "x=1");
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
    EXPECT_EQ(received[0].header("appid"), "123456");
    EXPECT_EQ(received[0].header("sign"), "abc");
    EXPECT_EQ(received[0].header("timestamp"), "1700000000");
    EXPECT_EQ(received[0].body, "{\"onlyid\":\"device-1\"}");
}

TEST_F(Http, MethodsAndBodiesGoOutAsAsked) {
    server.setFallback([](const testsupport::ReceivedRequest&) { return ScriptedResponse{}; });
    struct Case {
        const char* method;
        // An empty optional means that no body was given, which the request keeps distinct from a
        // body of zero length.
        std::optional<std::string> body;
    } cases[] = {{"GET", {}}, {"POST", {}}, {"POST", "a=1&b=2"}, {"PUT", "x"}, {"DELETE", {}}, {"HEAD", {}}};
    // All six requests are sent before any polling, so they may arrive in any order. The check
    // below therefore searches for each method and body pair instead of comparing by index, and
    // the size check rules out extras.
    for (const auto& c : cases) {
        HttpRequest r;
        r.method = c.method;
        r.url = server.url("/m");
        r.body = c.body;
        client.send(r, [](const HttpResponse&) {});
    }
    ASSERT_TRUE(pollUntil([&] { return client.pending() == 0; }));
    auto received = server.requests();
    ASSERT_EQ(received.size(), std::size(cases));
    for (const auto& c : cases) {
        bool seen = false;
        for (const auto& r : received)
            seen = seen || (r.method == c.method && r.body == c.body.value_or(""));
        EXPECT_TRUE(seen) << c.method << " " << c.body.value_or("(none)");
    }
}

TEST_F(Http, TheAnswerKeepsEveryByte) {
    // The explicit length of 16 is needed because the data holds zero bytes: without it the string
    // would stop at the first one, at index 8, and the test would no longer cover them.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server.on("GET", "/pic.png", answer(200, "OK", bytes));
    HttpResponse got;
    HttpRequest r;
    r.url = server.url("/pic.png");
    client.send(r, [&](const HttpResponse& resp) { got = resp; });
    ASSERT_TRUE(pollUntil([&] { return client.pending() == 0; }));
    ASSERT_EQ(got.bytes().size(), bytes.size());
    EXPECT_EQ(got.body, bytes);
    EXPECT_EQ(got.bytes()[8], std::byte{0});
}

TEST_F(Http, ARequestWhoseOwnerIsGoneCompletesWithoutCallingBack) {
    // The 100 ms delay leaves time for the owner to be released before the answer can arrive.
    server.on("GET", "/late", answer(200, "OK", "x", 100ms));
    auto gone = std::make_shared<int>(1);
    auto alive = std::make_shared<int>(2);
    int goneCalls = 0, aliveCalls = 0;
    HttpRequest r;
    r.url = server.url("/late");
    client.send(r, [&](const HttpResponse&) { ++goneCalls; }, gone);
    client.send(r, [&](const HttpResponse&) { ++aliveCalls; }, alive);
    // This drops the test's only reference after the send but before any poll. If the client kept
    // the owner alive, goneCalls would become 1.
    gone.reset();
    ASSERT_TRUE(pollUntil([&] { return client.pending() == 0; }));
    pollAFewMoreFrames();
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(aliveCalls, 1);
}

TEST_F(Http, ACallbackMaySendTheNextRequest) {
    server.on("GET", "/first", answer(200, "OK", "1"));
    server.on("GET", "/second", answer(200, "OK", "2"));
    std::vector<std::string> order;
    HttpRequest first;
    first.url = server.url("/first");
    client.send(first, [&](const HttpResponse& resp) {
        order.push_back(resp.text());
        HttpRequest second;
        second.url = server.url("/second");
        // This send runs while poll is still delivering the first answer. The inner callback's
        // reference is to the test's own order vector, so it stays valid after the outer callback
        // returns.
        client.send(second, [&](const HttpResponse& r2) { order.push_back(r2.text()); });
    });
    ASSERT_TRUE(pollUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2"}));
}

TEST_F(Http, ARequestThatCannotBeSentStillCompletesOnceWithTheReason) {
    struct Case {
        const char* what;
        HttpRequest request;
    } cases[] = {
        {"a header with a line break", {"GET", server.url("/"), {{"sign", "abc\r\nX-Injected: 1"}}, {}, 5}},
        {"a method with a space", {"GET /x", server.url("/"), {}, {}, 5}},
        {"a scheme we do not speak", {"GET", "file:///etc/passwd", {}, {}, 5}},
        {"no address", {"GET", "", {}, {}, 5}},
    };
    for (auto& c : cases) {
        int calls = 0;
        HttpResponse got;
        client.send(c.request, [&](const HttpResponse& resp) {
            ++calls;
            got = resp;
        });
        // Even a request that can be rejected at once must not call back from within send; the
        // failure is delivered by a later poll, as for any other request.
        EXPECT_EQ(calls, 0) << c.what;
        ASSERT_TRUE(pollUntil([&] { return calls > 0; })) << c.what;
        pollAFewMoreFrames();
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_FALSE(got.error.empty()) << c.what;
    }
    // The first two rows point at the real server, so an empty list proves that neither the split
    // header nor the malformed method went out.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Http, CancellingDropsEveryRequestWithoutCallingBack) {
    server.on("GET", "/slow", answer(200, "OK", "x", 300ms));
    int calls = 0;
    HttpRequest r;
    r.url = server.url("/slow");
    for (int i = 0; i < 3; ++i) client.send(r, [&](const HttpResponse&) { ++calls; });
    // One poll before cancelling means the client has already had a turn at these requests when
    // they are dropped.
    client.poll();
    client.cancelAll();
    EXPECT_EQ(client.pending(), 0u);
    // Sleeping 400 ms passes the 300 ms delay, so an answer that survived the cancel would be due
    // by the polls that follow.
    std::this_thread::sleep_for(400ms);
    pollAFewMoreFrames();
    EXPECT_EQ(calls, 0);
}

// A run that must replay frame for frame waits in each poll for the answers
// under way, whatever they take: each comes in the first poll after its
// request, and one sent by a callback in the poll after that.
TEST_F(Http, WaitingForAnswersBringsEachInThePollAfterItsRequest) {
    client.setWaitsForAnswers(true);
    server.on("GET", "/slow", answer(200, "OK", "late", 150ms));
    server.on("GET", "/next", answer(200, "OK", "next", 50ms));
    RefusingPort refusing;
    std::vector<std::string> got;
    HttpRequest slow;
    slow.url = server.url("/slow");
    client.send(slow, [&](const HttpResponse& r) {
        got.push_back(r.text());
        HttpRequest next;
        next.url = server.url("/next");
        client.send(next, [&](const HttpResponse& r2) { got.push_back(r2.text()); });
    });
    HttpRequest refused;
    refused.url = refusing.url();
    client.send(refused, [&](const HttpResponse& r) { got.push_back(r.ok ? "answered" : "refused"); });
    client.poll();
    // A single poll must bring both the 150 ms answer and the refusal. Their relative order is not
    // fixed, hence the searches below; only "next" has a known place, index 2.
    EXPECT_EQ(got.size(), 2u);
    EXPECT_NE(std::find(got.begin(), got.end(), "late"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "refused"), got.end());
    EXPECT_EQ(client.pending(), 1u) << "the callback's request waits for the next poll";
    client.poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], "next");
}

TEST_F(Http, AnAnswerPastItsCapEndsTheTransferAsAFailure) {
    // A server that keeps sending would otherwise grow the body until memory
    // runs out; one just over the cap is refused the same way.
    ScriptedResponse endless = answer(200, "OK", "");
    endless.endless = true;
    server.on("GET", "/endless", endless);
    // 2001 and 2000 bytes sit on either side of the 2000-byte cap, which pins the limit as
    // inclusive.
    server.on("GET", "/big", answer(200, "OK", std::string(2001, 'b')));
    server.on("GET", "/fits", answer(200, "OK", std::string(2000, 'f')));
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"/endless", false}, {"/big", false}, {"/fits", true}};
    for (const auto& c : cases) {
        // A fresh capture for each case keeps one case's warning from satisfying the next.
        testsupport::LogCapture log;
        HttpResponse got;
        int calls = 0;
        HttpRequest r;
        r.url = server.url(c.path);
        r.maxAnswerBytes = 2000;
        client.send(r, [&](const HttpResponse& resp) {
            ++calls;
            got = resp;
        });
        ASSERT_TRUE(pollUntil([&] { return calls > 0; })) << c.path;
        EXPECT_EQ(got.ok, c.ok) << c.path;
        EXPECT_LE(got.body.size(), 2000u) << c.path;
        if (!c.ok) {
            // A capped transfer must hand over nothing, not the part received before the limit.
            EXPECT_TRUE(got.body.empty()) << c.path;
            EXPECT_NE(got.error.find("larger than 2000 bytes"), std::string::npos) << got.error;
            EXPECT_TRUE(log.has(engine::log::Level::Warn, {"larger than 2000 bytes"})) << c.path;
        }
    }
}

TEST_F(Http, ARefusedRequestIsLoggedWithoutItsAddress) {
    // Addresses are settings (the account service's, the score server's).
    testsupport::LogCapture log;
    int calls = 0;
    // The line break in the header value is what gets this request refused, and the .invalid name
    // is reserved never to resolve.
    client.send({"POST", "https://secret-host.invalid/api.php", {{"sign", "a\nb"}}, {}, 5},
                [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(pollUntil([&] { return calls > 0; }));
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"not sent"}));
    EXPECT_FALSE(log.has(engine::log::Level::Debug, {"secret-host"}));
}
