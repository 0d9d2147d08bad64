/*
 * Serves scripted HTTP answers on a loopback port. The acceptor thread hands every accepted
 * connection to a thread of its own, which reads one request, picks the answer, records the
 * request, waits out the delay and replies before closing. The mutex guards the routes, the
 * fallback, the record and the list of connection threads. Blocking waits are cut into short
 * slices that check stopping_, so that stop() can join the threads soon.
 */
#include "LocalHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/sys/Text.h"

namespace testsupport {

namespace {

// Bounds the whole buffered request, head included, and separately the length a client announces.
constexpr std::size_t kMaxRequestBytes = 16 * 1024 * 1024;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads more bytes into buf; false when the peer closed, failed or went quiet
// for too long, or the server is stopping.
bool readMore(int fd, std::string& buf, const std::atomic<bool>& stopping) {
    // Waits in slices of 50 ms, up to 100 of them, so a stop is noticed early. Each call starts
    // the count again, so the limit is on silence and not on the whole request.
    for (int waited = 0; waited < 5000 && !stopping; waited += 50) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR) return false;
        if (r <= 0) continue;
        char chunk[4096];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<std::size_t>(n));
        return buf.size() <= kMaxRequestBytes;
    }
    return false;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
        // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a client that
        // hung up into an error here instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (engine::equalsIgnoreCase(k, name)) return v;
    return std::nullopt;
}

namespace {

std::string percentDecoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Two characters must follow the '%': "%41" becomes "A", while the '%' in "%4" is copied
        // as it stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ReceivedRequest::formField(std::string_view name) const {
    std::string_view rest = body;
    while (!rest.empty()) {
        std::string_view pair = rest.substr(0, rest.find('&'));
        // Drops the pair and its '&'. The last pair has no '&', so min keeps the removal within
        // the text.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        auto eq = pair.find('=');
        // Without '=' the whole pair is the name and the value is empty, which differs from the
        // nullopt of an absent field. The first match wins.
        if (percentDecoded(pair.substr(0, eq)) == name)
            return eq == std::string_view::npos ? std::string() : percentDecoded(pair.substr(eq + 1));
    }
    return std::nullopt;
}

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers in parallel test runs do not collide.
    // getsockname below reads back which one it was.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop uses the listening socket at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::on(std::string method, std::string path, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    routes_.push_back({{std::move(method), std::move(path)}, std::move(response)});
}

void LocalHttpServer::setFallback(std::function<ScriptedResponse(const ReceivedRequest&)> fallback) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(fallback);
}

std::vector<ReceivedRequest> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool LocalHttpServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return received_.size() >= n; });
}

void LocalHttpServer::stop() {
    // Only the first call does the work, so the destructor may follow an explicit stop().
    if (stopping_.exchange(true)) return;
    // Once the acceptor is joined, no connection thread can be added and the socket is no longer
    // polled, so it can be closed and the list taken.
    if (acceptor_.joinable()) acceptor_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    std::vector<std::thread> threads;
    {
        // The threads are moved out under the lock but joined without it, since a connection still
        // finishing needs the same mutex to record its request.
        std::lock_guard lock(mutex_);
        threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
}

void LocalHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

ScriptedResponse LocalHttpServer::answerFor(const ReceivedRequest& r) const {
    std::function<ScriptedResponse(const ReceivedRequest&)> fallback;
    {
        std::lock_guard lock(mutex_);
        // Routes are tried in the order they were added, so a second on() for the same method and
        // path does not replace the first.
        for (const auto& [key, response] : routes_)
            if (key.first == r.method && key.second == r.path) return response;
        fallback = fallback_;
    }
    // Outside the lock: a fallback may look at what the server received.
    if (fallback) return fallback(r);
    ScriptedResponse notFound;
    notFound.status = 404;
    notFound.reason = "Not Found";
    notFound.body = "not found";
    return notFound;
}

void LocalHttpServer::serve(int fd) {
    std::string buf;
    std::size_t headerEnd;
    while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(fd, buf, stopping_)) return;

    ReceivedRequest r;
    std::string_view head(buf.data(), headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    // A request line without two spaces is dropped: the connection closes with no answer and
    // nothing is recorded. With no space at all, sp1 + 1 wraps to 0 and the second search finds
    // none either.
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return;
    r.method = requestLine.substr(0, sp1);
    r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    if (q != std::string::npos) r.query = r.target.substr(q + 1);

    std::size_t contentLength = 0;
    std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(trim(line.substr(0, colon)));
            std::string value(trim(line.substr(colon + 1)));
            if (engine::equalsIgnoreCase(name, "Content-Length")) contentLength = std::strtoull(value.c_str(), nullptr, 10);
            r.headers.emplace_back(std::move(name), std::move(value));
        }
        pos = end + 2;
    }
    if (contentLength > kMaxRequestBytes) return;
    // Bytes after the blank line may already have arrived with the head, so only the remainder is
    // read.
    std::size_t bodyStart = headerEnd + 4;
    while (buf.size() - bodyStart < contentLength)
        if (!readMore(fd, buf, stopping_)) return;
    r.body = buf.substr(bodyStart, contentLength);

    ScriptedResponse answer = answerFor(r);
    {
        std::lock_guard lock(mutex_);
        // Recorded after the answer is chosen but before the delay. A fallback therefore does not
        // yet find its own request in requests(), while waitForRequests can return before a slow
        // answer is sent.
        received_.push_back(r);
    }
    arrived_.notify_all();

    for (auto waited = std::chrono::milliseconds(0); waited < answer.delay && !stopping_;
         waited += std::chrono::milliseconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopping_) return;

    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
    for (const auto& [k, v] : answer.headers) out += k + ": " + v + "\r\n";
    if (answer.endless) {
        if (!sendAll(fd, out + "Connection: close\r\n\r\n")) return;
        const std::string chunk = answer.body.empty() ? std::string(64 * 1024, 'x') : answer.body;
        while (!stopping_ && sendAll(fd, chunk)) {
        }
        return;
    }
    out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    // A HEAD answer announces the body's length but carries no body.
    if (r.method != "HEAD") out += answer.body;
    sendAll(fd, out);
}

}  // namespace testsupport
