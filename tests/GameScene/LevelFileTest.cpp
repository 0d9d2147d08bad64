// Reading a level file: a playable file is taken whole; a damaged one is
// refused with a message that names the level and what is wrong.
#include <gtest/gtest.h>

#include "GameScene/LevelFile.h"
#include "LevelFiles.h"

namespace {

using nlohmann::json;

// The level goes through its text form, so these cases take the same parser entry as raw text
// does. The 42 is the level number handed to the parser; the table of damaged files below looks
// for "Level 42" in each message, so the two must change together.
LevelLoad parse(const json& level) { return parseLevelFile(level.dump(), 42); }

TEST(LevelFile, APlayableFileIsTakenWhole) {
    auto level = testsupport::playableLevel();
    level["BubbleOrder"] = {3, 0, 121030003, 9};
    auto load = parse(level);
    // An ASSERT, because the next line dereferences load.data; on a refusal the test stops here
    // and prints the parser's reason.
    ASSERT_TRUE(load.data) << load.error;
    const LevelData& d = *load.data;
    EXPECT_EQ(d.BallNum, 30);
    EXPECT_EQ(d.ColorNum, 3);
    EXPECT_EQ(d.Skill, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(d.SkillChargeNum, (std::array<int, 4>{10, 0, 12, 0}));
    // 23 cells are two full rows, 12 in the first and 11 in the second.
    EXPECT_EQ(d.BubbleMap.size(), 23u);
    EXPECT_EQ(d.BubbleOrder, (std::vector<long long>{3, 0, 121030003, 9}));
    EXPECT_EQ(d.GameMode, "Pet");
    EXPECT_EQ(d.GoalNum, 2);
    EXPECT_EQ(d.Star3Score, 3000);
}

TEST(LevelFile, ADamagedFileIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        // Takes the level by reference, so a case can change one field or replace the whole
        // document, as the "not an object" case does.
        std::function<void(json&)> damage;
        const char* message;  // a part of the message
    };
    // Messages count from 1 while the JSON indices count from 0: BubbleMap[3] is reported as entry
    // 4. For a cell, row 1 takes indices 0 to 11, so index 14 is the third cell of row 2, reported
    // as (2, 3). A map of 23 zeros is refused as empty, just like a list with no entries.
    const Case cases[] = {
        {"missing field", [](json& j) { j.erase("GoalNum"); }, "GoalNum is missing"},
        {"missing map", [](json& j) { j.erase("BubbleMap"); }, "BubbleMap is missing"},
        {"text for a number", [](json& j) { j["BallNum"] = "30"; }, "BallNum must be a whole number"},
        {"fraction", [](json& j) { j["Star1Score"] = 10.5; }, "Star1Score must be a whole number"},
        {"no colours", [](json& j) { j["ColorNum"] = 0; }, "ColorNum is 0, outside 1 to 5"},
        {"six colours", [](json& j) { j["ColorNum"] = 6; }, "ColorNum is 6, outside 1 to 5"},
        {"three skills", [](json& j) { j["Skill"] = {1, 0, 1}; }, "Skill must be a list of 4"},
        {"skill entry", [](json& j) { j["SkillChargeNum"] = {10, "x", 12, 0}; }, "entry 2 of SkillChargeNum"},
        {"skill never charges", [](json& j) { j["SkillChargeNum"] = {0, 0, 12, 0}; }, "skill 1 is on"},
        {"map not a list", [](json& j) { j["BubbleMap"] = 5; }, "BubbleMap must be a list"},
        {"map entry", [](json& j) { j["BubbleMap"][3] = nullptr; }, "entry 4 of BubbleMap"},
        {"invalid code", [](json& j) { j["BubbleMap"][14] = 7; }, "cell (2, 3) holds the code 7"},
        {"invalid order", [](json& j) { j["BubbleOrder"] = {1, 5011}; }, "entry 2 of BubbleOrder holds the code 5011"},
        {"negative code", [](json& j) { j["BubbleMap"][0] = -4; }, "cell (1, 1) holds the code -4"},
        {"mode", [](json& j) { j["GameMode"] = "Boss"; }, "GameMode must be"},
        {"no three-star score", [](json& j) { j["Star3Score"] = 0; }, "Star3Score is 0"},
        {"too long a map", [](json& j) { j["BubbleMap"] = std::vector<int>(1150, 1); }, "more than a board holds"},
        {"not an object", [](json& j) { j = json::array({1, 2}); }, "not a JSON object"},
        {"a pet level with a goal and no board", [](json& j) { j["BubbleMap"] = std::vector<int>(23, 0); },
         "BubbleMap is empty"},
        {"... nor any map", [](json& j) { j["BubbleMap"] = json::array(); }, "BubbleMap is empty"},
        {"nested too deep", [](json& j) { j["Other"] = json::parse(std::string(20, '[') + std::string(20, ']')); },
         "nested deeper"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that one case's damage cannot cause or hide the refusal of
        // the next.
        json level = testsupport::playableLevel();
        c.damage(level);
        auto load = parse(level);
        EXPECT_FALSE(load.data) << c.what;
        EXPECT_NE(load.error.find("Level 42"), std::string::npos) << c.what << ": " << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
    }
}

TEST(LevelFile, TruncatedOrMissingFilesAreRefused) {
    std::string text = testsupport::playableLevel().dump();
    // The object's closing brace is the last character of the text, so cutting it in half always
    // leaves invalid JSON.
    auto cut = parseLevelFile(text.substr(0, text.size() / 2), 7);
    EXPECT_FALSE(cut.data);
    EXPECT_NE(cut.error.find("not valid JSON"), std::string::npos) << cut.error;
    EXPECT_FALSE(parseLevelFile("", 7).data);

    // Relies on no level file having this number; the message must give the path that was tried.
    auto missing = loadLevelFile(987654);
    EXPECT_FALSE(missing.data);
    EXPECT_NE(missing.error.find("res/Levels/Level_987654.json"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("missing"), std::string::npos) << missing.error;

    // The counterpart of the missing file: once a playable level is written under its number, the
    // same loader accepts it.
    testsupport::writeLevel(9101, testsupport::playableLevel());
    EXPECT_TRUE(loadLevelFile(9101).data);
}

}  // namespace
