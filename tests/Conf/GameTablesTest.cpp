// The small game tables: level modes, lessons, story, sale offers and the
// notification texts.
#include <set>

#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/NotificationConfig.h"
#include "Conf/StoryConfig.h"
#include "Conf/SuperSaleConfig.h"
#include "Conf/TeachConfig.h"
#include "Lang/Language.h"

#include <gtest/gtest.h>

namespace {

// Config and gLanguage are globals that outlive a test, so each test starts from their reset
// state; only the language is reset again afterwards.
class GameTables : public ::testing::Test {
protected:
    void SetUp() override {
        Config.reset();
        gLanguage.reset();
    }
    void TearDown() override { gLanguage.reset(); }
};

TEST_F(GameTables, LevelModesAreTheStarListAndPetElsewhere) {
    // The "Star" levels as the level design lists them.
    const std::set<int> star = {
        19,  23,  25,  28,  33,  34,  37,  38,  42,  50,  52,  54,  55,  58,  59,  63,  64,  67,  68,  72,  73,  78,  80,
        82,  85,  87,  89,  93,  94,  98,  99,  101, 104, 108, 111, 114, 115, 118, 119, 122, 124, 129, 132, 133, 139, 140,
        143, 144, 147, 155, 161, 163, 165, 170, 175, 180, 192, 194, 200, 208, 213, 215, 223, 227, 229, 234, 251, 260, 267,
        277, 283, 284, 297, 298, 304, 309, 316, 324, 334, 336, 345, 348, 357, 363, 365, 368, 377, 384, 388, 395, 398, 404,
        410, 414, 425, 432, 456, 457, 458, 460, 473, 480, 484, 497, 499, 500, 505, 507, 510, 521, 545, 567};
    // A set drops repeats, so a level typed twice or left out shows up here, before the list is
    // used to judge the table.
    ASSERT_EQ(star.size(), 112u);
    GameModesTable modes;
    EXPECT_TRUE(modes.mode(1).empty()) << "empty until init";
    modes.init();
    // One more than the 615 levels; level 0 and level 616 must still both answer with empty text.
    ASSERT_EQ(modes.mods.size(), 616u);
    for (int lv = 1; lv <= 615; ++lv) EXPECT_EQ(modes.mode(lv), star.count(lv) ? "Star" : "Pet") << "level " << lv;
    EXPECT_EQ(modes.mode(0), "");
    EXPECT_EQ(modes.mode(616), "");
    // An init that appended instead of starting over would leave 1232 entries.
    modes.init();
    EXPECT_EQ(modes.mods.size(), 616u) << "a second init builds the same table";

    Config.clear();  // not built yet: the configured level count all the same
    modes.init();
    EXPECT_EQ(modes.mods.size(), 616u);
    EXPECT_EQ(modes.mode(567), "Star");
    // Puts back what clear emptied, since TearDown leaves Config as it is.
    Config.reset();
}

TEST_F(GameTables, LessonsAreFoundByTheLevelAsText) {
    auto teach = TeachConfig::create();
    ASSERT_NE(teach.graphTeach("5"), nullptr);
    EXPECT_EQ(teach.graphTeach("5")->Text, gLanguage["GraphTeach5"]);
    // The key is compared as text, so a leading zero makes it another level.
    EXPECT_EQ(teach.graphTeach("05"), nullptr);
    EXPECT_EQ(teach.graphTeach("9"), nullptr);
    EXPECT_EQ(teach.textTeach("9"), nullptr);
    EXPECT_EQ(teach.startBoosterTeach("9"), nullptr);

    // Level 25: the picture named for 18, then the text lesson of the
    // phoenix egg's slot.
    auto* graph = teach.graphTeach("25");
    // A null here would crash the lines below, so the test stops at this check instead.
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->PicName, "Tex/Teach/lv18_xsyd_20fenghuangdan.png");
    EXPECT_EQ(graph->Text, gLanguage["GraphTeach14"]);
    EXPECT_TRUE(graph->Continue);
    ASSERT_NE(teach.textTeach("25"), nullptr);
    EXPECT_EQ(teach.textTeach("25")->nodeName, "BgImage4");
    EXPECT_EQ(teach.textTeach("25")->Text, gLanguage["TextTeach10"]);

    // Level 19 continues, but has no text lesson to continue with.
    EXPECT_TRUE(teach.graphTeach("19")->Continue);
    EXPECT_EQ(teach.textTeach("19"), nullptr);
    EXPECT_EQ(teach.graphTeach("211")->PicName, "Tex/Teach/lv196_xsyd_jiannengqiu.png");
    EXPECT_EQ(teach.textTeach("7")->nodeName, "Skill1") << "a text lesson without a picture";
    // Color is a Value that may hold nothing: level 8 sets 4, level 6 leaves it unset, and the two
    // must stay apart.
    EXPECT_EQ(teach.textTeach("8")->Color, Value(4));
    EXPECT_TRUE(teach.textTeach("6")->Color.isNothing());

    EXPECT_EQ(teach.GraphTeach.size(), 33u);
    EXPECT_EQ(teach.TextTeach.size(), 12u);
    // Gathers the levels whose picture sets Continue, so that a flag added or dropped on any of
    // the 33 rows changes the set.
    std::set<std::string> continuing;
    for (const auto& [level, row] : teach.GraphTeach)
        if (row.Continue) continuing.insert(level);
    EXPECT_EQ(continuing, (std::set<std::string>{"1", "2", "6", "11", "12", "13", "19", "25"}));
    for (const auto& [level, row] : teach.TextTeach) EXPECT_EQ(row.PicName, "xsyd_jiantou.png") << level;
    EXPECT_EQ(teach.startBoosterTeach("20")->Text, gLanguage["StartBoosterTeach1"]);
    EXPECT_EQ(teach.startBoosterTeach("23")->Text, gLanguage["StartBoosterTeach2"]);
}

// Each table is built under German and read under English, so a row that looked its text up on
// reading would fail. English must be selected again before the checks; otherwise late reading
// would go unnoticed.
TEST_F(GameTables, TablesCopyTheTextsOfTheLanguageChosenBeforeThem) {
    gLanguage.select(Language::German);
    auto teach = TeachConfig::create();
    auto story = StoryConfig::create();
    NotificationConfigTable notes;
    notes.init();
    gLanguage.select(Language::English);

    EXPECT_EQ(teach.graphTeach("1")->Text, German()["GraphTeach1"]);
    ASSERT_NE(story.page(1, 4), nullptr);
    EXPECT_EQ(story.page(1, 4)->Text, German()["Story1_4"]);
    EXPECT_EQ(story.page(1, 4)->Char, "Dragon");
    EXPECT_EQ(story.page(1, 1)->Char, "Cat");
    EXPECT_EQ(story.page(1, 2)->Char, "Princess");
    // Stories and pages count from 1, and story 1 has four pages, so page 5, story 2 and story 0
    // give null.
    EXPECT_EQ(story.page(1, 5), nullptr);
    EXPECT_EQ(story.page(2, 1), nullptr);
    EXPECT_EQ(story.page(0, 1), nullptr);

    ASSERT_EQ(notes.NotificationRemindPlayContent.size(), 4u);
    ASSERT_EQ(notes.NotificationRemindRewardContent.size(), 3u);
    // The list counts from 0 and the text keys from 1, so entry 3 is the text numbered 4.
    EXPECT_EQ(notes.NotificationRemindPlayContent[3], German()["NotificationRemindPlay4"]);
    EXPECT_EQ(notes.NotificationRemindRewardContent[0], German()["NotificationRemindReward1"]);
    EXPECT_EQ(notes.NotificationOneLifeContent, German()["NotiContentOneLife"]);
    EXPECT_EQ(notes.NotificationFullLifeContent, German()["NotiContentFullLife"]);
}

TEST_F(GameTables, EveryLessonStoryAndNotificationTextExistsInEveryLanguage) {
    // The languages are listed by hand; one added to Language is checked only once it is named
    // here as well.
    for (auto language : {Language::English, Language::French, Language::German, Language::Spanish,
                          Language::Portuguese}) {
        gLanguage.select(language);
        // Built anew in every round, because a table keeps the texts of the language selected when
        // it was made.
        auto teach = TeachConfig::create();
        for (const auto& [level, row] : teach.GraphTeach) EXPECT_FALSE(row.Text.empty()) << gLanguage.table().name() << " " << level;
        for (const auto& [level, row] : teach.TextTeach) EXPECT_FALSE(row.Text.empty()) << gLanguage.table().name() << " " << level;
        for (const auto& [level, row] : teach.StartBoosterTeach) EXPECT_FALSE(row.Text.empty()) << level;
        auto story = StoryConfig::create();
        for (const auto& page : story.Story[0]) EXPECT_FALSE(page.Text.empty());
        NotificationConfigTable notes;
        notes.init();
        for (const auto& t : notes.NotificationRemindPlayContent) EXPECT_FALSE(t.empty());
        for (const auto& t : notes.NotificationRemindRewardContent) EXPECT_FALSE(t.empty());
    }
}

// A sale type is split into a group, chosen by its range, and a row, given by its place in that
// range: 2013 belongs to StandardValueNormalDiscountSale and names Sale3, 2019 names Sale9. Types
// 1001 and 1011 both name a Sale1, but in different groups.
TEST(SuperSale, SaleTypesNameTheirRows) {
    struct Case {
        int type;
        const char* group;
        const char* row;
        int diamonds;
        const char* price;
    };
    const Case cases[] = {
        {1001, "FreshManLowDiscountSale", "Sale1", 50, "$1.99"},
        {1002, "FreshManLowDiscountSale", "Sale2", 0, "$1.99"},
        {1003, "FreshManLowDiscountSale", "Sale3", 10, "$9.99"},
        {1011, "LowValueNormalDiscountSale", "Sale1", 30, "$1.99"},
        {2001, "StandardValueLowDiscountSale", "Sale1", 40, "$1.99"},
        {2013, "StandardValueNormalDiscountSale", "Sale3", 75, "$4.99"},
        {2019, "StandardValueNormalDiscountSale", "Sale9", 185, "$9.99"},
        {3002, "HighValueNormalDiscountSale", "Sale2", 120, "$6.99"},
        {4002, "ExtremeLowValueLowDiscountSale", "Sale2", 200, "$0.99"},
    };
    for (const auto& c : cases) {
        auto row = SuperSaleConfig.rowForSaleType(c.type);
        // Stops before the row is read, since rowForSaleType may answer with nothing.
        ASSERT_TRUE(row) << c.type;
        EXPECT_EQ(row->group, c.group) << c.type;
        EXPECT_EQ(row->key, c.row) << c.type;
        EXPECT_EQ(row->offer->DiamondNum, c.diamonds) << c.type;
        EXPECT_EQ(row->offer->ShowPrice, c.price) << c.type;
    }
    // Outside every range, and inside a range past its group's last row.
    for (int type : {0, 1000, 1004, 1010, 1020, 2000, 2003, 2010, 2020, 3004, 4003, 5001})
        EXPECT_FALSE(SuperSaleConfig.rowForSaleType(type)) << type;

    EXPECT_EQ(SuperSaleConfig.find("FreshManLowDiscountSale", "Sale1")->prodectId, "buydiamond_011");
    EXPECT_EQ(SuperSaleConfig.find("FreshManLowDiscountSale", "Sale3")->Price, 1);
    EXPECT_EQ(SuperSaleConfig.find("StandardValueNormalDiscountSale", "Sale9")->Price, 10);
    EXPECT_EQ(SuperSaleConfig.find("Nope", "Sale1"), nullptr);
    // Adds up the rows of the six groups, so a row moved between groups passes but a lost or extra
    // one fails.
    size_t rows = 0;
    for (const auto& [name, group] : SuperSaleConfig.groups) rows += group.size();
    EXPECT_EQ(SuperSaleConfig.groups.size(), 6u);
    EXPECT_EQ(rows, 21u);
}

}  // namespace
