/*
 * Plays numbered sheet frames on a sprite and tells which one shows by the sprite's width alone.
 * The fixture writes a sheet whose frames differ in width, loads it into the frame cache and puts
 * a sprite in the scene, so that stepping the scene advances the sprite's actions. The tests then
 * build animations by name pattern and follow the widths step by step through delays, reversal,
 * the end of the run and early stopping.
 */
#include "ResourceTest.h"
#include "engine/resources/Animate.h"
#include "engine/resources/Sprite.h"

using namespace engine;
using testsupport::SheetFrame;

class FrameAnimation : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        std::string dir = testsupport::freshDir("anim");
        std::vector<SheetFrame> frames;
        // Frame i is i pixels wide, so smoke_02.png reads as 2 in shown(). A new frame needs a
        // width of its own, or the tests can't tell it apart.
        for (int i = 1; i <= 3; ++i)
            frames.push_back({.name = "smoke_0" + std::to_string(i) + ".png", .w = i, .h = 1,
                              .colour = testsupport::solid({255, 255, 255, 255})});
        frames.push_back({.name = "idle.png", .w = 7, .h = 1, .colour = testsupport::solid({1, 2, 3, 255})});
        SpriteFrameCache::instance().addSpriteFramesWithFile(testsupport::writeSheet(dir, "smoke", frames));
        // The sprite is looked up by frame name, so the sheet has to be in the cache first.
        sprite = Sprite::createWithSpriteFrameName("idle.png");
        scene->addChild(sprite);
    }
    // Which frame the sprite shows: its width names it (idle is 7).
    int shown() const { return static_cast<int>(sprite->getContentSize().width); }
    // The frames shown after each of n steps.
    std::vector<int> play(int n) {
        // The frame is read after the step, so entry i is the state after i + 1 steps: entry 4 is
        // 5/60 s.
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            step();
            out.push_back(shown());
        }
        return out;
    }
    SpritePtr sprite;
};

TEST_F(FrameAnimation, PatternPicksNumberedFramesAndTheCacheKeepsThemByName) {
    auto a = Animation::createWithPattern("smoke_%02d.png", 1, 3, 0.1f);
    ASSERT_EQ(a->getFrameCount(), 3u);
    EXPECT_EQ(a->getFrames()[2], SpriteFrameCache::instance().getSpriteFrame("smoke_03.png"));
    EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
    AnimationCache::instance().addAnimation(a, "smoke");
    EXPECT_EQ(AnimationCache::instance().getAnimation("smoke"), a);
    EXPECT_FALSE(AnimationCache::instance().getAnimation("fire"));
}

TEST_F(FrameAnimation, MissingFramesAreLeftOutWithOneWarning) {
    testsupport::LogCapture log;
    // Both ends of the range count, so this asks for 02 to 06. Only 02 and 03 exist; the three
    // missing frames share one warning.
    auto a = Animation::createWithPattern("smoke_%02d.png", 2, 6, 0.1f);
    EXPECT_EQ(a->getFrameCount(), 2u);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.count("smoke_04.png"), 1u);
}

TEST_F(FrameAnimation, OverriddenDelayAndReversedOrderSetTheFramesAndTheLength) {
    // 0.1 s a frame in the cache, played at 0.05 s (three frames of the loop each).
    auto a = Animation::createWithPattern("smoke_%02d.png", 1, 3, 0.1f);
    auto act = Animate::create(a, {.delayPerFrame = 0.05f, .reversed = true});
    EXPECT_FLOAT_EQ(act->getDuration(), 0.15f);
    sprite->runAction(act);
    EXPECT_EQ(shown(), 3);  // the first frame shows at once
    // Nine steps make up the 0.15 s. Frame 3 is listed only twice because it already showed before
    // the first step, and frame 1 four times because it stays on once the run ends.
    EXPECT_EQ(play(9), (std::vector<int>{3, 3, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_TRUE(act->isDone());
    // The finished action has left the sprite by the end of the step that completed it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, OwnDelayForwardAndKeepingOrRestoringTheFrame) {
    auto a = Animation::createWithPattern("smoke_%02d.png", 1, 3, 0.1f);
    sprite->runAction(Animate::create(a));
    // 18 steps are the full 0.3 s, so the last entry is taken as the action ends.
    auto frames = play(18);
    EXPECT_EQ(frames[4], 1);   // 5/60 s
    EXPECT_EQ(frames[6], 2);   // 7/60 s
    EXPECT_EQ(frames[12], 3);  // 13/60 s
    EXPECT_EQ(frames.back(), 3);  // keeps the last frame
    EXPECT_EQ(play(5), (std::vector<int>(5, 3)));

    sprite->runAction(Animate::create(a, {.restoreOriginalFrame = true}));
    auto restored = play(18);
    EXPECT_EQ(restored[16], 3);
    EXPECT_EQ(restored[17], 3);  // the animation's first frame shows no more: the sprite's own (3) came back
    // The run above began on frame 3 and also ended on it, so restoring could not be told from
    // keeping. Starting from idle gives the restored frame a width, 7, that the animation lacks.
    sprite->setSpriteFrame(std::string("idle.png"));
    sprite->runAction(Animate::create(a, {.restoreOriginalFrame = true}));
    EXPECT_EQ(play(18).back(), 7);
}

TEST_F(FrameAnimation, StoppingARestoringAnimationEarlyBringsTheFrameBack) {
    auto a = Animation::createWithPattern("smoke_%02d.png", 1, 3, 0.1f);
    auto* act = sprite->runAction(Animate::create(a, {.restoreOriginalFrame = true}));
    // 8/60 s is 0.13 s, inside the second frame's span of 0.1 to 0.2 s, so the action is stopped
    // well before its end.
    play(8);
    EXPECT_EQ(shown(), 2);
    sprite->stopAction(act);
    EXPECT_EQ(shown(), 7);
}
