/*
 * Turns the native layer's answer into LifeRequest records and sorts them into those to show and
 * those to delete. The two readers check ids and times while parsing, so the filter gets records
 * whose ids can be joined into the comma lists. The filter works on the copies of the lists in
 * LifeRequestFilter, while the record functions append to the lists in UserData; a later filter
 * call sees such a change only if it is handed the new lists.
 */
#include "Common/LifeRequests.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include "Common/UserData.h"
#include "Lib/Log.h"
#include "Lib/TableUtil.h"
#include "engine/sys/Json.h"

namespace {

constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxNameLength = 256;
// A request list is a page of some dozens of records; far more is no answer
// the game should build rows for.
constexpr std::size_t kMaxRequests = 500;

// The length check comes before the parse and holds the number to twelve digits, which a double
// keeps exactly. from_chars takes no leading space, and the end check refuses trailing text:
// "1700000000" passes, while " 17", "17e8" and "-5" do not.
std::optional<double> wholeSeconds(std::string_view text) {
    long long n = 0;
    if (text.empty() || text.size() > 12) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return static_cast<double>(n);
}

std::string clipName(std::string name) {
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return name;
}

// Gives null both for a missing key and for a value that is no object, so callers can walk nested
// data without checking kinds first. The pointer aims into o and is good only as long as o lives
// unchanged.
const nlohmann::json* member(const nlohmann::json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// The number 1234 comes back as "1234"; a negative number, a fraction, a boolean or null counts as
// absent.
std::optional<std::string> textMember(const nlohmann::json& o, const char* key) {
    const auto* m = member(o, key);
    if (!m) return std::nullopt;
    if (m->is_string()) return m->get<std::string>();
    // Some answers carry numeric ids as JSON numbers.
    if (m->is_number_unsigned()) return std::to_string(m->get<unsigned long long>());
    return std::nullopt;
}

// The empty text needs its own test, because all_of accepts it and localMidnightOf hands the
// digits to std::stoi, which throws when there are none.
bool isDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string& listText(const Value& list) {
    static const std::string none = "nothing";
    return list.isText() ? list.text() : none;
}

}  // namespace

bool isSocialId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // std::isalnum is undefined for negative values, which bytes above 127 have where char is
        // signed; hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

std::vector<LifeRequest> readAndroidRequests(std::string_view text) {
    std::vector<LifeRequest> out;
    for (const auto& record : splitString(std::string(text), "$")) {
        auto f = splitString(record, "#");
        // Five fields are the least at which the indexes from the front and those from the back do
        // not overlap. Since empty pieces do not count, a record with an empty name has only four
        // and is skipped too.
        if (f.size() < 5) {
            Log::w("life requests: a native record with %zu of 5 fields is skipped", f.size());
            continue;
        }
        LifeRequest r;
        r.fromId = f[0];
        // A "#" inside the name split it: the id leads and the last three
        // fields are fixed, so what lies between is the name.
        std::string name = f[1];
        // "77#Ann#B#r9#askforlife#1700000000" has six fields, so the loop runs once, for i = 2,
        // and the name becomes "Ann#B".
        for (std::size_t i = 2; i + 3 < f.size(); ++i) name += "#" + f[i];
        r.fromName = clipName(std::move(name));
        r.requestId = f[f.size() - 3];
        r.type = f[f.size() - 2];
        auto t = wholeSeconds(f.back());
        if (!isSocialId(r.fromId) || !isSocialId(r.requestId) || !t) {
            Log::w("life requests: a native record with an unreadable id or time is skipped");
            continue;
        }
        r.createdTime = *t;
        out.push_back(std::move(r));
        // The limit counts the records kept; skipped ones do not use it up.
        if (out.size() == kMaxRequests) {
            Log::w("life requests: only the first %zu native records are read", kMaxRequests);
            break;
        }
    }
    return out;
}

std::optional<double> localMidnightOf(std::string_view createdTime) {
    auto d1 = createdTime.find('-');
    if (d1 == std::string_view::npos) return std::nullopt;
    auto d2 = createdTime.find('-', d1 + 1);
    if (d2 == std::string_view::npos) return std::nullopt;
    std::string_view y = createdTime.substr(0, d1), m = createdTime.substr(d1 + 1, d2 - d1 - 1);
    // d2 + 1 is at most the text's length, so substr cannot throw. A text that ends at the second
    // "-" gives an empty day, which isDigits refuses.
    std::string_view d = createdTime.substr(d2 + 1, 2);
    // A one-digit day ends where the digits do ("2026-1-5T...").
    if (d.size() == 2 && !std::isdigit(static_cast<unsigned char>(d[1]))) d = d.substr(0, 1);
    if (y.size() != 4 || !isDigits(y) || m.empty() || m.size() > 2 || !isDigits(m) || !isDigits(d))
        return std::nullopt;
    int year = std::stoi(std::string(y)), month = std::stoi(std::string(m)), day = std::stoi(std::string(d));
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // -1 lets mktime find out whether summer time holds on that date; a fixed 0 would move
    // midnight by an hour in summer where clocks change.
    tm.tm_isdst = -1;
    tzset();
    std::time_t t = std::mktime(&tm);
    // mktime moves 31 February on to March: such a date is no date.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day || tm.tm_mon != month - 1) return std::nullopt;
    return static_cast<double>(t);
}

// An empty "data" list gives an empty vector, which differs from nothing: nothing means that the
// answer could not be read.
std::optional<std::vector<LifeRequest>> readIosRequests(std::string_view text) {
    auto doc = engine::parseJson(text, "native request list", {.maxBytes = 1024 * 1024, .maxDepth = 16});
    if (!doc) return std::nullopt;
    const auto* data = member(*doc, "data");
    if (!data || !data->is_array()) {
        Log::w("life requests: the native request list has no \"data\" list");
        return std::nullopt;
    }
    std::vector<LifeRequest> out;
    for (const auto& o : *data) {
        LifeRequest r;
        const auto* from = member(o, "from");
        auto fromId = from ? textMember(*from, "id") : std::nullopt;
        auto id = textMember(o, "id");
        auto created = textMember(o, "created_time");
        auto midnight = created ? localMidnightOf(*created) : std::nullopt;
        if (!fromId || !isSocialId(*fromId) || !id || !isSocialId(*id) || !midnight) {
            Log::w("life requests: a native request without a sender, an id or a date is skipped");
            continue;
        }
        r.fromId = *fromId;
        // from cannot be null here, since fromId is set only through it.
        r.fromName = clipName(textMember(*from, "name").value_or(""));
        r.requestId = *id;
        const auto* app = member(o, "application");
        r.objectId = app ? textMember(*app, "id").value_or("") : "";
        auto type = member(o, "data");
        // Unlike an id, a type given as a number is not converted: anything but a string reads as
        // "notype".
        r.type = type && type->is_string() ? type->get<std::string>() : kNoType;
        r.createdTime = *midnight;
        out.push_back(std::move(r));
        if (out.size() == kMaxRequests) {
            Log::w("life requests: only the first %zu native requests are read", kMaxRequests);
            break;
        }
    }
    return out;
}

bool lifeListHas(const Value& list, std::string_view id) {
    if (id.empty()) return false;
    const auto pieces = splitString(listText(list), ",");
    return std::find(pieces.begin(), pieces.end(), id) != pieces.end();
}

// "nothing" and the id "12" give "nothing,12"; adding "15" then gives "nothing,12,15".
std::string lifeListWith(const Value& list, std::string_view id) {
    if (lifeListHas(list, id)) return listText(list);
    return listText(list) + "," + std::string(id);
}

namespace {
// An id holding "," would read back as two friends, so the check comes first. A known id returns
// early and spares an upload and a flush of unchanged text. The new text is complete before
// saveString runs, so the reference to the old value is not read after the change.
void appendTo(const char* key, std::string_view id) {
    if (!isSocialId(id)) {
        Log::w("%s: an id that is no social id is not recorded", key);
        return;
    }
    const Value& list = UserData.get(key);
    if (lifeListHas(list, id)) return;
    UserData.saveString(key, key, lifeListWith(list, id));
}
}  // namespace

bool lifeSentTo(std::string_view id) { return lifeListHas(UserData.get("SendLifeStringListToday"), id); }
bool lifeTakenFrom(std::string_view id) { return lifeListHas(UserData.get("GetLifeStringListToday"), id); }
void recordLifeSent(std::string_view id) { appendTo("SendLifeStringListToday", id); }
void recordLifeTaken(std::string_view id) { appendTo("GetLifeStringListToday", id); }

namespace {

std::string keyOf(const LifeRequest& r, bool withApp) {
    // Separated, so that sender "12" with type "3..." is not sender "123".
    std::string k = r.fromId + '\n' + r.type;
    if (withApp) k += '\n' + r.objectId;
    return k;
}

// Adds nothing to keptKeys itself; the caller does so for a kept request, and the next call sees
// it. The order decides the verdict: an ask from a friend in sentTo is AlreadySent even when it is
// also ten days old.
RequestVerdict judge(const LifeRequest& r, const LifeRequestFilter& f, const std::vector<std::string>& keptKeys) {
    // Another application's request is not ours to delete, whatever it holds.
    if (f.appId && r.objectId != *f.appId) return RequestVerdict::LeftAlone;
    if (r.type == kAskForLife && lifeListHas(f.sentTo, r.fromId)) return RequestVerdict::AlreadySent;
    if (r.type == kSendLife && lifeListHas(f.takenFrom, r.fromId)) return RequestVerdict::AlreadyTaken;
    if (r.type == kNoType) return RequestVerdict::NoType;
    if (tableContain(keptKeys, keyOf(r, f.appId.has_value()))) return RequestVerdict::Repeat;
    // The comparison is strict: a request exactly 604800 seconds old still passes.
    if (f.now - r.createdTime > kRequestMaxAge) return RequestVerdict::Stale;
    if (r.type != kAskForLife && r.type != kSendLife) return RequestVerdict::UnknownType;
    // An empty std::function throws when called, so it is tested first; without one, a gift that
    // gets this far is left alone.
    if (r.type == kSendLife && !(f.isFriend && f.isFriend(r.fromId))) return RequestVerdict::LeftAlone;
    return RequestVerdict::Keep;
}

}  // namespace

// Makes one pass in the order given, so of two otherwise valid requests with the same key the
// earlier in the list is kept, whatever their times.
FilteredRequests filterLifeRequests(const std::vector<LifeRequest>& requests, const LifeRequestFilter& filter) {
    FilteredRequests out;
    std::vector<std::string> keptKeys;
    for (const auto& r : requests) {
        switch (auto v = judge(r, filter, keptKeys)) {
            case RequestVerdict::Keep:
                keptKeys.push_back(keyOf(r, filter.appId.has_value()));
                out.kept.push_back(r);
                break;
            case RequestVerdict::LeftAlone:
                break;
            // Each verdict without a case of its own leads to a deletion, so a new RequestVerdict
            // value deletes requests unless it gets a case above.
            default:
                out.deleted.emplace_back(r.requestId, v);
        }
    }
    return out;
}
