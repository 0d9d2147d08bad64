#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: scripted answers by method
// and path, an optional delay per answer (for timeouts), and a record of what
// it received. One thread accepts; each connection gets its own thread, so a
// slow answer holds up no other. Stops (and joins) in its destructor.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // before '?'
    std::string query;   // after '?', empty when none
    HeaderList headers;
    std::string body;

    // The first header of that name (any letter case).
    std::optional<std::string> header(std::string_view name) const;
    // The decoded value of a field of a form body (name=value&...).
    std::optional<std::string> formField(std::string_view name) const;
};

struct ScriptedResponse {
    int status = 200;
    std::string reason = "OK";
    HeaderList headers;
    std::string body;
    std::chrono::milliseconds delay{0};  // wait this long before answering
    // Sends the body over and over, without a length, until the client
    // hangs up or the server stops: a hostile server that never ends.
    bool endless = false;
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(std::string_view path = "/") const;

    // Answers method + path (the query is not matched) with response.
    void on(std::string method, std::string path, ScriptedResponse response);
    // Answers every request that no on() matches; without it: 404.
    void setFallback(std::function<ScriptedResponse(const ReceivedRequest&)> fallback);

    std::vector<ReceivedRequest> requests() const;
    // Waits until at least n requests have arrived; false on timeout.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    ScriptedResponse answerFor(const ReceivedRequest& r) const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::thread> connections_;
    std::vector<ReceivedRequest> received_;
    std::vector<std::pair<std::pair<std::string, std::string>, ScriptedResponse>> routes_;
    std::function<ScriptedResponse(const ReceivedRequest&)> fallback_;
};

}  // namespace testsupport
