#include <gtest/gtest.h>

#include "Facebook/FriendTexts.h"

using friendTexts::Friend;

namespace {
std::string describe(const std::vector<Friend>& fs) {
    std::string out;
    for (const auto& f : fs) out += "[" + f.id + "|" + f.name + "|" + f.pictureUrl + "]";
    return out;
}
std::string describe(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += "[" + id + "]";
    return out;
}
}  // namespace

TEST(FriendTexts, FailedAnswersAreTheFourEmptyForms) {
    EXPECT_TRUE(friendTexts::isFailure(std::nullopt));
    for (const char* t : {"", "error", "empty"}) EXPECT_TRUE(friendTexts::isFailure(std::string(t))) << t;
    for (const char* t : {"Error", " empty", "0"}) EXPECT_FALSE(friendTexts::isFailure(std::string(t))) << t;
}

TEST(FriendTexts, AndroidRecordsKeepHashesAndDollarsInNames) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"11#Ann#http://p/1$22#Bob#http://p/2", "[11|Ann|http://p/1][22|Bob|http://p/2]"},
        // Empty records between separators count for nothing.
        {"$$11#Ann#u1$$", "[11|Ann|u1]"},
        // A "#" in a name: the first piece is the id, the last the address.
        {"11#Ann #1 fan#u1", "[11|Ann #1 fan|u1]"},
        // A "$" in a name: the piece after it starts no record.
        {"11#Cash$Money#u1$22#Bob#u2", "[11|Cash$Money|u1][22|Bob|u2]"},
        // An id with no name or address left keeps what there is.
        {"11#Ann", "[11|Ann|]"},
        {"11##u1", "[11||u1]"},
        // Nothing that starts with a numeric id and "#" is a record.
        {"Ann#u1$#Bob#u2$x1#Cy#u3", ""},
        {"no separators at all", ""},
        // A repeated id stays twice here; the caller's map keeps the last.
        {"11#A#u$11#B#v", "[11|A|u][11|B|v]"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(friendTexts::parseAndroidFriendList(c.text)), c.expected) << c.text;
}

TEST(FriendTexts, IPhoneFriendIdsAreThe15DigitsAfterEachMarker) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"(\n    {\n    id = 100000000000001;\n    name = \"Ann\";\n},\n    {\n    id = 100000000000002;\n    name = \"Bob\";\n}\n)",
         "[100000000000001][100000000000002]"},
        // Longer ids give their first 15 digits; shorter ones none.
        {"{id = 1234567890123456789;}", "[123456789012345]"},
        {"{id = 12345678901234;}", ""},
        // The same id twice is given twice (counted twice).
        {"{id = 100000000000001;}{id = 100000000000001;}", "[100000000000001][100000000000001]"},
        // Long runs that follow no marker, or markers inside names, or ids
        // that run into letters, are no ids.
        {"{name = \"Maximilianopolous Bartholomew\"; id = 100000000000003;}", "[100000000000003]"},
        {"{name = \"x id = 999999999999999\"; id = 100000000000004;}", "[100000000000004]"},
        {"{kid = 999999999999999; id = 100000000000005abc; id = 100000000000006;}", "[100000000000006]"},
        {"{name = \"quote \\\" id = 999999999999999\"; id = 100000000000007;}", "[100000000000007]"},
        {"id =", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(friendTexts::parseIOSFriendIds(c.text)), c.expected) << c.text;
}

TEST(FriendTexts, IPhoneFriendInfoTakesItsIdNameAndAddressByKey) {
    struct Case {
        const char* text;
        const char* expected;  // "" when no friend
    } cases[] = {
        {"{\n    id = 100000000000001;\n    name = \"Ann Lee\";\n    picture = {\n        data = {\n"
         "            \"is_silhouette\" = 0;\n            url = \"https://pics.example/ann.jpg\";\n        };\n    };\n}",
         "[100000000000001|Ann Lee|https://pics.example/ann.jpg]"},
        // Quotes and separators inside the name do not move the address.
        {"{id = 100000000000002; name = \"Bo \\\"the = kid\\\" \\\\ #$\"; url = \"https://p/bo\";}",
         "[100000000000002|Bo \"the = kid\" \\ #$|https://p/bo]"},
        // A missing name or address leaves it empty; an unterminated one too.
        {"{id = 100000000000003;}", "[100000000000003||]"},
        {"{id = 100000000000004; name = \"Cy", "[100000000000004||]"},
        // No id: no friend.
        {"{name = \"Dee\"; url = \"https://p/d\";}", ""},
        {"{id = 12; name = \"Eve\";}", ""},
        {"garbage", ""},
    };
    for (const auto& c : cases) {
        auto f = friendTexts::parseIOSFriendInfo(c.text);
        EXPECT_EQ(f ? describe(std::vector<Friend>{*f}) : "", c.expected) << c.text;
    }
}

TEST(FriendTexts, IPhonePictureAddressIsTheQuotedUrl) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"{\n    data = {\n        height = 50;\n        \"is_silhouette\" = 0;\n        url = \"https://p/me.jpg\";\n"
         "        width = 50;\n    };\n}",
         "https://p/me.jpg"},
        {"{data = {url = \"\";};}", std::nullopt},
        {"{data = {url = https://p/bare;};}", std::nullopt},
        {"{data = {\"curl\" = \"x\"; name = \"url = \\\"https://evil\\\"\";};}", std::nullopt},
        {"no address", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(friendTexts::parseIOSPictureUrl(c.text), c.expected) << c.text;
}
