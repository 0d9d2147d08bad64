/*
 * Talks to two servers: an account service, reached by signed posts, and a score server, which
 * takes progress uploads and answers ranking and progress queries. A request builds its address
 * from settings, goes out through engine::HttpClient, and its answer, where one is wanted, passes
 * through a read function that keeps unreadable apart from empty. The score uploads and the
 * progress query do nothing while UPLOAD_DATA is off; the rankings and the account calls do not
 * look at that switch. mirrorSaves ties single-key saves to the uploads through DataSignals.
 */
#include "Common/MyServer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/Analytics.h"
#include "Common/DataSignals.h"
#include "Common/GameSaver.h"
#include "Conf/Config.h"
#include "Lib/DeviceQueries.h"
#include "Lib/JsonNumber.h"
#include "Lib/Log.h"
#include "Lib/Settings.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Json.h"
#include "engine/sys/Md5.h"

MyServer gMyServer;

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

// The base address that cannot be reached: the real one is a setting.
const char* const kDefaultAccountService = "https://account.orbalon.invalid/api.php";
const char* const kDefaultScoreHost = "scores.orbalon.invalid";
const char* const kDefaultScorePort = "80";
const char* const kDefaultFriendsPort = "801";

// HTTPS anywhere; plain HTTP only to this machine, where nothing crosses a
// network. Settings are never logged, so neither is the address.
bool acceptableBase(const std::string& base) {
    constexpr std::string_view https = "https://", http = "http://";
    if (base.starts_with(https)) return base.size() > https.size();
    if (!base.starts_with(http)) return false;
    std::string_view rest = std::string_view(base).substr(http.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // What stands before "@" is user information and the real host follows it, so
    // "localhost:1@other" must not count as localhost.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    // An IPv6 address holds colons itself, so it is cut after its closing bracket. If the bracket
    // is missing, npos + 1 wraps to 0, the host is empty and the address is refused.
    if (host.starts_with("[")) host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Works byte by byte: a space becomes "%20", and a letter of two UTF-8 bytes such as C3 A9 becomes
// "%C3%A9". The loop variable is unsigned so that c >> 4 stays an index from 0 to 15.
std::string encodeComponent(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keys and values are encoded before they are joined, so a "&" or "=" inside a value cannot start
// a new field: the id "a&b" gives "id=a%26b". Query strings and post bodies both use this form.
std::string formOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += encodeComponent(k) + "=" + encodeComponent(v);
    }
    return out;
}

nlohmann::json jsonOf(const Value& v) {
    if (v.isBool()) return v.isTrue();
    if (v.isNumber()) {
        double d = v.number();
        // Whole numbers go out as integers, 5 and not 5.0. The bound lies just below 2^53, up to
        // which a double holds each whole number exactly, and keeps the cast in range; infinity
        // fails the bound and NaN fails the equality.
        if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<long long>(d);
        return d;
    }
    if (v.isText()) return v.text();
    return nullptr;
}

// Runs fn in the next frame, as a completion would.
void later(std::function<void()> fn) {
    engine::Director::instance().getScheduler().schedule([fn = std::move(fn)](float) { fn(); }, 0, 0);
}

// --- the account service ---

void sendSigned(const std::string& path, std::optional<std::string> body,
                std::function<void(const HttpResponse&)> done) {
    const std::string base = Settings::get("ACCOUNT_SERVICE_URL", kDefaultAccountService);
    if (!acceptableBase(base)) {
        Log::w("account service: the setting ACCOUNT_SERVICE_URL is no HTTPS address; %s not sent", path.c_str());
        // The failure goes through later(), so done runs after sendSigned has returned and the
        // caller has finished its own step.
        later([done = std::move(done)] {
            HttpResponse failed;
            failed.error = "no usable account service address";
            done(failed);
        });
        return;
    }
    const std::string appId = Settings::get("ACCOUNT_APP_ID", "");
    const std::string secret = Settings::get("ACCOUNT_APP_SECRET", "");
    // Made into text once, because the header and the sign must carry the same timestamp for the
    // sign to be checkable.
    const std::string timestamp = std::to_string(static_cast<long long>(std::floor(engine::clock::now())));
    // Names and values are hashed as one run of text, so their order and spelling are part of the
    // sign, and changing either gives another hash. The secret enters only the hash; the headers
    // carry the app id, the sign and the timestamp.
    const std::string sign =
        engine::md5Hex("x_token" + std::string() + "x_timestamp" + timestamp + "x_appid" + appId + "x_secret" + secret);

    HttpRequest r;
    r.method = "POST";
    r.url = base + path;
    r.headers = {{"appid", appId}, {"sign", sign}, {"timestamp", timestamp}};
    // getAdConfig posts without a body, so the content type is given only where there is one.
    if (body) r.headers.emplace_back("Content-Type", "application/json");
    r.body = std::move(body);
    engine::HttpClient::instance().send(std::move(r), std::move(done));
}

// resp.ok tells whether an answer came at all, whatever its status: a 404 gives "status 404".
std::string failureOf(const HttpResponse& resp) {
    return resp.ok ? "status " + std::to_string(resp.status) : std::string("no answer");
}

// The answer's JSON object, or nothing (logged) when it is none. The
// game's answers are a few KB of flat objects; the limits keep a hostile
// one (nested 200,000 deep, say) from overflowing the stack when copied.
std::optional<nlohmann::json> answerObject(const std::string& body, const char* what) {
    auto doc = engine::parseJson(body, what, {.maxBytes = 256 * 1024, .maxDepth = 16});
    // Callers look members up by key, so valid JSON such as [1,2] or 5 is turned away here.
    if (doc && !doc->is_object()) {
        Log::w("%s is not a JSON object", what);
        return std::nullopt;
    }
    return doc;
}

// --- the score server ---

bool uploadsOn() { return Config.get("UPLOAD_DATA").isTrue(); }

// The player's social-network id as text; nothing (logged) without one.
std::optional<std::string> idOf(const Value& id, const char* op) {
    // An empty text counts as no id, like a value that is neither text nor number.
    if (id.isText() && !id.text().empty()) return id.text();
    if (id.isNumber()) return id.describe();
    Log::w("score server: %s without a social-network id; not sent", op);
    return std::nullopt;
}

std::string scoreUrl(const std::string& script) {
    return "http://" + Settings::get("SCORE_SERVER_HOST", kDefaultScoreHost) + ":" +
           Settings::get("SCORE_SERVER_PORT", kDefaultScorePort) + "/orbalon/" + script;
}

// Without done the answer is dropped unread, so an upload that fails is neither reported nor
// repeated here. Only the query is encoded; the script name goes into the path as it is.
void scoreGet(const std::string& script, const std::vector<std::pair<std::string, std::string>>& query,
              std::function<void(const HttpResponse&)> done = {}) {
    HttpRequest r;
    r.url = scoreUrl(script) + "?" + formOf(query);
    engine::HttpClient::instance().send(std::move(r), [done = std::move(done)](const HttpResponse& resp) {
        if (done) done(resp);
    });
}

void scorePost(const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields) {
    HttpRequest r;
    r.method = "POST";
    r.url = scoreUrl(script);
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    r.body = formOf(fields);
    engine::HttpClient::instance().send(std::move(r), [](const HttpResponse&) {});
}

// A port setting as the decimal text of 1 to 65535; nothing (logged, without
// the value) otherwise, so a bad setting cannot reshape the address.
std::optional<std::string> portSetting(const char* name, const char* fallback) {
    const std::string text = Settings::get(name, fallback);
    int port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end check refuses text after the digits, such as "80/x", which from_chars alone would
    // read as 80.
    if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
        Log::w("score server: the setting %s is no port number; the ranking is not asked for", name);
        return std::nullopt;
    }
    // Written anew from the number, so "0080" becomes "80".
    return std::to_string(port);
}

// A ranking request: its answer is read only when the server answered 200,
// so an error page is never taken for records; onAnswer runs once in every
// case, in a later frame.
void rankGet(const char* what, const char* portName, const char* portDefault, const std::string& pathAndQuery,
             MyServer::RankCallback onAnswer) {
    auto port = portSetting(portName, portDefault);
    if (!port) {
        later([onAnswer = std::move(onAnswer)] {
            if (onAnswer) onAnswer(std::nullopt);
        });
        return;
    }
    HttpRequest r;
    r.url = "http://" + Settings::get("SCORE_SERVER_HOST", kDefaultScoreHost) + ":" + *port + "/orbalon/" +
            pathAndQuery;
    // what is captured as a bare pointer and read when the answer arrives, so callers must pass
    // text that outlives the request, such as a literal.
    engine::HttpClient::instance().send(std::move(r), [what, onAnswer = std::move(onAnswer)](const HttpResponse& resp) {
        std::optional<std::vector<MyServer::RankRecord>> records;
        if (!resp.ok || resp.status != 200)
            Log::w("score server: %s failed (%s); nothing changes", what, failureOf(resp).c_str());
        else
            records = MyServer::readRankAnswer(resp.body);
        if (onAnswer) onAnswer(records);
    });
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and owns nothing.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A plain finite decimal number, the whole text; nothing otherwise.
std::optional<double> decimalOf(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", hence the isfinite test; the end check refuses a
    // number followed by other text, such as "12x".
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The record as the texts the store would hold; values of other kinds are
// left for the restore to refuse.
std::map<std::string, std::string> textsOf(const nlohmann::json& record) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, v] : record.items()) {
        if (v.is_string()) texts[key] = v.get<std::string>();
        else if (v.is_boolean()) texts[key] = v.get<bool>() ? "true" : "false";
        else if (v.is_number()) texts[key] = GameSaver::textOf(Value(v.get<double>()));
    }
    return texts;
}

// The answer as a saved progress; nothing for a failed request or an answer
// that is neither "NoData" nor a record.
std::optional<MyServer::SavedProgress> progressOf(const std::string& body) {
    MyServer::SavedProgress progress;
    // The comparison is exact: "NoData" with a line break after it goes on to the JSON reader and
    // ends as nothing.
    if (body == "NoData") return progress;
    // Anything but a record (an error page, a cut-off answer) is no saved
    // progress: telling the player it was found, or uploading over it, would
    // both be wrong.
    auto record = answerObject(body, "the score server's saved record");
    if (!record) return std::nullopt;
    progress.found = true;
    progress.record = textsOf(*record);
    // The level is kept twice, as text in the record and as a number here; a record without
    // "Level" still counts as found.
    if (auto it = record->find("Level"); it != record->end()) progress.level = jsonNumber(*it);
    return progress;
}

Subscription gMirroredSaves;

}  // namespace

void MyServer::sendLogin(LoginCallback onDone) {
    nlohmann::json body = nlohmann::json::object();
    // Without a device id the login is still sent, with an empty object as its body.
    if (auto id = getDeviceId()) body["onlyid"] = *id;
    sendSigned("/user/login", body.dump(), [onDone = std::move(onDone)](const HttpResponse& resp) {
        // A status of 200 always yields a number, 0 even for a body that cannot be read; the
        // callback gets nothing only when no such answer came.
        if (resp.ok && resp.status == 200) {
            int result = readLoginAnswer(resp.text());
            if (onDone) onDone(result);
            return;
        }
        // The transport's error names the host, a setting: only the status is told.
        Log::w("account service: login failed (%s)", failureOf(resp).c_str());
        if (onDone) onDone(std::nullopt);
        // The event carries the status, or 0 when no answer came.
        Analytics::recEventValue("LoginServerFailed", resp.ok ? Value(static_cast<double>(resp.status)) : Value(0));
    });
}

void MyServer::getAdConfig(ConfigCallback onConfig) {
    sendSigned("/user/getconfig", std::nullopt, [onConfig = std::move(onConfig)](const HttpResponse& resp) {
        if (!resp.ok || resp.status != 200) {
            Log::w("account service: the ad configuration could not be fetched (%s)", failureOf(resp).c_str());
            if (onConfig) onConfig(std::nullopt);
            return;
        }
        auto data = readConfigAnswer(resp.text());
        // A failed request calls onConfig with nothing, and so does a good answer without data. An
        // answer that is unreadable or carries an error code does not call it at all, so a caller
        // must not wait for the callback.
        if (data && onConfig) onConfig(*data);
    });
}

int MyServer::readLoginAnswer(const std::string& body) {
    std::optional<double> code;
    if (auto doc = answerObject(body, "the account service's login answer")) {
        if (auto it = doc->find("code"); it != doc->end()) code = jsonNumber(*it);
    }
    // A missing code leaves the optional empty, which equals no number, so the result is 0.
    return code == kLoginCodeKnown ? kLoginCodeKnown : 0;
}

// The outer optional tells whether the answer is usable, the inner one whether it holds data:
// {"code":0} gives an outer value with nothing inside, {"code":1} gives nothing at all.
std::optional<std::optional<nlohmann::json>> MyServer::readConfigAnswer(const std::string& body) {
    auto doc = answerObject(body, "the account service's configuration answer");
    if (!doc) return std::nullopt;
    auto code = doc->find("code");
    // The code has to be a JSON number; "0" as text is refused like a missing one.
    if (code == doc->end() || !code->is_number() || code->get<double>() != 0) {
        Log::w("account service: the configuration answer carries an error code; nothing applied");
        return std::nullopt;
    }
    std::optional<nlohmann::json> data;
    if (auto it = doc->find("data"); it != doc->end() && !it->is_null()) data = std::move(*it);
    return data;
}

std::optional<MyServer::SavedProgress> MyServer::readProgressAnswer(const std::string& body) {
    return progressOf(body);
}

// Reads records of the form id,number joined by "-": "77,1200-81,950" gives 77 with 1200 and 81
// with 950. As "-" ends a record, neither part can hold one: "77,-5" falls into "77," and "5", and
// both are skipped.
std::optional<std::vector<MyServer::RankRecord>> MyServer::readRankAnswer(const std::string& body) {
    std::string text;
    text.reserve(body.size());
    for (char c : body) {
        // A zero byte is replaced by four visible characters: a quote, a backslash, the digit 0
        // and a quote.
        if (c == '\0') text += "'\\0'";
        else text += c;
    }
    if (trimmed(text).empty()) return std::nullopt;

    std::vector<RankRecord> records;
    std::size_t pieces = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('-');
        std::string_view piece = trimmed(rest.substr(0, cut));
        // After the last "-" find gives npos: the piece has taken all that was left, and the empty
        // view ends the loop.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // Empty pieces are not counted, so a doubled or trailing "-" causes no warning.
        if (piece.empty()) continue;
        ++pieces;
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos) continue;
        std::string_view id = trimmed(piece.substr(0, comma));
        std::string_view number = piece.substr(comma + 1);
        // Fields after a second comma are ignored: "77,1200,x" still gives 1200.
        number = number.substr(0, number.find(','));
        auto value = decimalOf(number);
        if (id.empty() || !value) continue;
        records.push_back({std::string(id), *value});
    }
    if (records.size() < pieces)
        Log::w("score server: %zu of %zu ranking records are no id and number; skipped", pieces - records.size(), pieces);
    // Pieces of which none could be read make a failed answer, while separators alone, such as
    // "-", make an empty list.
    if (pieces > 0 && records.empty()) return std::nullopt;
    return records;
}

// Ids are joined by the separator that the ranking answer also uses, so one that holds it could
// not be told from two: 77, a-b and 81 give "77-81". The joining "-" is added after encoding, and
// refused ids are only counted in the log, not named.
std::string MyServer::rankIds(const std::vector<std::string>& ids) {
    std::string out;
    std::size_t refused = 0;
    for (const auto& id : ids) {
        if (id.empty() || id.find_first_of("-,") != std::string::npos) {
            ++refused;
            continue;
        }
        if (!out.empty()) out += '-';
        out += encodeComponent(id);
    }
    if (refused) Log::w("score server: %zu social ids cannot be sent (empty, or holding \"-\" or \",\"); left out", refused);
    return out;
}

// An empty or wholly refused list of ids still sends the request, with nothing after "ids=".
void MyServer::getRank(int level, const std::vector<std::string>& ids, RankCallback onAnswer) {
    rankGet("the friends' scores of a level", "SCORE_SERVER_PORT", kDefaultScorePort,
            "get_rank.php?level=" + std::to_string(level) + "&ids=" + rankIds(ids), std::move(onAnswer));
}

void MyServer::getFriendsLevelRank(const std::vector<std::string>& ids, RankCallback onAnswer) {
    rankGet("the friends' levels", "SCORE_SERVER_FRIENDS_PORT", kDefaultFriendsPort,
            "get_friends_level_rank.php?ids=" + rankIds(ids), std::move(onAnswer));
}

void MyServer::submitScore(const Value& id, const Value& level, const Value& score) {
    if (!uploadsOn()) return;
    if (auto i = idOf(id, "submitScore"))
        scoreGet("submit_score.php",
                 {{"id", *i}, {"level", GameSaver::textOf(level)}, {"score", GameSaver::textOf(score)}});
}

void MyServer::submitLevel(const Value& id, const Value& level) {
    if (!uploadsOn()) return;
    if (auto i = idOf(id, "submitLevel"))
        scoreGet("submit_level.php", {{"id", *i}, {"level", GameSaver::textOf(level)}});
}

void MyServer::saveData(const Value& id, const Value& key, const Value& value) {
    if (!uploadsOn()) return;
    if (auto i = idOf(id, "saveData"))
        scoreGet("save_data.php", {{"id", *i}, {"key", GameSaver::textOf(key)}, {"val", GameSaver::textOf(value)}});
}

// The record goes out as the caller wrote it, with only the form encoding added.
void MyServer::saveAllData(const Value& id, const std::string& record) {
    if (!uploadsOn()) return;
    if (auto i = idOf(id, "saveAllData")) scorePost("save_all_data.php", {{"id", *i}, {"data", record}});
}

void MyServer::saveMultiData(const Value& id, const std::map<std::string, Value>& changes) {
    if (!uploadsOn()) return;
    auto i = idOf(id, "saveMultiData");
    if (!i) return;
    nlohmann::json data = nlohmann::json::object();
    // Values keep their kinds here, a number as a number and a boolean as a boolean, whereas
    // saveData sends each value as text. An empty map still posts "{}".
    for (const auto& [k, v] : changes) data[k] = jsonOf(v);
    scorePost("save_multi_data.php", {{"id", *i}, {"data", data.dump()}});
}

// onAnswer stays uncalled when uploads are off, when there is no id, when the request fails and
// when the answer is unreadable, so silence marks a failure. "NoData" does reach the caller, as a
// progress that was not found.
void MyServer::getProgressData(const Value& id, ProgressCallback onAnswer) {
    if (!uploadsOn()) return;
    auto i = idOf(id, "getProgressData");
    if (!i) return;
    scoreGet("get_data.php", {{"id", *i}}, [onAnswer = std::move(onAnswer)](const HttpResponse& resp) {
        if (!resp.ok || resp.status != 200) return;
        auto progress = progressOf(resp.text());
        if (!progress) return;
        if (onAnswer) onAnswer(*progress);
    });
}

void MyServer::mirrorSaves() {
    // A second subscription would upload each save twice, so the first one is kept. The upload
    // switch is read in saveData at each save, so subscribing while it is off does no harm and
    // turning it on later takes effect.
    if (gMirroredSaves) return;
    gMirroredSaves = DataSignals::singleKeyUpload.subscribe(
        [](const std::string& id, const std::string& key, const std::string& text) { saveData(id, key, text); });
}
