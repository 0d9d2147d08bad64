#pragma once
// HTTP over the libcurl multi interface, driven from the game thread.
//
// send() only queues a request; poll(), called once a frame by the frame loop,
// moves every transfer on without blocking and runs the callbacks of those
// that ended. So every callback runs on the game thread, inside poll(), and
// exactly once per request: also when the request fails (connection refused,
// timeout, name not found), then with ok false. A request whose owner has
// expired by then completes without running its callback.
//
// TLS peer and host verification are always on. Addresses are settings and
// are never logged: log lines name a request by its method only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libcurl's handles (the source builds with CURL_STRICTER, so these are
// its types).
struct Curl_multi;
struct Curl_easy;

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;  // sent as is; nothing sends no body
    double timeoutSeconds = 30;       // the whole transfer, connecting included
    // The largest answer body taken; a longer one ends the transfer as a
    // failure. The game's answers are a few KB; pictures set their own.
    std::size_t maxAnswerBytes = 256 * 1024;
};

struct HttpResponse {
    bool ok = false;        // an answer came back (any status); false: transport failure
    std::string error;      // what went wrong when ok is false
    long status = 0;        // 0 when no answer came
    std::string statusText; // the status line's reason, e.g. "OK", "Internal Server Error"
    std::vector<std::pair<std::string, std::string>> headers;  // as received, in order
    std::string body;       // the raw bytes of the answer

    const std::string& text() const { return body; }
    std::span<const std::byte> bytes() const {
        return std::as_bytes(std::span<const char>(body.data(), body.size()));
    }
    // The first header of that name (any letter case).
    std::optional<std::string> header(std::string_view name) const;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& instance();

    // Queues a request. The callback runs inside a later poll().
    void send(HttpRequest request, Callback callback);
    // As above; when owner has expired at completion the callback is not run.
    void send(HttpRequest request, Callback callback, std::weak_ptr<const void> owner);

    // Moves transfers on and runs the callbacks of the finished ones. Never
    // blocks, unless it waits for answers (below). Callbacks may send new
    // requests; those complete in a later poll.
    void poll();

    // Requests not yet completed.
    std::size_t pending() const;

    // On: poll() waits until every transfer sent before it has ended (each
    // within its own timeout), so every answer comes in the frame of its
    // request however fast the network is, and a run with a fixed clock
    // replays frame for frame; the frame loop stands still meanwhile. Off
    // (the default): poll() never blocks.
    void setWaitsForAnswers(bool on) { waitsForAnswers_ = on; }
    bool waitsForAnswers() const { return waitsForAnswers_; }

    // Drops every request without running its callback (tests, exit).
    void cancelAll();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Transfer;
    void start(HttpRequest request, Callback callback, std::optional<std::weak_ptr<const void>> owner);
    void complete(std::unique_ptr<Transfer> t);

    Curl_multi* multi_ = nullptr;
    std::map<Curl_easy*, std::unique_ptr<Transfer>> active_;  // by easy handle
    std::vector<std::unique_ptr<Transfer>> failedAtStart_;
    bool waitsForAnswers_ = false;
};

}  // namespace engine
