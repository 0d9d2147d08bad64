#include "engine/app/Services.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/ScriptRunner.h"
#include "engine/native/Native.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"
#include "engine/sys/Log.h"
#include "engine/sys/Platform.h"
#include "engine/sys/Random.h"

namespace engine {

namespace {
int gHttpPoll = 0;
int gNativePoll = 0;

const char* const kNeedsSimulated = "needs the simulated native layer (--platform a phone or Mac)";

// native-answer Class.method JSON: that call's answer from this frame on.
std::string scriptNativeAnswer(const std::vector<std::string>& args, const std::string& rest) {
    if (!native::isSimulated()) return std::string("native-answer ") + kNeedsSimulated;
    auto answer = parseJson(rest, "the script's native-answer");
    if (!answer) return "the answer for " + args[0] + " is not JSON";
    if (!native::setSimulatedAnswer(args[0], *answer))
        return "the answer for " + args[0] + " does not fit the native settings' format";
    return {};
}

// native-callback TARGET [TEXT]: the callback, with the rest of the line as
// its text, in this frame.
std::string scriptNativeCallback(const std::vector<std::string>& args, const std::string& rest) {
    if (!native::isSimulated()) return std::string("native-callback ") + kNeedsSimulated;
    native::sendSimulatedCallback(args[0], rest, "the script's native-callback");
    return {};
}

}  // namespace

void joinFrameLoop() {
    auto& d = Director::instance();
    d.ensureFrameService(gHttpPoll, [] { HttpClient::instance().poll(); });
    d.ensureFrameService(gNativePoll, [] { native::poll(); });
    ScriptRunner::addCommand("native-answer", 2, scriptNativeAnswer);
    ScriptRunner::addCommand("native-callback", 1, scriptNativeCallback);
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
