#pragma once
// A clean game-data world for one test: a headless engine, a fresh store in
// a temporary writable directory, the configuration and language tables
// built, an empty player record and level list, a fixed clock, no running
// scene, the desktop platform, and what the data signals raised written
// down.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Common/DataSignals.h"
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
#include "Lib/Settings.h"
#include "TempDir.h"
#include "EnvVar.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Platform.h"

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
        uploadsHeard = DataSignals::singleKeyUpload.subscribe(
            [this](const std::string& id, const std::string& key, const std::string& value) {
                uploads.push_back(id + ":" + key + "=" + value);
            });
        unlimitedLifeEndsHeard =
            DataSignals::unlimitedLifeEnded.subscribe([this] { ++unlimitedLifeEnds; });
    }

    void TearDown() override {
        engine::HttpClient::instance().cancelAll();
        Settings::reload();
        engine::KeyValueStore::instance().reset();
        engine::files::reset();
        engine::clock::useRealTime();
        engine::native::reset();
        engine::resetPlatformFacts();
        gCurrentScene.reset();
        standIn.reset();
        UserData.reset();
        GlobalData.reset();
        LevelManager::reset();
        HeadlessTest::TearDown();
    }

    std::string storePath() const { return dir.file(engine::KeyValueStore::fileName()); }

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

    // Android with the simulated native layer, which records the analytics
    // events the game sends.
    void asAndroid() {
        engine::setPlatform(engine::Platform::Android);
        engine::native::useSimulated(nlohmann::json::object());
    }
    // The analytics events sent so far, as "name=value".
    static std::vector<std::string> analyticsEvents() {
        std::vector<std::string> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == "UmengHelper.umEvent")
                out.push_back(c.args[0].asText().value_or("?") + "=" + std::to_string(c.args[1].asInt().value_or(-1)));
        return out;
    }

    // A root layer that stands in for a scene: only its name and what it is
    // asked are real.
    struct StandInScene : SceneBase {
        int restores = 0;  // restoreProgress calls
        void restoreProgress() override { ++restores; }
        void start() { startScene(); }

    protected:
        std::shared_ptr<DlgHost> makeUI() override { return nullptr; }
    };
    // Makes a stand-in of that name the running scene (started as a scene
    // starts: gCurrentScene) until the next call or the end of the test.
    StandInScene& runningScene(const std::string& name) {
        standIn = std::make_shared<StandInScene>();
        standIn->name = name;
        standIn->start();
        return *standIn;
    }

    TempDir dir;
    EnvVar tz{"TZ", "UTC"};
    std::shared_ptr<StandInScene> standIn;
    // The single-key uploads the saves asked for, as "id:key=value".
    std::vector<std::string> uploads;
    Subscription uploadsHeard;
    int unlimitedLifeEnds = 0;
    Subscription unlimitedLifeEndsHeard;
};

}  // namespace testsupport
