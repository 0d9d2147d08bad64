#include "engine/app/Services.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"
#include "engine/sys/Platform.h"
#include "engine/sys/Random.h"

namespace engine {

namespace {
int gHttpPoll = 0;
int gNativePoll = 0;
}  // namespace

void joinFrameLoop() {
    auto& d = Director::instance();
    d.ensureFrameService(gHttpPoll, [] { HttpClient::instance().poll(); });
    d.ensureFrameService(gNativePoll, [] { native::poll(); });
}

void applyServiceOptions(const Options& o) {
    if (!o.dataDir.empty()) files::setWritablePath(o.dataDir);

    Platform p = o.platform.value_or(Platform::Windows);
    setPlatform(p);
    if (p == Platform::Windows) {
        if (!o.nativeConfig.empty())
            log::warn("--native-config is for the phone platforms and Mac; ignored on Windows");
        native::useDesktop();
    } else if (!o.nativeConfig.empty()) {
        native::useSimulatedFromFile(o.nativeConfig);
    } else {
        native::useSimulated(nlohmann::json::object());
    }

    if (o.seed) Random::seed(*o.seed);
    else Random::seedFromTime();

    // A fixed clock makes the run replay frame for frame: what comes from
    // outside the frame loop (network answers, background loads) then comes
    // in a fixed frame after its request, however long it takes in real time.
    if (o.clock) clock::set(*o.clock);
    else clock::useRealTime();
    HttpClient::instance().setWaitsForAnswers(o.clock.has_value());
    TextureCache::instance().setWaitsForLoads(o.clock.has_value());

    Audio::instance().open(o.headless);
    joinFrameLoop();
}

void shutdownServices() {
    HttpClient::instance().cancelAll();
    KeyValueStore::instance().close();
    Audio::instance().reset();
}

}  // namespace engine
