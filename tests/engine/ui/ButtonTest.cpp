/*
 * Sends touches at scene coordinates through a Button and checks the events its listener gets, the
 * picture it shows and whether a node behind it sees the touch as well. The fixture's button()
 * puts a button with known bounds into the scene and has its events logged by name in the events
 * vector, which table-driven tests clear before a new case. A touch has to open with Began inside
 * the bounds; the phases after it then decide between Ended and Canceled. The last tests cover the
 * button's lifetime during a callback and its title.
 */
#include "UiTest.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;

class Buttons : public UiTest {
protected:
    // The listener writes to the fixture's own events, so buttons made here by one test would
    // share a single log in call order.
    ButtonPtr button() {
        auto b = Button::create("btn_n.png", "btn_p.png", "btn_d.png", TextureSource::SpriteFrame);
        b->setContentSize({200, 100});  // around (360, 640): x 260..460, y 590..690
        b->setPosition(360, 640);
        b->setTouchEventListener(recorder(events));
        scene->addChild(b);
        return b;
    }
    std::vector<std::string> events;
};

// The position of the release decides the last event: (300, 900) is above the top edge at 690, so
// it gives Canceled, while a slide that returns to (420, 650) still gives Ended. A touch that
// begins at x 100, left of 260, is never the button's, even when it moves in later.
TEST_F(Buttons, ReleaseOnTheButtonEndsAndReleaseElsewhereCancels) {
    struct Case {
        const char* name;
        std::vector<std::pair<Phase, Vec2>> touches;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"tap", {{Phase::Began, {300, 640}}, {Phase::Ended, {300, 640}}}, {"Began", "Ended"}},
        {"slide off and release",
         {{Phase::Began, {300, 640}}, {Phase::Moved, {300, 900}}, {Phase::Ended, {300, 900}}},
         {"Began", "Moved", "Canceled"}},
        {"slide off and back",
         {{Phase::Began, {300, 640}}, {Phase::Moved, {300, 900}}, {Phase::Moved, {420, 650}}, {Phase::Ended, {420, 650}}},
         {"Began", "Moved", "Moved", "Ended"}},
        {"begins elsewhere", {{Phase::Began, {100, 640}}, {Phase::Moved, {300, 640}}, {Phase::Ended, {300, 640}}}, {}},
        {"cancelled by the system", {{Phase::Began, {300, 640}}, {Phase::Cancelled, {300, 640}}}, {"Began", "Canceled"}},
    };
    // One button serves the whole table, so a case that left it pressed would spoil the next; the
    // highlight check after each case guards against that.
    auto b = button();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (auto& [p, at] : c.touches) touch(p, at.x, at.y);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(b->isHighlighted());
    }
}

TEST_F(Buttons, HiddenDisabledOrUntouchableButtonsLetTheTouchThrough) {
    struct Case {
        const char* name;
        std::function<void(Button&, Node&)> make;
    };
    std::vector<Case> cases = {
        {"hidden", [](Button& b, Node&) { b.setVisible(false); }},
        {"parent hidden", [](Button&, Node& holder) { holder.setVisible(false); }},
        {"disabled", [](Button& b, Node&) { b.setEnabled(false); }},
        {"not touch-enabled", [](Button& b, Node&) { b.setTouchEnabled(false); }},
        {"not swallowing", [](Button& b, Node&) { b.setSwallowTouches(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        events.clear();
        int behind = 0;
        auto back = Node::create();
        auto l = TouchListener::create();
        // Returning false leaves the touch unclaimed: the listener counts the Began and does not
        // hold the touch.
        l->onTouchBegan = [&](const Touch&) { ++behind; return false; };
        back->addTouchListener(l);
        // The back node is added before the holder, so the button stands in front and is asked
        // first.
        scene->addChild(back);
        auto holder = Node::create();
        scene->addChild(holder);
        auto b = Button::create("btn_n.png", "", "", TextureSource::SpriteFrame);
        b->setContentSize({200, 100});
        b->setPosition(360, 640);
        b->setTouchEventListener(recorder(events));
        holder->addChild(b);
        // Runs once the button hangs under the holder, so a case can change either the button or
        // its parent.
        c.make(*b, *holder);
        touch(Phase::Began, 360, 640);
        touch(Phase::Ended, 360, 640);
        EXPECT_EQ(behind, 1);
        // Only the non-swallowing button logs its two events, Began and Ended, while the touch
        // still reaches the node behind; in the other cases it logs nothing.
        bool takes = std::string(c.name) == "not swallowing";
        EXPECT_EQ(events.size(), takes ? 2u : 0u);
    }
}

TEST_F(Buttons, PicturesFollowPressAndBrightnessAndAMissingFrameKeepsThePicture) {
    auto b = button();
    EXPECT_STREQ(b->shownState(), "normal");
    touch(Phase::Began, 360, 640);
    EXPECT_STREQ(b->shownState(), "pressed");
    touch(Phase::Moved, 360, 1000);
    EXPECT_STREQ(b->shownState(), "normal");
    touch(Phase::Ended, 360, 1000);
    b->setBright(false);
    EXPECT_STREQ(b->shownState(), "disabled");
    // Not bright, it still takes touches; disabled, it takes none.
    touch(Phase::Began, 360, 640);
    touch(Phase::Ended, 360, 640);
    EXPECT_EQ(events.back(), "Ended");

    // Capturing starts just before the failing load, so the count of one belongs to that call
    // alone.
    testsupport::LogCapture log;
    b->loadTextureNormal("no_such_frame.png", TextureSource::SpriteFrame);
    EXPECT_EQ(b->getNormalTextureName(), "btn_n.png");
    EXPECT_EQ(log.count("no_such_frame.png"), 1u);

    // Drawn: the disabled picture (stored turned in the sheet) fills the button.
    auto t = shot();
    ASSERT_TRUE(t);
    // This point and the next lie 10 units inside opposite corners, so a picture that did not fill
    // the button would miss at least one.
    EXPECT_EQ(at(t, 270, 600), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(t, 450, 680), (Color4B{0, 0, 255, 255}));
    // Red here also shows that the failed load left the normal picture itself in place, not just
    // its name.
    b->setBright(true);
    t = shot();
    EXPECT_EQ(at(t, 270, 600), (Color4B{255, 0, 0, 255}));
}

TEST_F(Buttons, HandlerMayRemoveTheButtonItWasCalledFor) {
    auto b = button();
    b->setTouchEventListener([&](Widget* sender, TouchEventType t) {
        if (t == TouchEventType::Ended) sender->removeFromParent();
    });
    std::weak_ptr<Button> w = b;
    // Drops the test's own reference, so removal inside the handler can destroy the button while
    // its touch is still being handled.
    b.reset();
    touch(Phase::Began, 360, 640);
    touch(Phase::Ended, 360, 640);
    EXPECT_TRUE(w.expired());
    // One more frame shows that nothing still reaches for the destroyed button.
    step();
}

TEST_F(Buttons, TitleSitsAtTheCentreAndTakesTheGivenTextAndColour) {
    auto b = button();
    b->setTitleFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    b->setTitleText("OK");
    b->setTitleColor({10, 20, 30});
    ASSERT_TRUE(b->getTitleLabel());
    EXPECT_EQ(b->getTitleText(), "OK");
    // The position is in the button's own space: half of 200 by 100.
    EXPECT_EQ(b->getTitleLabel()->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(b->getTitleLabel()->getTextColor(), (Color4B{10, 20, 30, 255}));
    EXPECT_GT(b->getTitleLabel()->getContentSize().width, 10);
}
