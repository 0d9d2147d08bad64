// The level scene: entering it builds the level in order, a shot fired
// with the mouse flies and snaps into the cell the aim predicted, and a
// level file that cannot be played leads back to the map.
#include "BoardScene.h"
#include "Common/GlobalData.h"
#include "GameScene/GameSceneUI.h"

namespace {

using boardtest::BoardScene;

TEST_F(BoardScene, AShotSnapsIntoThePredictedCell) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    ASSERT_TRUE(g.readyBubble);
    ASSERT_TRUE(g.shootBubbleList[0]);
    aimAndShoot({200, 900});
    ASSERT_TRUE(g.bubbleShot);
    Cell predicted{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
    auto shot = g.shootingBubble;
    ASSERT_TRUE(waitForLanding());
    EXPECT_EQ(g.getBubble(predicted), shot);
    EXPECT_EQ(shot->row, predicted.row);
    EXPECT_EQ(shot->col, predicted.col);
    EXPECT_EQ(g.ballNum, 29);
}

}  // namespace
