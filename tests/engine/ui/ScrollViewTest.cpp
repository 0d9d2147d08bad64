/*
 * Scrolls a list by jumps, drags, flings and timed moves, and checks the position of the inner
 * container and the events of the rows. The container's y runs from -800 at the top of the list to
 * 0 at its bottom, which is view height less list height. The row buttons log into the shared rows
 * vector, which shows whether a touch ended as a tap or was taken over by scrolling.
 */
#include "UiTest.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

// A 400 x 400 vertical view at (160, 440) over a 400 x 1200 list: rows
// 100 high, the first row at the top, each with a button.
class Scrolling : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({400, 400});
        view->setPosition(160, 440);
        view->setInnerContainerSize({400, 1200});
        for (int i = 0; i < 12; ++i) {
            auto b = Button::create("btn_n.png", "", "", TextureSource::SpriteFrame);
            b->setContentSize({300, 80});
            // Counts down from the top of the container: row 0 is centred at 1150, row 4 at 750
            // and row 11 at 50.
            b->setPosition(200, 1200 - 50 - 100.f * i);
            b->setName("row" + std::to_string(i));
            b->setTouchEventListener([this, i](Widget*, TouchEventType t) {
                // Indexed by the event's numeric value, so the names must stay in the order of
                // TouchEventType.
                static const char* names[] = {"Began", "Moved", "Ended", "Canceled"};
                rows.push_back(std::to_string(i) + " " + names[static_cast<int>(t)]);
            });
            view->addChild(b);
        }
        scene->addChild(view);
    }
    ScrollViewPtr view;
    std::vector<std::string> rows;
};

TEST_F(Scrolling, StartsAtTheTopAndJumpsByPercent) {
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, -800}));
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    view->jumpToPercentVertical(50);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, -400}));
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, 0}));
    // A container smaller than the view grows to it.
    view->setInnerContainerSize({100, 100});
    EXPECT_EQ(view->getInnerContainerSize(), (Size{400, 400}));
    EXPECT_EQ(view->getChildrenCount(), 12u);  // the rows live in the container
}

TEST_F(Scrolling, ClippedRowsTakeNoTouchesAndVisibleOnesDo) {
    // Row 4 lies below the view (container y 750 -> screen 390), row 0 inside.
    touch(Phase::Began, 360, 390);
    touch(Phase::Ended, 360, 390);
    EXPECT_TRUE(rows.empty());
    // Row 0 at container y 1150 is on screen at 440 - 800 + 1150 = 790, inside the view's 440 to
    // 840.
    touch(Phase::Began, 360, 790);
    touch(Phase::Ended, 360, 790);
    EXPECT_EQ(rows, (std::vector<std::string>{"0 Began", "0 Ended"}));
}

TEST_F(Scrolling, DragFromARowScrollsAndCancelsTheRow) {
    // Screen y 600 is container y 960 at the start, which lies on row 2, centred at 950.
    drag(360, 600, 360, 800, 10);  // content up by 200, less the threshold
    EXPECT_EQ(rows.front(), "2 Began");
    EXPECT_EQ(rows.back(), "2 Canceled");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "2 Ended"), 0);
    float y = view->getInnerContainerPosition().y;
    // The threshold may cost up to 50 of the 200 units, but the list never runs ahead of the
    // finger.
    EXPECT_GT(y, -800 + 150);
    EXPECT_LE(y, -800 + 200);
    // A small wobble stays a tap.
    rows.clear();
    drag(360, 600, 362, 604, 2);
    // Cutting two characters drops the one-digit row number and the space; the number is left open
    // because the list has moved.
    EXPECT_EQ(rows.back().substr(2), "Ended");
}

TEST_F(Scrolling, FlingCarriesOnAndPullingPastAnEdgeSpringsBack) {
    // The same distance in fewer moves leaves enough speed at release for the list to run on.
    drag(360, 500, 360, 700, 4);  // a quick 200 up
    float released = view->getInnerContainerPosition().y;
    EXPECT_TRUE(view->isScrolling());
    step(120);
    float after = view->getInnerContainerPosition().y;
    EXPECT_GT(after, released + 50);
    EXPECT_FALSE(view->isScrolling());

    view->jumpToTop();
    drag(360, 700, 360, 500, 10);  // down past the top edge: the view resists
    float pulled = view->getInnerContainerPosition().y;
    EXPECT_LT(pulled, -800);
    // The list follows the finger past the edge, but by less than the 200 units it moved.
    EXPECT_GT(pulled, -800 - 200);
    step(120);
    // The spring has to end exactly on the edge, so the comparison allows no tolerance.
    EXPECT_EQ(view->getInnerContainerPosition().y, -800);
}

TEST_F(Scrolling, ScrollToPercentMovesOverTimeAndReportsItsEnd) {
    std::vector<ScrollView::Event> events;
    view->setEventListener([&](ScrollView*, ScrollView::Event e) { events.push_back(e); });
    view->scrollToPercentVertical(100, 0.5f, false);
    // Fifteen steps are half of the 0.5 seconds, at 60 frames a second, so half of the 800 units
    // are done.
    step(15);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -400, 1);
    step(15);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    EXPECT_EQ(events.back(), ScrollView::Event::AutoscrollEnded);
    // Reaching the bottom is reported once, though the move takes many frames.
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollView::Event::ScrollToBottom), 1);
}
