/*
 * Exercises life requests from raw text to verdict with tables of cases. Android's "$" and "#"
 * text and the iPhone's JSON are both read into LifeRequest records. filterLifeRequests() then
 * splits such records into kept ones and deletions with a verdict, and leaves some out of both
 * lists. The last tests cover the two stored lists of friend ids, which the filter takes in the
 * same comma-joined form as sentTo and takenFrom. Readers and filter work on plain values; the
 * stored lists need the services fixture.
 */
#include <gtest/gtest.h>

#include "Common/LifeRequests.h"
#include "EnvVar.h"
#include "ServicesFixture.h"

namespace {

// The filter's clock and the ages in req() both start from this number, so an age of exactly
// kRequestMaxAge tests the limit to the second.
constexpr double kNow = 1700000000;
constexpr const char* kApp = "1111222233334444";

// Builds a fresh request of the filter's own application unless told otherwise, so a table row
// spells out just what its rule looks at. The age is in seconds and counts back from kNow.
LifeRequest req(std::string from, std::string id, std::string type, double age = 0, std::string app = kApp) {
    return {.fromId = std::move(from),
            .fromName = "Friend",
            .requestId = std::move(id),
            .type = std::move(type),
            .objectId = std::move(app),
            .createdTime = kNow - age};
}

// A filter that by itself deletes no well-formed, fresh, first request: both lists hold no id, and
// everyone but "stranger" is a friend. Tests change single fields of the copy they get. Setting
// appId turns the application check on.
LifeRequestFilter iphoneFilter() {
    return {.sentTo = "nothing",
            .takenFrom = "nothing",
            .now = kNow,
            .appId = std::string(kApp),
            .isFriend = [](const std::string& id) { return id != "stranger"; }};
}

// Keeps the order of the requests, so comparing the result also checks that the filter does not
// reorder what it keeps.
std::vector<std::string> ids(const std::vector<LifeRequest>& v) {
    std::vector<std::string> out;
    for (const auto& r : v) out.push_back(r.requestId);
    return out;
}

}  // namespace

// A record has five "#" fields: sender, name, request id, type, time. The name is what remains
// between the first field and the last three: in "11#A#n#n#r1#askforlife#5" the ends take 11, r1,
// askforlife and 5, which leaves "A#n#n". A "$" cannot be recovered that way, because records are
// split before fields. The application id stays empty.
TEST(LifeRequestReaders, AndroidTextKeepsOnlyWholeRecords) {
    struct Case {
        const char* text;
        std::vector<LifeRequest> expected;
    } cases[] = {
        {"", {}},
        {"$$#$", {}},
        {"11#Ann#r1#askforlife#1699999000$22#Bob#r2#sendlife#1699000000",
         {{"11", "Ann", "r1", "askforlife", "", 1699999000}, {"22", "Bob", "r2", "sendlife", "", 1699000000}}},
        // Empty pieces between separators do not count.
        {"$11##Ann#r1#askforlife#5$$", {{"11", "Ann", "r1", "askforlife", "", 5}}},
        // A "#" in the name stays in the name.
        {"11#A#n#n#r1#askforlife#5", {{"11", "A#n#n", "r1", "askforlife", "", 5}}},
        // A "$" in the name cuts the record into two broken ones.
        {"11#An$n#r1#askforlife#5", {}},
        // Too few fields; times that are no whole seconds; ids that cannot be joined into a list.
        {"11#Ann#r1#askforlife", {}},
        {"11#Ann#r1#askforlife#soon$11#Ann#r1#askforlife#-5$11#Ann#r1#askforlife#1.5", {}},
        {"1,2#Ann#r1#askforlife#5$11#Ann#r 1#askforlife#5", {}},
        // A missing type is not invented on Android: the record's fourth piece is the type.
        {"11#Ann#r1#gift#5", {{"11", "Ann", "r1", "gift", "", 5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAndroidRequests(c.text), c.expected) << c.text;
}

// An answer that cannot be used as a whole gives nullopt, while an empty "data" array gives an
// empty list; callers can tell the two apart. A bad object inside the array costs just that
// object: of eight entries in the last case, r8 survives.
TEST(LifeRequestReaders, IPhoneJsonReadsEachObjectWithItsChecks) {
    // Dates count from local midnight, so without a fixed zone the expected numbers would depend
    // on the machine that runs the test.
    testsupport::EnvVar tz("TZ", "UTC0");
    // The case dated 10:11:12 expects this same midnight, because the time of day in created_time
    // is dropped.
    const double dec28 = 1798416000;  // 2026-12-28 00:00 UTC
    struct Case {
        const char* text;
        std::optional<std::vector<LifeRequest>> expected;
    } cases[] = {
        {"not json", std::nullopt},
        {R"({"paging": {}})", std::nullopt},
        {R"({"data": {}})", std::nullopt},
        {R"({"data": []})", std::vector<LifeRequest>{}},
        {R"({"data": [{"from": {"id": "11", "name": "Ann"}, "id": "r1", "application": {"id": "77"},
                       "data": "askforlife", "created_time": "2026-12-28T10:11:12+0000"}]})",
         std::vector<LifeRequest>{{"11", "Ann", "r1", "askforlife", "77", dec28}}},
        // No type reads as "notype"; a numeric id is read; a missing application leaves the app id empty.
        {R"({"data": [{"from": {"id": 11}, "id": "r1", "created_time": "2026-12-28"}]})",
         std::vector<LifeRequest>{{"11", "", "r1", "notype", "", dec28}}},
        // Without a sender, an id or a readable date the object is skipped; the others stay.
        {R"({"data": [{"id": "r1", "data": "sendlife", "created_time": "2026-12-28"},
                      {"from": {"id": "11"}, "data": "sendlife", "created_time": "2026-12-28"},
                      {"from": {"id": "11"}, "id": "r3", "created_time": "2026-12"},
                      {"from": {"id": "11"}, "id": "r4", "created_time": 20261228},
                      {"from": "11", "id": "r5", "created_time": "2026-12-28"},
                      {"from": {"id": "1,2"}, "id": "r6", "created_time": "2026-12-28"},
                      7,
                      {"from": {"id": "22"}, "id": "r8", "data": "sendlife", "created_time": "2026-12-28"}]})",
         std::vector<LifeRequest>{{"22", "", "r8", "sendlife", "", dec28}}},
    };
    for (const auto& c : cases) EXPECT_EQ(readIosRequests(c.text), c.expected) << c.text;
}

// The text's own time and offset play no part; the day is placed in the device's zone. "JST-9" is
// POSIX notation for nine hours east of UTC, so its midnight comes 32400 s before the UTC one.
// One-digit months and days are read, but a day the calendar lacks, such as 31 February, is
// refused and not rolled over into March.
TEST(LifeRequestReaders, TheDateCountsFromLocalMidnight) {
    struct Case {
        const char* tz;
        const char* created;
        std::optional<double> expected;
    } cases[] = {
        {"UTC0", "2026-12-28T23:59:59+0000", 1798416000},
        {"UTC0", "2026-1-5", 1767571200},
        {"JST-9", "2026-12-28T01:00:00+0000", 1798416000 - 9 * 3600},
        {"UTC0", "2026-02-31", std::nullopt},
        {"UTC0", "2026-13-01", std::nullopt},
        {"UTC0", "2026-12-xx", std::nullopt},
        {"UTC0", "26-12-28", std::nullopt},
        {"UTC0", "2026-12-", std::nullopt},
        {"UTC0", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Has to be set before the call it affects, and lives for one case, so the next case
        // starts with its own zone.
        testsupport::EnvVar tz("TZ", c.tz);
        EXPECT_EQ(localMidnightOf(c.created), c.expected) << c.tz << " " << c.created;
    }
}

// Each rule, with the requests it deletes and the ones it lets through.
TEST(LifeRequestFilterRules, EachRuleDeletesOnlyWhatItNames) {
    using V = RequestVerdict;
    // A request can end in three ways: kept, deleted with a verdict, or left alone. The third
    // shows as an id missing from both expected lists, as with another application's requests or a
    // gift from a stranger.
    struct Case {
        const char* rule;
        std::vector<LifeRequest> requests;
        std::vector<std::string> kept;
        std::vector<std::pair<std::string, V>> deleted;
        // Rows that leave these out run with lists that hold no id, so neither AlreadySent nor
        // AlreadyTaken can interfere with the rule under test.
        Value sentTo = "nothing", takenFrom = "nothing";
    } cases[] = {
        {"asked by a friend already sent a life",
         {req("11", "r1", kAskForLife), req("12", "r2", kAskForLife), req("11", "r3", kSendLife)},
         {"r2", "r3"}, {{"r1", V::AlreadySent}}, "nothing,11,123"},
        {"sent-to ids match whole", {req("12", "r1", kAskForLife), req("1", "r2", kAskForLife)},
         {"r1", "r2"}, {}, "nothing,123,11"},
        {"gift from a friend already taken from",
         {req("11", "r1", kSendLife), req("11", "r2", kAskForLife)}, {"r2"}, {{"r1", V::AlreadyTaken}},
         "nothing", "nothing,11"},
        {"taken-from ids match whole", {req("1", "r1", kSendLife)}, {"r1"}, {}, "nothing", "nothing,11"},
        {"typeless", {req("11", "r1", kNoType), req("12", "r2", kSendLife)}, {"r2"}, {{"r1", V::NoType}}},
        {"repeats of a kept request",
         {req("11", "r1", kAskForLife), req("11", "r2", kAskForLife), req("11", "r3", kSendLife),
          req("11", "r4", kSendLife)},
         {"r1", "r3"}, {{"r2", V::Repeat}, {"r4", V::Repeat}}},
        {"a stale request hides no fresh one",
         {req("11", "r1", kAskForLife, kRequestMaxAge + 1), req("11", "r2", kAskForLife)},
         {"r2"}, {{"r1", V::Stale}}},
        {"a week old is kept, a second more is not",
         {req("11", "r1", kAskForLife, kRequestMaxAge), req("12", "r2", kAskForLife, kRequestMaxAge + 1)},
         {"r1"}, {{"r2", V::Stale}}},
        {"unknown types", {req("11", "r1", "invite"), req("12", "r2", "AskForLife")}, {},
         {{"r1", V::UnknownType}, {"r2", V::UnknownType}}},
        {"another application's requests are left alone, whatever they hold",
         {req("11", "r1", kAskForLife, 0, "99"), req("11", "r2", kNoType, 0, "99"),
          req("11", "r3", kSendLife, kRequestMaxAge * 4, ""), req("11", "r4", kAskForLife)},
         {"r4"}, {}},
        {"gifts from no friend are left alone; asks from anyone are listed",
         {req("stranger", "r1", kSendLife), req("stranger", "r2", kAskForLife), req("11", "r3", kSendLife)},
         {"r2", "r3"}, {}},
    };
    for (const auto& c : cases) {
        auto f = iphoneFilter();
        f.sentTo = c.sentTo;
        f.takenFrom = c.takenFrom;
        // Repeats are measured against kept requests. In the stale case r1 is one second too old
        // and is deleted, so r2 from the same friend and of the same type counts as the first and
        // stays.
        auto out = filterLifeRequests(c.requests, f);
        EXPECT_EQ(ids(out.kept), c.kept) << c.rule;
        EXPECT_EQ(out.deleted, c.deleted) << c.rule;
    }
}

// The verdict depends on the order of the checks. r6 is both a repeat of r5 and twice the maximum
// age, and is named Repeat; r7 is as old and of an unknown type, and is named Stale. Reordering
// the checks would delete the same requests here but report other reasons.
TEST(LifeRequestFilterRules, TheFirstRuleThatHoldsNamesTheDeletion) {
    using V = RequestVerdict;
    // Each request fails every rule after the one expected.
    const std::vector<LifeRequest> requests = {
        req("11", "r1", kAskForLife),
        req("11", "r2", kAskForLife, kRequestMaxAge * 2),  // sent to before: not a repeat, not stale
        req("22", "r3", kSendLife, kRequestMaxAge * 2),    // taken from before
        req("33", "r4", kNoType, kRequestMaxAge * 2),
        req("44", "r5", kAskForLife), req("44", "r6", kAskForLife, kRequestMaxAge * 2),
        req("55", "r7", "poke", kRequestMaxAge * 2),
    };
    auto f = iphoneFilter();
    f.sentTo = "nothing,11";
    f.takenFrom = "nothing,22";
    auto out = filterLifeRequests(requests, f);
    EXPECT_EQ(ids(out.kept), std::vector<std::string>{"r5"});
    // Compared as a sequence: deletions are reported in the order the requests came in.
    EXPECT_EQ(out.deleted, (std::vector<std::pair<std::string, V>>{{"r1", V::AlreadySent},
                                                                   {"r2", V::AlreadySent},
                                                                   {"r3", V::AlreadyTaken},
                                                                   {"r4", V::NoType},
                                                                   {"r6", V::Repeat},
                                                                   {"r7", V::Stale}}));
}

// Without an appId the records' application is not looked at. With the check on, r1 with an empty
// id and r2 with "99" would both be left alone; here both are judged, and r2 becomes a repeat of
// r1.
TEST(LifeRequestFilterRules, AndroidRecordsIgnoreTheApplication) {
    auto f = iphoneFilter();
    f.appId = std::nullopt;
    auto out = filterLifeRequests({req("11", "r1", kAskForLife, 0, ""), req("11", "r2", kAskForLife, 0, "99")}, f);
    EXPECT_EQ(ids(out.kept), std::vector<std::string>{"r1"});
    EXPECT_EQ(out.deleted, (std::vector<std::pair<std::string, RequestVerdict>>{{"r2", RequestVerdict::Repeat}}));
}

namespace {
// The lists live in UserData and in the key-value store, so these tests need the fixture that
// provides both.
class LifeLists : public testsupport::ServicesTest {};
}  // namespace

// The same change must reach UserData and the store. A second "11" adds nothing, which keeps the
// list free of duplicates.
TEST_F(LifeLists, EachListGrowsByWholeIdsAndIsSaved) {
    EXPECT_FALSE(lifeSentTo("11"));
    recordLifeSent("11");
    recordLifeSent("123");
    recordLifeSent("11");
    // Refused, because a comma inside an id would later read as two ids, 1 and 2.
    recordLifeSent("1,2");
    recordLifeTaken("12");
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing,11,123"));
    EXPECT_EQ(UserData.get("GetLifeStringListToday"), Value("nothing,12"));
    EXPECT_EQ(engine::KeyValueStore::instance().getString("SendLifeStringListToday"), "nothing,11,123");
    EXPECT_EQ(engine::KeyValueStore::instance().getString("GetLifeStringListToday"), "nothing,12");
    // Each of these occurs as plain text inside "nothing,11,123", so a substring search would
    // wrongly find them. "12" is also on the taken list, which shows that the two lists are not
    // mixed.
    for (const char* id : {"1", "12", "23", ""}) EXPECT_FALSE(lifeSentTo(id)) << id;
    EXPECT_TRUE(lifeSentTo("123"));
    EXPECT_TRUE(lifeTakenFrom("12"));
    EXPECT_FALSE(lifeTakenFrom("1"));
}

// Text that is already stored is kept as the list's first piece, whatever it says. A value that is
// not text cannot be extended, so the list starts over from "nothing" before the id is added.
TEST_F(LifeLists, AnOddStoredListStillTakesIds) {
    UserData["GetLifeStringListToday"] = "null";
    recordLifeTaken("7");
    EXPECT_EQ(UserData.get("GetLifeStringListToday"), Value("null,7"));
    UserData["SendLifeStringListToday"] = 3;
    recordLifeSent("8");
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("nothing,8"));
}
