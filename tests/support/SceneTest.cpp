/*
 * Prepares the engine and the game's global state for a test, then drives the running scene
 * through it. startScenes points the store and writable path at the test's own directory and
 * resets the shared globals; TearDown clears again what would outlive the test. run makes a scene
 * current, after which the helpers send touches and keys to the director's running scene and
 * advance frames with step.
 */
#include "SceneTest.h"

#include <cmath>
#include <filesystem>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "engine/store/KeyValueStore.h"
#include "Conf/AchievementConfig.h"
#include "Conf/Config.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"
#include "engine/sys/Files.h"

namespace testsupport {

void SceneTest::startScenes(engine::Size frame) {
    startEngine(frame);
    engine::files::setWritablePath(dataDir.path());
    engine::KeyValueStore::instance().reset();
    engine::KeyValueStore::instance().open(dataDir.file(engine::KeyValueStore::fileName()));
    UserData.reset();
    Config.reset();
    AdConfig.reset();
    GlobalData.reset();
    resetRunGlobals();
    initSceneGlobals();
    engine::Audio::instance().reset();
    engine::files::addSearchPath(std::string(ORBALON_RES_DIR) + "/");
    auto* view = engine::Director::instance().getView();
    gVisibleSize = view->getVisibleSize();
    gVisibleOrigin = view->getVisibleOrigin();
    // The dialog positions lie outside this area, one design size away from its centre (360, 640):
    // 640 + 1280 = 1920 and 360 - 720 = -360.
    gDesignSize = {720, 1280};
    gUpDlgPos = {360, 1920};
    gLeftDlgPos = {-360, 640};
}

void SceneTest::TearDown() {
    HeadlessTest::TearDown();
    engine::KeyValueStore::instance().reset();
    UserData.reset();
    // The tables a test loads for itself go with it: the next test of the
    // process starts without them, as a test run alone does (with the
    // achievements loaded, a win's arrival waits for their banners).
    gAchievementConfig = AchievementConfig();
}

void SceneTest::run(const std::shared_ptr<engine::Scene>& s) {
    engine::Director::instance().replaceScene(s);
    step();
}

bool SceneTest::stepUntilScene(const std::string& name, int maxFrames) {
    // The check precedes each step, so a scene that is already running costs no frame; the check
    // after the loop covers the last step.
    for (int i = 0; i < maxFrames; ++i) {
        auto running = engine::Director::instance().getRunningScene();
        if (running && running->getName() == name) return true;
        step();
    }
    auto running = engine::Director::instance().getRunningScene();
    return running && running->getName() == name;
}

std::shared_ptr<SceneBase> SceneTest::rootLayer() const {
    auto running = engine::Director::instance().getRunningScene();
    if (!running) return nullptr;
    for (auto& c : running->getChildren())
        if (auto layer = std::dynamic_pointer_cast<SceneBase>(c)) return layer;
    return nullptr;
}

void SceneTest::touch(Phase phase, engine::Vec2 at) {
    auto& d = engine::Director::instance();
    d.getEventDispatcher().dispatchTouch(d.getRunningScene().get(), phase, at);
}

engine::Vec2 SceneTest::centreOf(const std::shared_ptr<engine::Node>& node) {
    auto size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void SceneTest::tap(const std::shared_ptr<engine::Node>& node) {
    // The point is taken once, so a widget that moves on touch down still gets its touch up at the
    // old place. No frame runs after the release.
    auto at = centreOf(node);
    touch(Phase::Began, at);
    step();
    touch(Phase::Ended, at);
}

void SceneTest::backKey() {
    auto& d = engine::Director::instance();
    d.getEventDispatcher().dispatchKey(d.getRunningScene().get(), engine::KeyCode::Back, true);
    d.getEventDispatcher().dispatchKey(d.getRunningScene().get(), engine::KeyCode::Back, false);
}

// Rounds to the nearest frame at 60 a second: 0.5 s is 30 frames, while 0.008 s is 0.48 and steps
// none.
void SceneTest::wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }

void SceneTest::savePicture(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ORBALON_TEST_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (name + ".png");
    EXPECT_TRUE(engine::Director::instance().saveScreenshot(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace testsupport
