// Pictures of a shot resolving, for a person to look at: a burst as it
// pops, and the bubbles it cut loose falling into the bucket row.

#include <gtest/gtest.h>

#include "BoardRulesFixture.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2, B = 3, G = 4, P = 5;

TEST_F(BoardRulesTest, PicturesOfABurstAndAFallIntoTheBuckets) {
    // A red bridge in rows 1 and 2 holds a block of other colours below it;
    // the shot closes the gap in the bridge and bursts it.
    startLevel({{Y, B, G, R, R, 0, R, R, G, B, Y, P},
                {B, G, Y, R, 0, 0, R, Y, G, B, P},
                {0, 0, 0, 0, G, B, Y},
                {0, 0, 0, P, Y, B, G},
                {0, 0, 0, B, G, P, Y, B},
                {0, 0, 0, Y, P, G, B}},
               {{"ColorNum", 5}});
    land(R, {1, 6});
    step(4);
    savePicture("board-burst");
    // The drop has run; the cut-loose block falls under physics.
    for (int i = 0; i < 60 && g.removeCount > 0; ++i) step();
    ASSERT_GT(g.droppingBubbleCount, 10);
    step(40);
    savePicture("board-falling");
    // Arriving in the bucket row: the first slots light up with their points.
    step(40);
    savePicture("board-mid-drop");
    ASSERT_TRUE(settle());
    step(20);
    savePicture("board-after-drop");
}

}  // namespace
}  // namespace boardtest
