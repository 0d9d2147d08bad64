/*
 * Checks the MD5 digest against known values, and the JSON parser on good, broken and oversized
 * input. parseJson gives an empty optional on failure and logs a warning with the source name
 * passed to it, while tryParseJson hands the reason back in a string.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "engine/sys/Json.h"
#include "engine/sys/Md5.h"

using namespace engine;

// The lengths matter as much as the texts. MD5 works on blocks of 64 bytes and appends at least 9:
// 62 + 9 = 71 spills the padding into a second block, and 80 bytes fill more than one block with
// data.
TEST(Md5, MatchesTheTestSuiteOfRfc1321) {
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5, DigestsEveryByteIncludingZeros) {
    // The length is given because a view of the bare literal would be empty and give the digest of
    // "".
    EXPECT_EQ(md5Hex(std::string_view("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
}

TEST(Json, ParsesADocument) {
    auto j = parseJson(R"({"BallNum": 30, "GameMode": "Pet", "BubbleMap": [[1, 2]]})", "Level_1.json");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["BallNum"], 30);
    EXPECT_EQ((*j)["GameMode"], "Pet");
}

TEST(Json, ABadDocumentIsNothingAndAWarningNamingItsSource) {
    for (const char* bad : {"", "{", "{\"a\": }", "[1, 2", "nul", "{\"a\":1} trailing"}) {
        // A fresh capture in each pass makes every bad text produce its own warning.
        testsupport::LogCapture log;
        EXPECT_EQ(parseJson(bad, "remote configuration"), std::nullopt) << bad;
        EXPECT_TRUE(log.has(log::Level::Warn, {"remote configuration"})) << bad;
    }
}

// Depth counts the outer level: 1 + 9 = 10 exceeds 8, while 1 + 7 = 8 is just allowed. The nine
// bare braces are no valid JSON either, yet the depth is what must be reported, so it is judged
// before the grammar. In the text case, the escaped quote must not end the string, or the brackets
// after it would count.
TEST(Json, DocumentsBeyondTheirSizeOrDepthAreRefusedBeforeParsing) {
    // Copying or printing a document recurses once a level: one nested some
    // hundred thousand deep overflowed the stack long after its parse.
    struct Case {
        std::string text;
        JsonLimits limits;
        const char* why;  // a part of the warning; nothing: accepted
    } cases[] = {
        {std::string(200000, '[') + std::string(200000, ']'), {}, "nested deeper than 64 levels"},
        {"{\"a\": " + std::string(9, '{') + std::string(9, '}') + "}", {.maxDepth = 8}, "nested deeper than 8"},
        {"{\"a\": " + std::string(7, '[') + std::string(7, ']') + "}", {.maxDepth = 8}, nullptr},
        {"{\"a\": \"[[[[[[[[[[[[[[[[\\\"[[[[[[[[[[\"}", {.maxDepth = 2}, nullptr},  // brackets inside texts
        {"[\"" + std::string(2000, 'x') + "\"]", {.maxBytes = 1000}, "more than the 1000 allowed"},
    };
    for (const auto& c : cases) {
        // Cut short because the first text is 400000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        testsupport::LogCapture log;
        auto doc = parseJson(c.text, "the test answer", c.limits);
        EXPECT_EQ(doc.has_value(), c.why == nullptr);
        if (c.why) {
            EXPECT_TRUE(log.has(log::Level::Warn, {"the test answer", c.why}));
        }
        std::string why;
        // Both entry points must agree on what they accept and on the reason for a refusal.
        EXPECT_EQ(tryParseJson(c.text, why, c.limits).has_value(), c.why == nullptr);
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}
