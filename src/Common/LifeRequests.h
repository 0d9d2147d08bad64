#pragma once
// Friends' life requests as the native social layer lists them, and the
// rules that decide which of them the messages tab shows. Pure functions:
// the side panel asks the native layer, hands the answer here, deletes at
// the social network what the filter says to delete and builds rows of
// what it keeps.
//
// Two types matter: "askforlife" (a friend asks the player for a life) and
// "sendlife" (a friend has sent the player one). A request whose type is
// missing reads as "notype".
//
// The player record remembers to whom a life was sent
// (SendLifeStringListToday) and from whom one was taken
// (GetLifeStringListToday): "nothing" followed by ",<id>" per friend. The
// lists only grow, so once answered, a friend's later asks (or gifts) are
// deleted unseen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lib/Value.h"

inline constexpr const char* kAskForLife = "askforlife";
inline constexpr const char* kSendLife = "sendlife";
inline constexpr const char* kNoType = "notype";

struct LifeRequest {
    std::string fromId, fromName, requestId;
    std::string type;
    // The id of the application the request belongs to (iPhone records);
    // empty in Android records, which do not carry it.
    std::string objectId;
    // Seconds since the epoch: the record's own time on Android, local
    // midnight of the creation date on the iPhone.
    double createdTime = 0;
    bool operator==(const LifeRequest&) const = default;
};

// Android text: records joined by "$", each from_id, from_name, request_id,
// type and created_time joined by "#"; empty pieces do not count. A "#"
// inside the name is kept (the id comes first and the last three fields are
// fixed). A record with fewer fields, an id that cannot be a social id or a
// time that is no whole number of seconds is dropped with a warning: it is
// left at the social network, since its request id cannot be trusted.
std::vector<LifeRequest> readAndroidRequests(std::string_view text);

// iPhone text: JSON whose "data" is a list of request objects (`from.id`,
// `from.name`, `id`, `application.id`, `data` for the type, `created_time`
// beginning "YYYY-MM-DD"). Nothing when the text is no such JSON. Objects
// missing an id, a sender id or a readable date are dropped with a warning.
std::optional<std::vector<LifeRequest>> readIosRequests(std::string_view text);

// Local midnight (TZ honoured) of the date a created_time text begins with
// ("2026-12-28T10:00:00+0000": year, month, then the two characters after
// the second "-" as the day); nothing when it holds no valid date.
std::optional<double> localMidnightOf(std::string_view createdTime);

// A social id as the game stores and joins it: 1 to 64 letters, digits,
// "_", "-" or "."; never "," (the today-lists are joined by it).
bool isSocialId(std::string_view id);

// --- the today-lists ---------------------------------------------------------

// Whether id is one of the ids of a list text, matched whole ("12" is not in
// "nothing,123").
bool lifeListHas(const Value& list, std::string_view id);
// The list with ",id" appended ("nothing" while unset); unchanged when the
// id is already there.
std::string lifeListWith(const Value& list, std::string_view id);

// SendLifeStringListToday / GetLifeStringListToday of UserData: read, and
// append-and-save (default upload and flush). Appending an id that is no
// social id changes nothing.
bool lifeSentTo(std::string_view id);
bool lifeTakenFrom(std::string_view id);
void recordLifeSent(std::string_view id);
void recordLifeTaken(std::string_view id);

// --- the filter --------------------------------------------------------------

struct LifeRequestFilter {
    Value sentTo;     // SendLifeStringListToday
    Value takenFrom;  // GetLifeStringListToday
    double now = 0;   // seconds since the epoch
    // iPhone: the game's own application id; requests of any other
    // application are left alone. Nothing on Android, whose records carry
    // no application id.
    std::optional<std::string> appId;
    // Whether a sender is one of the player's friends. A gift from anyone
    // else is neither listed nor deleted.
    std::function<bool(const std::string&)> isFriend;
};

enum class RequestVerdict {
    Keep,
    AlreadySent,   // an ask from a friend the player has sent a life to
    AlreadyTaken,  // a gift from a friend the player has taken one from
    NoType,
    Repeat,        // same sender and type (and app) as a request kept before it
    Stale,         // older than a week
    UnknownType,
    LeftAlone,     // another application's, or a gift from no friend: not ours to delete
};

struct FilteredRequests {
    std::vector<LifeRequest> kept;
    // Request ids to delete at the social network, in the order met, each
    // with the rule that condemned it.
    std::vector<std::pair<std::string, RequestVerdict>> deleted;
};

inline constexpr double kRequestMaxAge = 604800;  // seconds: a week

// The rules, first that holds wins: another application's request is left
// alone; an ask from a friend already sent a life, a gift from a friend
// already taken from, a typeless request, a repeat, a request more than a
// week old and an unknown type are deleted. A repeat is judged against the
// requests kept so far, so a stale request never hides a fresh one from the
// same sender. A gift from no friend that passes every rule is left alone.
FilteredRequests filterLifeRequests(const std::vector<LifeRequest>& requests, const LifeRequestFilter& filter);
