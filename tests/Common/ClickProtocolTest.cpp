// The click protocol: one button at a time in the whole app, the handler on
// release, the lock freed 0.2 s into the bounce (0.4 s without a bounce),
// and never left held, whatever happens to the button.
#include "Common/Action.h"
#include "SceneTest.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"

using engine::ui::Button;

namespace {

// Two bouncing buttons stand 320 apart, each with its own click count, so that a test can hold one
// and try the other. The lock under test is the global gButtonTouchable, which is false while a
// button holds it.
class ClickProtocol : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The buttons take their pictures from sprite frames, so the sheet has to be loaded before
        // the first makeButton.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("Tex/stageui.plist");
        a = makeButton({200, 400}, [this] { ++clicksA; });
        b = makeButton({520, 400}, [this] { ++clicksB; });
        step();
    }

    // Without bounce the handler is bound by bindClickStatic, which has the longer wait before the
    // lock comes free.
    std::shared_ptr<Button> makeButton(engine::Vec2 at, std::function<void()> handler, bool bounce = true) {
        auto button = Button::create("ui_btn_green.png", "ui_btn_green_pressed.png", "",
                                     engine::ui::TextureSource::SpriteFrame);
        button->setPosition(at);
        if (bounce) Action::bindClick(button, std::move(handler));
        else Action::bindClickStatic(button, std::move(handler));
        scene->addChild(button);
        return button;
    }

    void press(const std::shared_ptr<Button>& btn) { touch(Phase::Began, centreOf(btn)); }
    void release(const std::shared_ptr<Button>& btn) { touch(Phase::Ended, centreOf(btn)); }
    // Slides off the button, then lets go.
    void releaseOff() {
        touch(Phase::Moved, {10, 10});
        touch(Phase::Ended, {10, 10});
    }
    // Counts just the click effect by its path, so that other recorded audio calls do not disturb
    // the number.
    int clickSounds() const {
        int n = 0;
        for (auto& c : engine::Audio::instance().recordedCalls())
            if (c.op == "playEffect" && c.path == Res::CLICK_EFFECT) ++n;
        return n;
    }

    std::shared_ptr<Button> a, b;
    int clicksA = 0, clicksB = 0;
};

TEST_F(ClickProtocol, HandlerRunsOnReleaseAndTheLockComesFreeAFifthOfASecondLater) {
    press(a);
    // The lock and the sound belong to the press; the handler waits for the release, however long
    // the button is held.
    EXPECT_FALSE(gButtonTouchable);
    EXPECT_EQ(clickSounds(), 1);
    wait(0.3);
    EXPECT_EQ(clicksA, 0);
    release(a);
    EXPECT_EQ(clicksA, 1) << "the handler runs at once, the lock still held";
    EXPECT_FALSE(gButtonTouchable);
    wait(0.1);
    tap(b);
    EXPECT_EQ(clicksB, 0) << "0.1 s after the release another button does nothing";
    EXPECT_EQ(clickSounds(), 1) << "and gives no feedback";
    // The two taps on b lie on either side of the 0.2 s limit: the first comes 0.1 s after the
    // release, the second 0.25 s after it.
    wait(0.15);
    EXPECT_TRUE(gButtonTouchable);
    tap(b);
    EXPECT_EQ(clicksB, 1) << "0.25 s after the release it works";
}

TEST_F(ClickProtocol, ACancelledTouchRunsNothingAndFreesTheLockTheSameWay) {
    press(a);
    wait(0.3);
    releaseOff();
    EXPECT_EQ(clicksA, 0);
    // Still held at 0.15 s, free at 0.15 + 0.05 = 0.2 s: the same delay as after a click.
    wait(0.15);
    EXPECT_FALSE(gButtonTouchable);
    wait(0.05);
    EXPECT_TRUE(gButtonTouchable);
}

TEST_F(ClickProtocol, BouncesScaleFromTheButtonsOwnScale) {
    a->setScale(0.8f);
    // Samples the scale at 0.1, 0.2, 0.3, 0.4 and 0.5 s, the last being the end of the bounce.
    auto scalesEveryTenth = [&] {
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) {
            wait(0.1);
            out.push_back(a->getScale());
        }
        return out;
    };
    press(a);
    auto pressed = scalesEveryTenth();
    release(a);
    auto released = scalesEveryTenth();
    wait(0.5);
    press(a);
    // Lets the bounce of the press run out first, so that the samples below show the cancel's
    // bounce alone.
    wait(0.5);
    releaseOff();
    auto cancelled = scalesEveryTenth();
    // The values are factors of the button's own 0.8: a press or click goes through 1.2, 0.9, 1.1,
    // 0.95 and 1, so 0.8 * 1.2 = 0.96. A cancel swings less, through 1.1, 0.94, 1.05, 0.98 and 1.
    const std::vector<float> bounce{0.96f, 0.72f, 0.88f, 0.76f, 0.8f};
    const std::vector<float> cancel{0.88f, 0.752f, 0.84f, 0.784f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pressed[i], bounce[i], 1e-3) << i;
        EXPECT_NEAR(released[i], bounce[i], 1e-3) << i;
        EXPECT_NEAR(cancelled[i], cancel[i], 1e-3) << i;
    }
}

TEST_F(ClickProtocol, AButtonDestroyedDuringItsBounceStillFreesTheLock) {
    auto doomed = makeButton({360, 800}, [] {});
    // The handler needs the button itself, so it is bound after the button exists. It captures the
    // variable by reference and therefore does not own the button.
    Action::bindClick(doomed, [&] { doomed->removeFromParent(); });
    std::weak_ptr<Button> gone = doomed;
    step();
    press(doomed);
    step();
    release(doomed);
    // The handler has already taken the button off the scene, so this drops the last owner. That
    // it expires shows that neither the bounce nor the pending release of the lock keeps it alive.
    doomed.reset();
    EXPECT_TRUE(gone.expired());
    wait(0.2);
    EXPECT_TRUE(gButtonTouchable);
    tap(a);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ClickProtocol, AButtonDestroyedBetweenPressAndReleaseFreesTheLock) {
    press(a);
    step();
    // The button goes while it holds the lock, and no release will ever reach it. The lock has to
    // come free by the next frame without one.
    a->removeFromParent();
    a.reset();
    step();
    EXPECT_TRUE(gButtonTouchable);
    // The finger is still down from the press on a; this ends that touch before b is tapped.
    releaseOff();
    tap(b);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ClickProtocol, WithoutBounceTheLockIsFreedFourTenthsAfterReleaseEvenWhenTheControlIsGone) {
    // Declared before it is assigned, because the handler refers to the variable that will hold
    // its own button.
    std::shared_ptr<Button> still;
    still = makeButton({360, 800}, [&] { still->removeFromParent(); }, false);
    step();
    press(still);
    wait(0.2);
    EXPECT_EQ(still->getScale(), 1.f) << "no bounce";
    release(still);
    still.reset();
    // Held at 0.35 s and free at 0.4 s, twice the wait of a bouncing button, and counted although
    // the button is gone.
    wait(0.35);
    EXPECT_FALSE(gButtonTouchable);
    wait(0.05);
    EXPECT_TRUE(gButtonTouchable);
}

TEST_F(ClickProtocol, AReleaseDueAfterASceneStartLeavesTheNextButtonsLockAlone) {
    press(a);
    step();
    release(a);
    // Frees the lock at once while a's own release is still waiting for its 0.2 s. That late
    // release belongs to a's press and must not free the lock b takes next.
    Action::freeClickLock();  // a scene starts
    press(b);
    wait(0.25);  // a's release comes due
    EXPECT_FALSE(gButtonTouchable) << "b still holds the lock it took";
    release(b);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ClickProtocol, AGateRefusesPressesSilentlyAndEndsAPressItRefusesAtRelease) {
    bool idle = false;
    auto gated = makeButton({360, 800}, [] {});
    int clicks = 0;
    // The last argument is the gate. It is asked at the press and again at the release, so the
    // handler runs when both answers are yes.
    Action::bindClick(gated, [&] { ++clicks; }, [&] { return idle; });
    step();
    press(gated);
    EXPECT_TRUE(gButtonTouchable);
    EXPECT_EQ(clickSounds(), 0);
    // Six frames are enough for a bounce to show in the scale if one had begun.
    step(6);
    EXPECT_EQ(gated->getScale(), 1.f) << "no bounce";
    release(gated);

    idle = true;
    press(gated);
    EXPECT_FALSE(gButtonTouchable);
    idle = false;  // the board got busy before the release
    wait(0.3);
    release(gated);
    // Covers both attempts: the first was refused at the press, the second at the release.
    EXPECT_EQ(clicks, 0);
    wait(0.2);
    EXPECT_TRUE(gButtonTouchable) << "the refused release still freed the lock";
}

}  // namespace
