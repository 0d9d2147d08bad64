#pragma once
// A clean game-data world for one test: a headless engine, a fresh store in
// a temporary writable directory, the configuration and language tables
// built, an empty player record and level list, a fixed clock, no running
// scene, and the links to the neighbouring services recording what they
// were asked.

#include <optional>
#include <string>
#include <vector>

#include "Common/DataLinks.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Headless.h"
#include "Lang/Language.h"
#include "TempDir.h"
#include "EnvVar.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"

namespace testsupport {

class GameDataTest : public HeadlessTest {
protected:
    // 2026-03-10 12:00:00 UTC.
    static constexpr double kT0 = 1773144000;

    void SetUp() override {
        HeadlessTest::SetUp();
        engine::files::setWritablePath(dir.path());
        auto& kv = engine::KeyValueStore::instance();
        kv.reset();
        kv.open(storePath());
        engine::clock::set(kT0);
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
        DataLinks.reset();
        DataLinks.saveData = [this](const std::string& id, const std::string& key, const std::string& value) {
            uploads.push_back(id + ":" + key + "=" + value);
        };
        DataLinks.saveAllData = [this](const std::string& id, const std::string& record) {
            wholeUploads.push_back(record);
        };
        DataLinks.recEventValue = [this](const std::string& name, long long value) {
            events.push_back(name + "=" + std::to_string(value));
        };
        DataLinks.setUIUnlimitdLifeStatus = [this](bool on) { hudCalls.push_back(on); };
    }

    void TearDown() override {
        engine::KeyValueStore::instance().reset();
        engine::files::reset();
        engine::clock::useRealTime();
        DataLinks.reset();
        gCurrentScene.reset();
        standIn.reset();
        UserData.reset();
        GlobalData.reset();
        LevelManager::reset();
        HeadlessTest::TearDown();
    }

    std::string storePath() const { return dir.file(engine::KeyValueStore::kFileName); }

    // What this run's store holds now (flushed or not).
    std::optional<std::string> stored(const std::string& key) {
        return engine::KeyValueStore::instance().getString(key);
    }
    // What the file holds: what the next start would find after a crash.
    std::optional<std::string> onDisk(const std::string& key) {
        engine::KeyValueStore next;
        next.open(storePath());
        return next.getString(key);
    }
    void put(const std::string& key, const std::string& text) {
        engine::KeyValueStore::instance().setString(key, text);
    }
    // The process ends without a flush and starts again: only what was
    // flushed is there, and every in-memory table starts empty.
    void restartWithoutFlush() {
        auto& kv = engine::KeyValueStore::instance();
        kv.reset();
        kv.open(storePath());
        UserData.reset();
        GlobalData.reset();
        LevelManager::reset();
    }

    // A root layer that stands in for a scene: only its name and what it is
    // asked are real.
    struct StandInScene : SceneBase {
        int restores = 0;  // restoreProgress calls
        void restoreProgress() override { ++restores; }

    protected:
        std::shared_ptr<DlgHost> makeUI() override { return nullptr; }
    };
    // Makes a stand-in of that name the running scene (gCurrentScene) until
    // the next call or the end of the test.
    StandInScene& runningScene(const std::string& name) {
        standIn = std::make_shared<StandInScene>();
        standIn->name = name;
        gCurrentScene = standIn;
        return *standIn;
    }

    TempDir dir;
    EnvVar tz{"TZ", "UTC"};
    std::shared_ptr<StandInScene> standIn;
    std::vector<std::string> uploads;
    std::vector<std::string> wholeUploads;
    std::vector<std::string> events;
    std::vector<bool> hudCalls;
};

}  // namespace testsupport
