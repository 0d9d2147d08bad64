/*
 * Runs the engine's singleton director by hand for tests: startEngine rebuilds it with a view and
 * an empty scene, and step then advances it frame by frame. The other helpers build on step or on
 * the scene that is running.
 */
#include "Headless.h"

#include <chrono>
#include <thread>

#include "Fixtures.h"
#include "engine/app/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace testsupport {

void clearResourceCaches() {
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    engine::AnimationCache::instance().removeAll();
}

void HeadlessTest::startEngine(engine::Size frame, engine::ResolutionPolicy policy) {
    auto& d = engine::Director::instance();
    d.reset();
    engine::joinFrameLoop();  // as the program's start does
    d.configureDisplay({true, frame});
    d.createView("test").setDesignResolutionSize(720, 1280, policy);
    scene = engine::Scene::create();
    d.runWithScene(scene);
}

engine::TexturePtr HeadlessTest::screenshot() {
    // freshDir empties the folder, so a second screenshot in the same test replaces the first.
    std::string path = freshDir("shot") + "frame.png";
    EXPECT_TRUE(engine::Director::instance().saveScreenshot(path));
    auto t = engine::Texture::loadFromFile(path);
    EXPECT_TRUE(t);
    return t;
}

void HeadlessTest::settleRequests(int after) {
    // The deadline is real time on a steady clock, so a clock fixed by a test cannot stall it. At
    // the deadline the loop ends without failing the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::HttpClient::instance().pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    step(after);
}

void HeadlessTest::step(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoopStep();
}

}  // namespace testsupport
