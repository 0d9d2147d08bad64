/*
 * Gives the fuzz targets one headless engine per process and a way back to first-start data
 * between inputs. setUp comes first, because it picks the scratch directory that the store and the
 * written files live in; it ends with a resetGameData of its own. Targets whose outcome depends on
 * the record call resetGameData again, then fill the store with storeRecordLines before the game's
 * loaders read it.
 */
#include "FuzzSupport.h"

#include <fstream>
#include <unistd.h>

#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/Settings.h"
#include "engine/app/Services.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/View.h"
#include "engine/native/Native.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/SkeletonData.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"
#include "engine/sys/Platform.h"

namespace fuzzing {

namespace {
std::string gScratch;
}

void setUp() {
    // A non-empty scratch path doubles as the mark that setup has run.
    if (!gScratch.empty()) return;
    // The process id keeps fuzzers running side by side out of each other's files.
    gScratch = "/tmp/orbalon-fuzz-" + std::to_string(::getpid()) + "/";
    engine::log::setSink([](engine::log::Level, const std::string&) {});
    engine::files::setWritablePath(gScratch);
    auto& d = engine::Director::instance();
    d.reset();
    engine::joinFrameLoop();
    d.configureDisplay({true, {720, 1280}});
    d.createView("fuzz").setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    d.runWithScene(engine::Scene::create());
    engine::clock::set(1773144000);  // a fixed day: runs repeat
    resetGameData();
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::string writeScratch(const std::string& name, const std::string& text) {
    std::string path = engine::files::getWritablePath() + name;
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // caller gets the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// Needs setUp to have run, since the store's path is built from gScratch. The clock is not set
// here: a target that moves it has to put it back.
void resetGameData() {
    auto& kv = engine::KeyValueStore::instance();
    kv.reset();
    // The file goes before the store is opened again, or the previous input's record would be read
    // back in.
    std::remove((gScratch + engine::KeyValueStore::fileName()).c_str());
    kv.open(gScratch + engine::KeyValueStore::fileName());
    Settings::reload();
    Config.reset();
    AdConfig.reset();
    GlobalData.reset();
    gLanguage.reset();
    gRes.reset();
    gBoosterConfig = BoosterConfig::create();
    gAchievementConfig = AchievementConfig::create();
    UserData.reset();
    LevelManager::reset();
    gCurrentScene.reset();
    engine::native::reset();
    engine::resetPlatformFacts();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    engine::AnimationCache::instance().removeAll();
    engine::BMFont::clearCache();
    engine::SkeletonData::clearCache();
}

void step(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoopStep();
}

void storeRecordLines(const std::string& text) {
    auto& kv = engine::KeyValueStore::instance();
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Only the first "=" splits the line, so "a=b=c" stores "b=c" under "a".
        if (size_t eq = line.find('='); eq != std::string::npos) kv.setString(line.substr(0, eq), line.substr(eq + 1));
        // After a last line without a newline this lands one past the end, which stops the loop.
        at = end + 1;
    }
}

}  // namespace fuzzing
