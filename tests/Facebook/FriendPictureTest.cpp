#include <gtest/gtest.h>

#include "Facebook/FriendPicture.h"
#include "ServicesFixture.h"

namespace {
class FriendPictureTest : public testsupport::ServicesTest {};
}  // namespace

TEST_F(FriendPictureTest, AHolderShowsADrawnPlaceholderAtOnceCentredInIt) {
    auto holder = engine::Node::create();
    holder->setContentSize({100, 60});
    FriendPicture::show(holder, "100000000000001", "", 80);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    auto placeholder = holder->getChildren()[0];
    EXPECT_EQ(placeholder->getPosition(), (engine::Vec2{50, 30}));
    EXPECT_EQ(placeholder->getName(), "FriendPicturePlaceholder");

    // No holder or no size: nothing is drawn, nothing breaks.
    FriendPicture::show(nullptr, "1", "", 80);
    auto empty = engine::Node::create();
    FriendPicture::show(empty, "1", "", 0);
    EXPECT_TRUE(empty->getChildren().empty());
}
