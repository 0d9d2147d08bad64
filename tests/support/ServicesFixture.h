#pragma once
// A clean start for tests of the game's services: a headless engine, fresh
// configuration, per-run state and stand-in player record, a key-value
// store in a temporary writable directory, a fixed clock, settings read
// anew, and the desktop platform. asPlatform() switches to a phone (or Mac)
// with the simulated native layer answering as given.

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Headless.h"
#include "Lang/Language.h"
#include "Lib/Settings.h"
#include "TempDir.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Platform.h"

// Readable values in test failures.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.isText() ? "\"" + v.describe() + "\"" : v.describe());
}

namespace testsupport {

class ServicesTest : public HeadlessTest {
protected:
    static constexpr double kNow = 1700000000;

    void SetUp() override {
        HeadlessTest::SetUp();
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::files::setWritablePath(dir.path());
        engine::KeyValueStore::instance().open(storePath());
        engine::clock::set(kNow);
        Settings::reload();
        Config.reset();
        AdConfig.reset();
        GlobalData.reset();
        UserData.reset();
        resetRunGlobals();
        gLanguage.reset();
        gRes.reset();
    }

    void TearDown() override {
        engine::HttpClient::instance().cancelAll();
        engine::KeyValueStore::instance().reset();
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::clock::useRealTime();
        engine::files::reset();
        Settings::reload();
        HeadlessTest::TearDown();
    }

    // The platform, with the simulated native layer answering `calls`
    // ("Class.method" -> answer) everywhere but on Windows.
    void asPlatform(engine::Platform p, const nlohmann::json& calls = nlohmann::json::object()) {
        engine::setPlatform(p);
        if (p == engine::Platform::Windows) engine::native::useDesktop();
        else engine::native::useSimulated(nlohmann::json{{"calls", calls}});
    }

    // "Class.method" of every native call made, in order.
    static std::vector<std::string> nativeCalls() {
        std::vector<std::string> keys;
        for (const auto& c : engine::native::recordedCalls()) keys.push_back(c.key());
        return keys;
    }
    // The recorded calls to one method.
    static std::vector<engine::NativeCall> callsTo(const std::string& key) {
        std::vector<engine::NativeCall> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == key) out.push_back(c);
        return out;
    }

    // What a restart would find in the store: unflushed writes are lost.
    std::optional<std::string> storedAfterKill(const std::string& key) {
        auto& kv = engine::KeyValueStore::instance();
        kv.reset();
        kv.open(storePath());
        return kv.getString(key);
    }

    std::string storePath() const { return dir.file("store.sqlite"); }

    TempDir dir;
};

}  // namespace testsupport
