/*
 * Runs HTTP requests through one libcurl multi handle. start() checks a request and hands it to
 * libcurl; data then moves only while poll() runs, and poll() ends by calling the callbacks of
 * what has finished. Requests refused at the start take the same way out, so a callback does not
 * run inside send(). Each Transfer owns its libcurl handle and the buffers libcurl points to, and
 * waits in active_ under that handle.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
// Typed handles, as the header declares them.
#define CURL_STRICTER
#include <curl/curl.h>
#include <exception>

#include "engine/sys/Log.h"
#include "engine/sys/Text.h"

namespace engine {

namespace {

// Returns a view into the same text, so it lasts only as long as that text. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The limit for one transfer's headers together, counted over all the answers it passes through,
// since headerBytes is not reset at a new status line.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// An HTTP method is a token: no spaces, no separators.
bool isToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

}  // namespace

// Gives the first match when a header is repeated; later ones can be read from headers itself.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (equalsIgnoreCase(k, name)) return v;
    return std::nullopt;
}

// Kept behind a unique_ptr so that its address stays the same: libcurl holds pointers to it and to
// its errorBuffer while the transfer runs.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback callback;
    // The outer optional tells "no owner given" from "owner gone". An empty weak_ptr also counts
    // as expired, so without it requests sent with no owner would lose their callbacks.
    std::optional<std::weak_ptr<const void>> owner;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;  // the answer passed its cap, or its headers theirs
    std::size_t headerBytes = 0;

    // The handle goes before the header list, which it may still refer to. It must have left the
    // multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        count *= size;  // size is 1, as libcurl documents
        // Comparing with the room left avoids a sum that could overflow, and the body never passes
        // the cap, so the difference cannot wrap. With a cap of 100 and 90 bytes held, 10 more fit
        // and 11 end the transfer.
        if (count > t->request.maxAnswerBytes - t->response.body.size()) {
            // Returning less than was handed in makes libcurl end the transfer.
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, count);
        return count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        // An endless stream of header lines is as hostile as an endless body.
        t->headerBytes += size * count;
        if (t->headerBytes > kMaxHeaderBytes) {
            t->tooLarge = true;
            return 0;
        }
        std::string_view line = trim(std::string_view(data, size * count));
        if (line.starts_with("HTTP/")) {
            // A new status line (after a 100 Continue, say): what came before
            // belonged to another answer.
            t->response.headers.clear();
            t->response.statusText.clear();
            size_t sp1 = line.find(' ');
            size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not
            // Found". "HTTP/2 200" has no second space and leaves it empty.
            if (sp2 != std::string_view::npos) t->response.statusText = trim(line.substr(sp2 + 1));
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                             std::string(trim(line.substr(colon + 1))));
        }
        return size * count;
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) log::error("libcurl could not be initialised; every request will fail");
    // May be null on failure. start() then fails each request and poll() skips its loop.
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The transfers must leave the multi handle before it is cleaned up.
    cancelAll();
    if (multi_) curl_multi_cleanup(multi_);
}

void HttpClient::send(HttpRequest request, Callback callback) {
    start(std::move(request), std::move(callback), std::nullopt);
}

void HttpClient::send(HttpRequest request, Callback callback, std::weak_ptr<const void> owner) {
    start(std::move(request), std::move(callback), std::move(owner));
}

void HttpClient::start(HttpRequest request, Callback callback,
                       std::optional<std::weak_ptr<const void>> owner) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    t->owner = std::move(owner);
    // Refers into the Transfer on the heap, so it stays valid when failLater moves the unique_ptr.
    const HttpRequest& r = t->request;

    // Failures found here still complete through poll(), like any other.
    auto failLater = [&](std::string why) {
        log::warn("HTTP %s request not sent: %s", r.method.c_str(), why.c_str());
        t->response.error = std::move(why);
        failedAtStart_.push_back(std::move(t));
    };
    if (!isToken(r.method)) return failLater("bad method '" + r.method + "'");
    for (const auto& [name, value] : r.headers) {
        // A line break would let a value add headers of its own.
        if (!isToken(name) || hasLineBreak(value))
            return failLater("bad header '" + name + "'");
    }
    t->easy = curl_easy_init();
    if (!multi_ || !t->easy) return failLater("libcurl is not available");

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Zero and negative values mean 30 seconds; 0.5 becomes 500 milliseconds.
    double timeout = r.timeoutSeconds > 0 ? r.timeoutSeconds : 30;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    // A GET with a body takes the last branch: it is set up as a POST and then renamed. HEAD sends
    // no body even if one is given.
    if (r.method == "GET" && !r.body) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        const std::string& body = r.body ? *r.body : std::string();
        // The size is set before the copy; otherwise libcurl would measure the body with strlen
        // and cut it at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }

    // No "Expect: 100-continue" round trip before large bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    for (const auto& [name, value] : r.headers) {
        // libcurl reads "Name:" without a value as an order to leave that header out; "Name;"
        // sends it empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    if (curl_multi_add_handle(multi_, e) != CURLM_OK)
        return failLater("the transfer could not be started");
    active_.emplace(e, std::move(t));
}

void HttpClient::poll() {
    std::vector<std::unique_ptr<Transfer>> done;
    // Swapping empties the list first, so a request that a callback sends and that fails at once
    // waits for the next poll.
    done.swap(failedAtStart_);

    // Every transfer in active_ was sent before this poll: the callbacks, which
    // may send more, run only at its end.
    for (bool first = true; multi_ && !active_.empty() && (first || waitsForAnswers_); first = false) {
        auto* multi = multi_;
        // Normally there is one pass and no waiting. With waitsForAnswers_ set, the loop goes on
        // until active_ is empty, sleeping up to 50 milliseconds between passes.
        if (!first) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active_.find(msg->easy_handle);
            if (it == active_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active_.erase(it);
            curl_multi_remove_handle(multi, t->easy);
            CURLcode result = msg->data.result;
            if (result == CURLE_OK) {
                // ok means that an answer arrived, whatever its status: a 404 is ok with status
                // 404.
                t->response.ok = true;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
            } else {
                t->response.ok = false;
                if (t->tooLarge) {
                    t->response.error = "the answer is larger than " + std::to_string(t->request.maxAnswerBytes) + " bytes";
                    t->response.body.clear();
                    t->response.headers.clear();
                    log::warn("HTTP %s request failed: %s", t->request.method.c_str(), t->response.error.c_str());
                } else {
                    // The buffer holds the more exact message but may be empty, in which case
                    // libcurl's general text for the code is used.
                    t->response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
                }
                // A failed transfer may have seen a status line before failing;
                // callers must not mistake it for an answer.
                t->response.status = 0;
                t->response.statusText.clear();
            }
            done.push_back(std::move(t));
        }
    }
    // Callbacks run last, so that new requests they send cannot disturb the
    // bookkeeping above.
    for (auto& t : done) complete(std::move(t));
}

void HttpClient::complete(std::unique_ptr<Transfer> t) {
    if (!t->callback) return;
    // Checked right before the call, so an owner destroyed by an earlier callback of the same poll
    // is noticed.
    if (t->owner && t->owner->expired()) return;
    try {
        t->callback(t->response);
    } catch (const std::exception& ex) {
        log::error("HTTP %s callback failed: %s", t->request.method.c_str(), ex.what());
    } catch (...) {
        log::error("HTTP %s callback failed", t->request.method.c_str());
    }
}

// Counts refused requests too, as their callbacks are still to come.
std::size_t HttpClient::pending() const { return active_.size() + failedAtStart_.size(); }

// Drops requests without calling their callbacks. Transfers that a running poll() has already
// collected are not affected and still complete.
void HttpClient::cancelAll() {
    if (multi_) {
        for (auto& [easy, t] : active_)
            curl_multi_remove_handle(multi_, easy);
    }
    active_.clear();
    failedAtStart_.clear();
}

}  // namespace engine
