// The board built from a level's map: colours dealt row after row, group
// colours, the looks of each family, the stars of "Star" levels and the
// rows and z orders of the grid.
#include "BoardScene.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;
using boardtest::levelWithMap;
using boardtest::mapOf;
using boardtest::shows;

// Builds boards straight from lists of map codes and checks the bubbles, overlays, groups and node
// orders that come out. A map is one flat list that fills the board row after row, with rows and
// columns counted from 1; row 1 takes 12 codes and row 2 takes 11, so index 12 is the first cell
// of row 2. Most tests hand such a list to bareBoard and then look bubbles up by cell. A test may
// build a second board, which takes the place of the first. The last test instead checks that the
// pictures and animations are loaded at all.
TEST_F(BoardScene, RandomColoursAreDealtRowAfterRowOnePassAtATime) {
    engine::Random::seed(99);
    auto level = levelWithMap(mapOf(2, [](int, int) { return 9; }));
    level["ColorNum"] = 3;
    ASSERT_TRUE(bareBoard(level));
    // In board order, every three bubbles take the three colours once.
    std::vector<int> dealt;
    // Two rows give 12 + 11 = 23 bubbles, collected in the order in which they were dealt.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) dealt.push_back(g.getBubble(r, c)->color);
    // Seven full passes are checked, the last from index 18. The two bubbles left over are an
    // unfinished pass and cannot show all three colours.
    for (size_t i = 0; i + 3 <= dealt.size(); i += 3)
        EXPECT_EQ((std::set<int>{dealt[i], dealt[i + 1], dealt[i + 2]}), (std::set<int>{1, 2, 3})) << "from cell " << i;
}

TEST_F(BoardScene, GroupsShareOneColourAndRangesNeverShareAGroup) {
    std::vector<long long> map(23, 0);
    // The indices land on these cells: 0 and 5 on (1,1) and (1,6), 11 on (1,12), 12 on (2,1), 20
    // on (2,9) and 22 on (2,11).
    map[0] = 12, map[5] = 12, map[11] = 212, map[12] = 815, map[20] = 915, map[22] = 121030012;
    ASSERT_TRUE(bareBoard(levelWithMap(map)));
    EXPECT_EQ(g.getBubble(1, 1)->color, g.getBubble(1, 6)->color);
    EXPECT_EQ(g.getBubble(2, 11)->color, g.getBubble(1, 1)->color) << "a chained bubble keeps its kind's group";
    EXPECT_EQ(g.getBubble(2, 1)->color, g.getBubble(2, 9)->color) << "closed and open mask of one group";
    // Six codes make three groups, because 915 joins 815 and the chained bubble joins 12. The ice
    // code 212 also ends in 12 but keeps a group of its own.
    EXPECT_EQ(g.groupColorTable.size(), 3u) << "groups 12, 212 and 815";
    EXPECT_TRUE(g.groupColorTable.count(212));
}

TEST_F(BoardScene, EachFamilyTakesItsLook) {
    struct Case {
        long long code;
        const char* frame;
        BubbleType type;
        int color;
    };
    // Each code must appear once, since the cell of a code is later looked up by the code itself.
    // A colour of -1 marks a family that has none.
    const Case cases[] = {
        {3, "bubble_3.png", BubbleType::BUBBLE, 3},
        {103, "xiaomaoqiu_3.png", BubbleType::ANIMAL_BUBBLE, 3},
        {203, "bingqiu_3.png", BubbleType::ICE_BUBBLE, 3},
        {303, "wenhao_3.png", BubbleType::VARY_BUBBLE, 3},
        {403, "jiahao_3.png", BubbleType::ADD_BUBBLE, 3},
        {503, "jianhao_3.png", BubbleType::DEC_BUBBLE, 3},
        {603, "jinengqiu_3.png", BubbleType::CHARGE_SKILL_BUBBLE, 3},
        {701, "huo_daiji_01.png", BubbleType::SKILL_BUBBLE, -1},
        {805, "bubble_5.png", BubbleType::MASK_BUBBLE, 5},
        {1003, "yinshen_3.png", BubbleType::HIDE_BUBBLE, 3},
        {1203, "bubble_3.png", BubbleType::COLOR_CLOUD_BUBBLE, 3},
        {5001, "tieqiu.png", BubbleType::IRON_BUBBLE, -1},
        {5002, "shuijing.png", BubbleType::CRYSTAL_BUBBLE, -1},
        {5003, "ciqiu.png", BubbleType::THORN_BUBBLE, -1},
        {5004, "bubble_dead.png", BubbleType::DEATH_BUBBLE, -1},
        {5005, "bubble_cloud.png", BubbleType::CLOUD_BUBBLE, -1},
        {5006, "jinengqiu_xiaoshi.png", BubbleType::EMPTY_SKILL_BUBBLE, -1},
        {5007, "bubble_giftball.png", BubbleType::GIFT_BUBBLE, -1},
        {6208, "bubble_smoke.png", BubbleType::SMOKE_BUBBLE, -1},
        {5109, "switch_bubble_open.png", BubbleType::SWITCH_BUBBLE, -1},
        {5209, "switch_bubble_close.png", BubbleType::SWITCH_BUBBLE, -1},
        {5010, "tupaoqiu_1.png", BubbleType::CANNON_BUBBLE, -1},
        {121030003, "bubble_3.png", BubbleType::CHAIN_BUBBLE, 3},
        {232020004, "bubble_4.png", BubbleType::LOCK_BUBBLE, 4},
    };
    std::vector<long long> map;
    for (const auto& c : cases) map.push_back(c.code);
    ASSERT_TRUE(bareBoard(levelWithMap(map)));
    // The cell of each code, in board order.
    std::map<long long, Cell> cellOf;
    // Walks the cells in the same order as the build: 24 codes fill rows 1 and 2 and put the last
    // one alone on row 3.
    for (int r = 1, i = 0; i < static_cast<int>(map.size()); ++r)
        for (int c = 1; c <= Board::getColNum(r) && i < static_cast<int>(map.size()); ++c, ++i) cellOf[map[i]] = {r, c};
    auto at = [&](long long code) { return g.getBubble(cellOf.at(code)); };
    for (const auto& c : cases) {
        Cell cell = cellOf.at(c.code);
        auto b = g.getBubble(cell);
        ASSERT_TRUE(b) << c.code;
        EXPECT_TRUE(shows(*b, c.frame)) << c.code << " shows " << c.frame;
        // Compared by name so that a failure prints the type in words.
        EXPECT_STREQ(typeName(b->type), typeName(c.type)) << c.code;
        EXPECT_EQ(b->color, c.color) << c.code;
        EXPECT_EQ(b->row, cell.row);
        EXPECT_EQ(b->col, cell.col);
        EXPECT_EQ(b->getPosition(), Board::cellCentre(cell)) << c.code;
    }
    auto kitten = at(103);
    ASSERT_TRUE(kitten->catAnim);
    EXPECT_EQ(kitten->catAnim->getCurrentAnimationName(0), "animation") << "the kitten moves in its bubble";
    // Without the loop the kitten would move once and then stand still.
    EXPECT_TRUE(kitten->catAnim->isLooping(0));
    auto mask = at(805);
    ASSERT_TRUE(mask->maskImg);
    EXPECT_TRUE(shows(*mask->maskImg, "mask_pink_1.png")) << "a closed pink mask";
    EXPECT_EQ(mask->maskStatus, "On");
    auto hidden = at(1003);
    EXPECT_EQ(hidden->hideStatus, "On");
    // Out of 255, so a hidden bubble is still faintly there.
    EXPECT_EQ(hidden->getOpacity(), 80);
    EXPECT_TRUE(at(1203)->cloud) << "the colour cloud's overlay";
    // Both cloud families are listed, the colour cloud from (1,11) and the plain cloud from (2,4).
    EXPECT_EQ(g.cloudBubbleList, (std::vector<Cell>{cellOf.at(1203), cellOf.at(5005)})) << "in board order";
    auto smoke = at(6208);
    // The 2 in 6208 is the width of the smoke.
    EXPECT_EQ(smoke->smokeWidth, 2);
    EXPECT_TRUE(smoke->smokeEnable);
    EXPECT_EQ(at(5109)->switchStatus, 1);
    auto cannon = at(5010);
    ASSERT_TRUE(cannon->cannonSprite && cannon->cannonSmokeSprite);
    // The smoke sprite exists from the build on but must not show yet.
    EXPECT_FALSE(cannon->cannonSmokeSprite->isVisible());
    auto chained = at(121030003);
    ASSERT_TRUE(chained && chained->chainSprite);
    EXPECT_TRUE(shows(*chained->chainSprite, "suolian.png"));
    // Positive rotation turns clockwise in this engine, so the lock below leans the opposite way.
    EXPECT_FLOAT_EQ(chained->chainSprite->getRotation(), -60) << "direction 2 turns it counter-clockwise";
    EXPECT_EQ(chained->lockGroup, 3);
    auto lock = at(232020004);
    ASSERT_TRUE(lock && lock->lockSprite);
    EXPECT_TRUE(shows(*lock->lockSprite, "soutou_dan.png"));
    EXPECT_FLOAT_EQ(lock->lockSprite->getRotation(), 60);
}

TEST_F(BoardScene, StarLevelsPutAStarUnderEveryBubbleOfRowOneAndOnItsFace) {
    // A cell stays empty where row and column add up to a multiple of 5. On row 1 these are
    // columns 4 and 9, which leaves 12 - 2 = 10 bubbles and so 10 stars.
    auto level = levelWithMap(mapOf(3, [](int r, int c) { return (r + c) % 5 == 0 ? 0 : 1 + (c % 3); }));
    level["GameMode"] = "Star";
    ASSERT_TRUE(bareBoard(level));
    int stars = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) {
            auto b = g.getBubble(r, c);
            if (!b) continue;
            // Bubbles below row 1 must have neither of the two star sprites.
            if (r > 1) {
                EXPECT_FALSE(b->star) << r << "," << c;
                EXPECT_FALSE(b->starBadge) << r << "," << c;
                continue;
            }
            ASSERT_TRUE(b->star) << c;
            EXPECT_TRUE(shows(*b->star, "mubiao_xingxing.png"));
            // The star hangs on the same node as the bubbles, not on its bubble, so its order of 9
            // places it beneath bubbles drawn at 10.
            EXPECT_EQ(b->star->getParent(), g.bubbleNode.get());
            EXPECT_EQ(b->star->getLocalZOrder(), 9) << "under its bubble";
            EXPECT_EQ(b->star->getPosition(), b->getPosition());
            // Under an opaque bubble it hardly shows: the bubble wears it on
            // its face, where the player sees it.
            ASSERT_TRUE(b->starBadge) << c;
            EXPECT_TRUE(shows(*b->starBadge, "mubiao_xingxing_badge.png"));
            // The badge is a child of its bubble and so goes wherever the bubble goes, unlike the
            // star.
            EXPECT_EQ(b->starBadge->getParent(), b.get());
            EXPECT_TRUE(b->starBadge->isVisible());
            // Compared in world space because the two nodes have different parents and their own
            // positions cannot be set against each other.
            EXPECT_EQ(b->starBadge->convertToWorldSpaceAR({}), b->convertToWorldSpaceAR({})) << "on its middle";
            ++stars;
        }
    EXPECT_EQ(stars, 10);
    auto pet = levelWithMap(mapOf(1, [](int, int) { return 2; }));
    // The map helper's level is a Pet level unless the mode is changed, as it was above for the
    // star board.
    ASSERT_TRUE(bareBoard(pet, 9003));
    EXPECT_FALSE(g.getBubble(1, 1)->star) << "no stars in a Pet level";
}

TEST_F(BoardScene, RowsZOrdersAndCountsOfTheBuild) {
    std::vector<long long> map(23, 0);
    // Three cannon codes side by side, of which only the plain 5010 gets the higher order; the
    // last code sits in the last cell of row 2.
    map[0] = 5010, map[1] = 5110, map[2] = 15010, map[3] = 1, map[22] = 2;
    ASSERT_TRUE(bareBoard(levelWithMap(map)));
    EXPECT_EQ(g.rowTableCount(), 4) << "23 codes: two full rows and two empty ones";
    EXPECT_EQ(g.getBubble(1, 1)->getLocalZOrder(), 11) << "the cannon written 5010 stands above";
    EXPECT_EQ(g.getBubble(1, 2)->getLocalZOrder(), 10);
    EXPECT_EQ(g.getBubble(1, 3)->getLocalZOrder(), 10);
    // All five codes that are not 0 count, the three cannons included.
    EXPECT_EQ(g.collectableBubbleNum, 5);
    EXPECT_FALSE(g.getBubble(3, 1));
    EXPECT_FALSE(g.getBubble(40, 1)) << "a row without a table";
    // Only rows with bubbles are counted here, so the two empty rows at the bottom add nothing to
    // it.
    EXPECT_EQ(g.getTotalRowNum(), 2);
    EXPECT_EQ(g.bubbleNode->getLocalZOrder(), 10);
    // One above the bubbles, so what it holds is drawn over them.
    EXPECT_EQ(g.animNode->getLocalZOrder(), 11);
    ASSERT_TRUE(g.lineSprite);
    // The line lies 30 units above the top bubble line of 1174.
    EXPECT_EQ(g.lineSprite->getPosition(), (engine::Vec2{360, 1204}));
    EXPECT_FLOAT_EQ(g.getTopBubbleY(), 1174);

    ASSERT_TRUE(bareBoard(levelWithMap({}), 9004));
    EXPECT_EQ(g.rowTableCount(), 2) << "an empty map builds two empty rows";
    EXPECT_FALSE(g.getTotalRowNum());
}

}  // namespace

namespace {

TEST_F(BoardScene, EveryPictureTheBoardNamesIsInTheSheets) {
    // These names are used as plain text, so a picture missing from the sheets would otherwise
    // come to light only when a board that needs it is built.
    std::vector<std::string> frames = {
        "tieqiu.png", "shuijing.png", "ciqiu.png", "bubble_dead.png", "bubble_cloud.png", "jinengqiu_xiaoshi.png",
        "bubble_giftball.png", "bubble_smoke.png", "switch_bubble_open.png", "switch_bubble_close.png",
        "tupaoqiu_1.png", "tupaoqiu_2.png", "tpq_fashe_1.png", "sparkle_1.png", "suolian.png", "suolianwei.png",
        "soutou_shuang.png", "soutou_dan.png", "caiyunqiu.png", "caisezhadan60.png", "fenghuangdan_xiao.png",
        "dingbuxiantiao.png", "mubiao_xingxing.png", "line_wucai.png", "huo_daiji_01.png", "shandian_daiji_01.png",
        "bing_daiji_01.png", "feng_daiji_01.png", "red_skill_full_01.png", "yellow_skill_full_01.png",
        "blue_skill_full_01.png", "green_skill_full_01.png", "tong.png"};
    // Eleven families with a picture for each colour and two mask states add 13 names per colour,
    // 65 in all, to the 33 fixed ones.
    for (int c = 1; c <= 5; ++c) {
        for (const char* prefix : {"bubble_", "bingqiu_", "wenhao_", "jiahao_", "jianhao_", "jinengqiu_", "xiaomaoqiu_",
                                   "yinshen_", "line_", "line_other_", "fasheqiudiguang"})
            frames.push_back(prefix + std::to_string(c) + ".png");
        for (const char* state : {"_1.png", "_5.png"}) frames.push_back(std::string("mask_") + colorName(c) + state);
    }
    // Expectations that do not stop the test, so one run lists every missing picture.
    for (const auto& f : frames)
        EXPECT_TRUE(engine::SpriteFrameCache::instance().getSpriteFrame(f)) << f;
    // There is a mask animation for each of the five colours but a full bottle for only four of
    // them: pink has none.
    for (const char* anim : {"FireSkillStandby", "FlashSkillStandby", "IceSkillStandby", "WindSkillStandby",
                             "cannon_smoke", "sparkle", "red_mask", "yellow_mask", "blue_mask", "green_mask",
                             "pink_mask", "RedBottleFull", "YellowBottleFull", "BlueBottleFull", "GreenBottleFull"})
        EXPECT_TRUE(engine::AnimationCache::instance().getAnimation(anim)) << anim;
}

}  // namespace
