// The colour bag: every colour on the board comes once before any comes
// again, and the draw ends whatever the bag holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameScene/ColorBag.h"
#include "engine/sys/Random.h"

namespace {

TEST(ColorBag, EveryPassDealsEachColourOnce) {
    engine::Random::seed(7);
    const std::set<int> onBoard = {1, 2, 3, 4};
    std::set<int> bag;
    for (int pass = 0; pass < 50; ++pass) {
        std::set<int> dealt;
        for (int i = 0; i < 4; ++i) dealt.insert(drawFromColorBag(bag, onBoard, 4));
        EXPECT_EQ(dealt, onBoard) << "pass " << pass;
        EXPECT_TRUE(bag.empty());
    }
}

TEST(ColorBag, ABagRefillsFromTheColoursStillOnTheBoard) {
    engine::Random::seed(3);
    std::set<int> bag;
    for (int i = 0; i < 20; ++i) {
        int c = drawFromColorBag(bag, {2, 5}, 5);
        EXPECT_TRUE(c == 2 || c == 5) << c;
    }
}

TEST(ColorBag, DegenerateBagsAnswerColourOne) {
    std::set<int> bag;
    EXPECT_EQ(drawFromColorBag(bag, {}, 3), 1) << "nothing on the board";
    std::set<int> odd = {2, 7};
    EXPECT_EQ(drawFromColorBag(odd, {2, 7}, 3), 1) << "a colour outside 1 to 5";
    EXPECT_EQ(odd, (std::set<int>{2, 7})) << "that bag is left as it was";
}

TEST(ColorBag, OnlyColoursAboveTheLevelsCountStillEndTheDraw) {
    // A three-colour level whose board keeps only fixed bubbles of colours
    // 4 and 5: a draw over 1 to 3 could never empty this bag.
    engine::Random::seed(11);
    std::set<int> bag;
    std::vector<int> dealt;
    for (int i = 0; i < 6; ++i) dealt.push_back(drawFromColorBag(bag, {4, 5}, 3));
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 4), 3);
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 5), 3);
}

TEST(ColorBag, ColoursAboveTheCountWaitWhileTheLevelsOwnRemain) {
    engine::Random::seed(5);
    std::set<int> bag = {1, 5};
    EXPECT_EQ(drawFromColorBag(bag, {1, 5}, 3), 1) << "the level's own colour first";
    EXPECT_EQ(drawFromColorBag(bag, {1, 5}, 3), 5) << "then the one the bag still holds";
}

}  // namespace
