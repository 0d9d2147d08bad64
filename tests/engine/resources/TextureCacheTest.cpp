/*
 * Checks how TextureCache keeps pictures under keys, loads them in the background and drops them
 * when their scene is gone. Background requests only queue work: callbacks arrive on the game
 * thread while a later frame is stepped, so the tests must keep stepping to see a result. The
 * cache is one shared instance, so entries and settings outlive a test unless the base class or
 * the test itself undoes them.
 */
#include <thread>

#include "ResourceTest.h"

using namespace engine;

class Textures : public ResourceTest {
protected:
    // Steps frames until `done` or a bound; the decode runs on another thread.
    void stepUntil(const std::function<bool()>& done) {
        // done is asked before each step, so a condition that already holds costs no frame.
        // Running out of tries ends the loop quietly after at least two seconds, so callers have
        // to check the result themselves.
        for (int i = 0; i < 2000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(Textures, AnyKeyHoldsAPictureUntilRemoved) {
    auto& c = TextureCache::instance();
    auto t = Texture::fromPixels(1, 1, {1, 2, 3, 4});
    c.addTexture("friend-1234", t);
    EXPECT_EQ(c.getTextureForKey("friend-1234"), t);
    c.removeTextureForKey("friend-1234");
    EXPECT_FALSE(c.getTextureForKey("friend-1234"));
    std::string dir = testsupport::freshDir("tex");
    testsupport::writePng(dir + "a.png", 3, 2, testsupport::solid({9, 9, 9, 255}));
    auto a = c.addImage(dir + "a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 3);
    // The same pointer comes back, not merely an equal picture.
    EXPECT_EQ(c.addImage(dir + "a.png"), a);  // loaded once
}

TEST_F(Textures, BackgroundLoadCompletesOnTheGameThreadInALaterFrame) {
    std::string dir = testsupport::freshDir("async");
    testsupport::writePng(dir + "map_01.png", 16, 8, testsupport::solid({10, 20, 30, 255}));
    auto game = std::this_thread::get_id();
    std::vector<TexturePtr> got;
    std::vector<unsigned long long> frames;
    auto& c = TextureCache::instance();
    // The callback captures locals by reference, so no load may still be pending when the test
    // returns.
    auto cb = [&](const TexturePtr& t) {
        EXPECT_EQ(std::this_thread::get_id(), game);
        got.push_back(t);
        frames.push_back(Director::instance().getFrameCount());
    };
    auto asked = Director::instance().getFrameCount();
    c.addImageAsync(dir + "map_01.png", cb);
    // Both callbacks must run, and both must receive the same texture object.
    c.addImageAsync(dir + "map_01.png", cb);  // joins the same load
    EXPECT_TRUE(got.empty());
    stepUntil([&] { return got.size() == 2; });
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->pixelAt(5, 5), (Color4B{10, 20, 30, 255}));
    // The frame counter has to have moved on since the request, which rules out a call from within
    // addImageAsync.
    EXPECT_GT(frames[0], asked);
    EXPECT_EQ(c.getTextureForKey(dir + "map_01.png"), got[0]);

    // Already cached: still not within the call, but in the next frame.
    c.addImageAsync(dir + "map_01.png", cb);
    // The cached case keeps the same order as a real load, so a caller can finish its own set-up
    // before its callback runs.
    EXPECT_EQ(got.size(), 2u);
    step();
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(c.pendingAsyncLoads(), 0u);
}

// A run that must replay frame for frame waits for the worker: a load's
// callback runs in the frame after its request, never later.
TEST_F(Textures, WaitingForLoadsBringsEachInTheFrameAfterItsRequest) {
    auto& c = TextureCache::instance();
    // The destructor turns waiting off again even when an assertion leaves the test early; the
    // setting sits on the shared cache and would otherwise carry over to later tests.
    struct Waits {
        Waits() { TextureCache::instance().setWaitsForLoads(true); }
        ~Waits() { TextureCache::instance().setWaitsForLoads(false); }
    } waits;
    std::string dir = testsupport::freshDir("waited");
    for (const char* name : {"big.png", "small.png"})
        testsupport::writePng(dir + name, 1024, 1024, testsupport::solid({1, 2, 3, 255}));
    std::vector<std::string> got;
    c.addImageAsync(dir + "big.png", [&](const TexturePtr& t) { got.push_back(t ? "big" : "failed"); });
    c.addImageAsync(dir + "missing.png", [&](const TexturePtr& t) { got.push_back(t ? "found" : "missing"); });
    EXPECT_TRUE(got.empty()) << "never within the call";
    step();
    // One step delivers both results, in the order of the requests, and a missing file takes its
    // place in that order with a null texture.
    EXPECT_EQ(got, (std::vector<std::string>{"big", "missing"}));
    EXPECT_EQ(c.pendingAsyncLoads(), 0u);
}

TEST_F(Textures, BackgroundLoadSkipsAGoneOwnerAndReportsAFailure) {
    std::string dir = testsupport::freshDir("async");
    testsupport::writePng(dir + "b.png", 2, 2, testsupport::solid({1, 1, 1, 255}));
    auto& c = TextureCache::instance();
    int ownedCalls = 0;
    // Only the lifetime of this object matters, not its value. It is the sole strong reference, so
    // the reset below must be enough to cancel the callback.
    auto owner = std::make_shared<int>(0);
    c.addImageAsync(dir + "b.png", [&](const TexturePtr&) { ++ownedCalls; }, owner);
    owner.reset();  // e.g. the scene that asked was replaced
    std::vector<TexturePtr> failed;
    bool called = false;
    testsupport::LogCapture log;
    c.addImageAsync(dir + "missing.png", [&](const TexturePtr& t) { called = true; failed.push_back(t); });
    // Waiting for the failure alone could end while b.png is still loading, and a count of zero
    // owned calls would then prove nothing.
    stepUntil([&] { return called && c.pendingAsyncLoads() == 0; });
    EXPECT_EQ(ownedCalls, 0);
    // Has to stop the test here, because failed[0] does not exist unless the callback ran.
    ASSERT_TRUE(called);
    EXPECT_FALSE(failed[0]);
    EXPECT_EQ(log.count("missing.png"), 1u);
    EXPECT_TRUE(c.getTextureForKey(dir + "b.png"));  // the picture itself is still cached
}

TEST_F(Textures, PicturesOfAGoneSceneThatNothingShowsAreDropped) {
    auto& c = TextureCache::instance();
    std::string dir = testsupport::freshDir("tex");
    for (const char* name : {"shown.png", "unused.png", "kept.png"})
        testsupport::writePng(dir + name, 2, 2, testsupport::solid({9, 9, 9, 255}));
    // This local reference is what counts as use: the picture must survive the change of scene for
    // as long as somebody holds it.
    auto held = c.addImage(dir + "shown.png");  // still on a node of the next scene, say
    c.addImage(dir + "unused.png");
    c.addImage(dir + "kept.png");
    c.keepForRun(dir + "kept.png");
    // No reference is kept here, but the texture came from no file and could not be loaded again,
    // so it has to stay.
    c.addTexture("made-in-code", Texture::fromPixels(1, 1, {1, 2, 3, 4}));
    step(3);
    EXPECT_TRUE(c.getTextureForKey(dir + "unused.png")) << "its scene still runs";

    Director::instance().replaceScene(Scene::create());
    // The test's own pointer would keep the old scene alive after the director has let go of it.
    scene.reset();
    // The change of scene and the dropping of unused pictures must both be finished within these
    // two frames.
    step(2);
    EXPECT_FALSE(c.getTextureForKey(dir + "unused.png"));
    EXPECT_EQ(c.getTextureForKey(dir + "shown.png"), held);
    EXPECT_TRUE(c.getTextureForKey(dir + "kept.png"));
    EXPECT_TRUE(c.getTextureForKey("made-in-code"));
    // Asked for again, it is loaded again.
    EXPECT_TRUE(c.addImage(dir + "unused.png"));
}
