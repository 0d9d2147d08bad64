#pragma once
// A fresh headless run of the game for a benchmark: its own writable
// directory and store, empty records and run globals, the director on a
// 720 x 1280 frame; then the game started as the program starts it.

#include <filesystem>
#include <string>

#include "AppEntry.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "engine/app/Services.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Files.h"

namespace bench {

// `emptyCaches` also forgets every picture, frame, animation and sound
// loaded before, as at a real start.
inline void freshHeadlessRun(const std::string& dir, bool emptyCaches = false) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::files::reset();
    engine::files::setWritablePath(dir);
    engine::KeyValueStore::instance().reset();
    engine::KeyValueStore::instance().open(dir + "/" + engine::KeyValueStore::fileName());
    if (emptyCaches) {
        engine::TextureCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        engine::AnimationCache::instance().removeAll();
        engine::Audio::instance().reset();
    }
    UserData.reset();
    GlobalData.reset();
    LevelManager::reset();
    resetRunGlobals();
    auto& d = engine::Director::instance();
    d.reset();
    engine::joinFrameLoop();  // as the program's start does
    d.configureDisplay({true, {720, 1280}});
}

// Starts the game and steps until the title runs (at most 300 frames);
// answers the frames it took.
inline int startGameToTitle() {
    auto& d = engine::Director::instance();
    startGame();
    int n = 0;
    while (n < 300) {
        d.mainLoopStep();
        ++n;
        auto s = d.getRunningScene();
        if (s && s->getName() == "MainScene") break;
    }
    return n;
}

}  // namespace bench
