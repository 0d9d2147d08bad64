#pragma once
// A map world for one test: the game data as a new player's (or as the test
// sets it), the map node built as loading step 16 builds it, small stand-in
// pictures for the 40 background frames, and the map scene run on demand.

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>

#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "Fixtures.h"
#include "Lang/Language.h"
#include "SceneTest.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Clock.h"
#include "engine/native/Native.h"
#include "engine/sys/Files.h"
#include "engine/sys/Platform.h"

#include <nlohmann/json.hpp>

namespace testsupport {

class MapTest : public SceneTest {
protected:
    static constexpr double kT0 = 1773144000;  // 2026-03-10 12:00 UTC

    void SetUp() override {
        SceneTest::SetUp();
        prepareWorld();
    }

    // Everything after the scenes' own start (call again after startScenes).
    void prepareWorld() {
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::clock::set(kT0);
        engine::TextureCache::instance().removeAll();
        gLanguage.reset();
        gBoosterConfig = BoosterConfig::create();
        gTeachConfig = TeachConfig::create();
        // No achievement table unless the test loads one: a table left by
        // another test stops the walks for their banners.
        gAchievementConfig = AchievementConfig();
        GameModes.init();
        LevelManager::reset();
        LevelManager::initLevelList();
        UserDataLoader::init();
        SuperSaleManager::reset();
        SuperStreakManager::reset();
        const int locks = (Config.integer("LEVEL_TOTAL") - 45) / 15;
        GlobalData["LockNum"] = locks;
        GlobalData.MapLock.assign(static_cast<size_t>(locks) + 2, {});
        static const std::string frames = writeFrames();
        engine::files::addSearchPath(frames);
    }

    void TearDown() override {
        SceneTest::TearDown();
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::clock::useRealTime();
    }

    // A table of cases in one test: each case starts from what a new test
    // would (the last one's scenes, settings and clock gone).
    void startAfresh() {
        TearDown();
        SetUp();
    }

    // Behaves as platform p, the simulated native layer answering `calls`
    // ("Class.method" -> answer) everywhere but on Windows.
    void asPlatform(engine::Platform p, const nlohmann::json& calls = nlohmann::json::object()) {
        engine::setPlatform(p);
        if (p == engine::Platform::Windows)
            engine::native::useDesktop();
        else
            engine::native::useSimulated(nlohmann::json{{"calls", calls}});
    }

    // Levels 1 to `upTo` passed with `stars`, the next one open and current.
    void passLevels(int upTo, int stars = 3) {
        for (int l = 1; l <= upTo; ++l) {
            gLevelList[l].passed = true;
            gLevelList[l].star = stars;
            gLevelList[l].locked = false;
        }
        if (gLevelList.has(upTo + 1)) gLevelList[upTo + 1].locked = false;
        UserData["Level"] = upTo + 1;
    }

    void buildMap() { BuildMapNode(); }

    // The timed sale in the pause after an offer: no sale dialog opens in
    // the place of what a test looks at.
    static void saleInItsPause() {
        UserData["OnSaleType"] = 1002;
        UserData["OnSaleStartTM"] = -1;
        UserData["OnSaleWaitStartTM"] = engine::clock::now();
        UserData["OnSaleWaitTM"] = 120;
    }

    // Frames until every background load has come back (they decode on a
    // worker thread in real time).
    void settleLoads() {
        for (int i = 0; i < 5000 && engine::TextureCache::instance().pendingAsyncLoads() > 0; ++i) {
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        step(1);
    }

    // The map scene, entered as from `from` ("MainScene", "GameScene").
    void enterMap(const std::string& from, const std::string& status = "") {
        if (!Map::instance()) buildMap();
        GlobalData["From"] = from;
        if (!status.empty()) GlobalData["GameStatus"] = status;
        run(WorldScene::createScene());
    }

    // The map as reached after a first win of `level`, with whatever the
    // arrival opened (the walk's entry dialog) put away.
    void arriveAfterFirstPass(int level) {
        passLevels(level);
        UserData["FirstEnter"] = false;
        GlobalData["LevelFirstPass"] = true;
        enterMap("GameScene", "GameWin");
        wait(0.5);
        while (host()->hasDlgActive()) {
            if (host()->enterDlg && host()->enterDlg->isOpen()) host()->enterDlg->cancelEnterBtnClicked();
            wait(0.6);
        }
    }

public:
    std::shared_ptr<WorldScene> mapScene() const { return std::dynamic_pointer_cast<WorldScene>(rootLayer()); }
    std::shared_ptr<WorldSceneUI> host() const { return mapScene()->mapUI(); }
    std::shared_ptr<Map> map() const { return Map::instance(); }

protected:

private:
    static std::string writeFrames() {
        std::string dir = freshDir("map_frames");
        for (int k = 1; k <= 40; ++k)
            writePng(dir + "Tex/map/images/map" + std::to_string(k) + ".png", 8, 8,
                     solid({static_cast<uint8_t>(k * 6), 150, 90, 255}));
        return dir;
    }
};

}  // namespace testsupport
