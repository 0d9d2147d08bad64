/*
 * Checks the small helpers of Lib on their edge cases: splitting text, counting days, the queue
 * and stack, the Value type with its "nothing" state, and finding and delaying on nodes. The plain
 * helpers are called directly; the node tests use the headless fixture, whose scene and step let
 * delayed calls run without a screen.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "Lib/NodeUtil.h"
#include "Lib/Queue.h"
#include "Lib/Stack.h"
#include "Lib/TableUtil.h"
#include "Lib/UILoader.h"
#include "Lib/Value.h"
#include "engine/core/Node.h"

TEST(TableUtil, SplitStringDropsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitString("a,,b", ","), (V{"a", "b"}));
    EXPECT_EQ(splitString(",,,", ","), V{});
    // Each character of the second argument is a separator by itself, so "-|" cuts at either one.
    EXPECT_EQ(splitString("a-b|c", "-|"), (V{"a", "b", "c"}));
    EXPECT_EQ(splitString("  one two\tthree "), (V{"one", "two", "three"}));  // no separators: white space
    EXPECT_EQ(splitString("", ","), V{});
}

// Here the separator is one whole text, and n separators give n + 1 pieces. Empty text therefore
// gives one empty piece, where splitString gives none.
TEST(TableUtil, PatternSplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pattern_string_split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(pattern_string_split("a,", ","), (V{"a", ""}));
    EXPECT_EQ(pattern_string_split("abc", ","), (V{"abc"}));
    EXPECT_EQ(pattern_string_split("", ","), (V{""}));
    // A longer separator is cut whole: the search goes on after it, so no
    // piece overlaps a separator already taken.
    EXPECT_EQ(pattern_string_split("a,,,b", ",,"), (V{"a", ",b"}));
    // The four dashes are two separators side by side, which leaves one empty piece between y and
    // z.
    EXPECT_EQ(pattern_string_split("x--y----z", "--"), (V{"x", "y", "", "z"}));
}

// Day 0 is 1970-01-01 and earlier dates are negative. 2000 is a leap year, so February 29 is day
// 11016 and March 1 is 11017.
TEST(TableUtil, DaysFromCivilAroundTheEpochAndLeapYears) {
    struct Case { int y; unsigned m, d; long long days; };
    const Case cases[] = {
        {1970, 1, 1, 0}, {1969, 12, 31, -1}, {2000, 3, 1, 11017}, {2000, 2, 29, 11016},
        {1900, 3, 1, -25508}, {2024, 2, 29, 19782}, {2024, 3, 1, 19783}, {2100, 3, 1, 47541},
    };
    for (auto& c : cases) EXPECT_EQ(days_from_civil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    // 2100 is no leap year: February has 28 days.
    EXPECT_EQ(days_from_civil(2100, 3, 1) - days_from_civil(2100, 2, 28), 1);
}

// The queue gives back the oldest item and the stack the newest. Taking from either when empty
// gives nullopt, and an emptied queue can be filled again.
TEST(Containers, QueueGivesBackInOrderAndStartsFreshWhenEmptied) {
    Queue<int> q(4);
    q.enQueue(1);
    q.enQueue(2);
    q.enQueue(3);
    q.deQueue();
    q.deQueue();
    EXPECT_EQ(q.size(), 1);
    EXPECT_EQ(q.deQueue(), 3);
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.deQueue(), std::nullopt);
    q.enQueue(9);
    EXPECT_EQ(q.deQueue(), 9);
    Stack<int> s;
    s.push(1);
    s.push(2);
    EXPECT_EQ(s.top(), 2);
    EXPECT_EQ(s.pop(), 2);
    EXPECT_EQ(s.pop(), 1);
    EXPECT_EQ(s.pop(), std::nullopt);
}

TEST(Values, NothingIsNeitherFalseNorZero) {
    Value nothing, no = false, zero = 0, text = "0";
    EXPECT_TRUE(nothing.isNothing());
    EXPECT_FALSE(nothing.isFalse());
    EXPECT_FALSE(nothing == no);
    EXPECT_FALSE(nothing == zero);
    EXPECT_FALSE(zero == text);
    EXPECT_TRUE(no.isFalse());
    // The argument is a fallback for nothing only: a stored zero stays 0 and does not become 7.
    EXPECT_EQ(zero.number(7), 0);
    EXPECT_EQ(nothing.number(7), 7);
    Record r;
    EXPECT_TRUE(r.get("Gold").isNothing());
    r["Gold"] = 30;
    EXPECT_EQ(r.get("Gold").toInt(), 30);
    EXPECT_EQ(Value(12.5).describe(), "12.5");
    EXPECT_EQ(Value(3).describe(), "3");
}

using NodeHelpers = testsupport::HeadlessTest;

TEST_F(NodeHelpers, SeekByNameFindsTheRootFirstThenDepthFirst) {
    auto root = engine::Node::create(), a = engine::Node::create(), a1 = engine::Node::create(),
         b = engine::Node::create();
    root->setName("X");
    a->setName("A");
    a1->setName("X");
    a1->setTag(5);
    b->setName("X");
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    EXPECT_EQ(UILoader::seekNodeByName(root, "X"), root);
    // The search starts at a, whose own name is "A", so it goes on to the child a1 and does not
    // reach b.
    EXPECT_EQ(UILoader::seekNodeByName(a, "X"), a1);
    EXPECT_EQ(UILoader::seekNodeByTag(root, 5), a1);
    EXPECT_EQ(UILoader::seekNodeByName(nullptr, "X"), nullptr);
}

// The callbacks add 1, 100 and 1000, so the sum tells which of them ran. Only the first may: the
// second's node is removed while its delay is still pending, and the third has no node to run on.
TEST_F(NodeHelpers, DelayCallIsLostWhenTheNodeGoesFirst) {
    int calls = 0;
    auto kept = engine::Node::create(), gone = engine::Node::create();
    scene->addChild(kept);
    scene->addChild(gone);
    delayCall(0.5f, [&] { ++calls; }, kept);
    delayCall(0.5f, [&] { calls += 100; }, gone);
    delayCall(0.5f, [&] { calls += 1000; }, nullptr);
    step(10);
    gone->removeFromParent();
    step(30);
    EXPECT_EQ(calls, 1);
}
