#pragma once
// The client of the game's two remote parties.
//
// The account service (every build): the login report when Play is tapped
// on the title, and the ad configuration at the end of loading. Both are
// POSTs to the service's base address (a setting, HTTPS; plain HTTP only to
// this machine, for tests) plus the request's path, signed: the header
// "sign" is the MD5 of "x_token" + "" + "x_timestamp" + time stamp +
// "x_appid" + app id + "x_secret" + app secret, with the headers "appid"
// and "timestamp" beside it. The secret never leaves the device and is
// never logged; nor is the sign.
//
// The score and save server (plain HTTP, host and port settings, paths under
// /orbalon/), keyed by the player's social-network id: every upload and the
// record download return at once and send nothing unless UPLOAD_DATA of
// Config is true (it is false as configured). The two ranking requests go
// out whenever they are asked for (the social screens ask only while the
// player is logged in). Every value that goes into a URL or a form body is
// percent-encoded.
//
// Settings: ACCOUNT_SERVICE_URL, ACCOUNT_APP_ID, ACCOUNT_APP_SECRET,
// SCORE_SERVER_HOST, SCORE_SERVER_PORT, SCORE_SERVER_FRIENDS_PORT (the port
// of the friends' level ranking, 801 unless set) (Settings::get). Answers run on the
// game thread, in any order, also after the scene that asked is gone; the
// client keeps no state between requests.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib/Value.h"

class MyServer {
public:
    // The login's outcome: the answer's code when it is 9100002, 0 for any
    // other answer with status 200, nothing when the request failed.
    using LoginCallback = std::function<void(std::optional<int>)>;
    // The configuration answer's `data`, or nothing when the request failed.
    using ConfigCallback = std::function<void(const std::optional<nlohmann::json>&)>;

    // A usable answer to getProgressData: no saved record ("NoData"), or
    // the saved record as the texts the store would hold, with its Level.
    struct SavedProgress {
        bool found = false;
        std::map<std::string, std::string> record;
        std::optional<double> level;
    };
    using ProgressCallback = std::function<void(const SavedProgress&)>;

    static constexpr int kLoginCodeKnown = 9100002;

    // One record of a ranking answer: a social id and its number (a level's
    // score, or the level a friend has reached).
    struct RankRecord {
        std::string id;
        double value = 0;
        bool operator==(const RankRecord&) const = default;
    };
    // The records in the order the server sent them, or nothing when the
    // request failed, the server answered with an error status, an empty
    // body or a body that holds no record at all.
    using RankCallback = std::function<void(const std::optional<std::vector<RankRecord>>&)>;

    // POST "/user/login" with the JSON body {"onlyid": device id} ({} where
    // there is no device id). onDone runs once, whatever happens; a failed
    // request also sends "LoginServerFailed" with its status (0 without one).
    static void sendLogin(LoginCallback onDone = {});
    // POST "/user/getconfig" without a body. onConfig gets `data` when the
    // answer's code is the number 0, nothing when the request failed, and is
    // not called at all for any other answer.
    static void getAdConfig(ConfigCallback onConfig = {});

    static void submitScore(const Value& id, const Value& level, const Value& score);
    static void submitLevel(const Value& id, const Value& level);
    static void saveData(const Value& id, const Value& key, const Value& value);
    // record: the whole player record as JSON text.
    static void saveAllData(const Value& id, const std::string& record);
    // changes: the saved fields by name, sent as one JSON object.
    static void saveMultiData(const Value& id, const std::map<std::string, Value>& changes);
    // Asks for the saved record. onAnswer gets "NoData" or a record; a
    // failed request or an answer that is neither (an error page, a cut-off
    // record) calls nothing. What the record does to the player's is
    // UserDataLoader::onProgressData's.
    static void getProgressData(const Value& id, ProgressCallback onAnswer = {});
    // From now on passes every single-key upload the saves ask for
    // (DataSignals::singleKeyUpload) to saveData; a second call changes
    // nothing.
    static void mirrorSaves();
    // The friends' scores of a level: GET "/orbalon/get_rank.php" with
    // level= and ids= (the ids joined by "-"), on SCORE_SERVER_PORT.
    static void getRank(int level, const std::vector<std::string>& ids, RankCallback onAnswer);
    // The levels friends have reached: GET
    // "/orbalon/get_friends_level_rank.php" with ids=, on
    // SCORE_SERVER_FRIENDS_PORT. The caller puts the player's own id among
    // the ids.
    static void getFriendsLevelRank(const std::vector<std::string>& ids, RankCallback onAnswer);
    // The ids as the requests send them: each percent-encoded, joined by "-".
    // An id that is empty or holds "-" or "," (the separators of the request
    // and of the answer) could not be told apart from its neighbours, so it
    // is left out (logged).
    static std::string rankIds(const std::vector<std::string>& ids);

    // Kept for its callers; sends nothing.
    static void saveLevelData(const Value&, const Value&, const Value&) {}

    // The readers of the answers' bodies (of a status-200 answer), as the
    // requests above read them; every refusal is logged.
    // The login's outcome: kLoginCodeKnown or 0.
    static int readLoginAnswer(const std::string& body);
    // The configuration's `data` (which may be nothing); nothing at all
    // when the answer is refused or carries an error code.
    static std::optional<std::optional<nlohmann::json>> readConfigAnswer(const std::string& body);
    // The saved progress; nothing when the answer is neither "NoData" nor a
    // record.
    static std::optional<SavedProgress> readProgressAnswer(const std::string& body);
    // A ranking answer: records cut at "-" (empty pieces skipped), each an id
    // and a number cut at ","; a zero byte reads as the four characters
    // '\0' (quotes included). A record whose number is not a plain finite
    // decimal (spaces around it allowed), or without an id, is skipped
    // (logged). Nothing for an empty body, and for a body with pieces of
    // which none is a record (an error page sent with status 200); a body of
    // separators alone is an answer without records.
    static std::optional<std::vector<RankRecord>> readRankAnswer(const std::string& body);
};

// The one instance, made with the program; its operations are the class's.
extern MyServer gMyServer;
