/*
 * Passes the game's native calls to one replaceable backend and lets native code call the game by
 * name. Calls in either platform form are packed into a NativeCall and handed on, while poll gives
 * the backend its turn once a frame. The backend, the flag for the simulated one and the table of
 * entry points live in a single Bridge. Switching backends keeps the entry points; only reset
 * clears them.
 */
#include "engine/native/Native.h"

#include <exception>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/native/detail/NativeBackend.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"
#include "engine/sys/Log.h"

namespace engine::native {

namespace {

// simulated must change together with backend, since the functions for simulated answers and
// callbacks go by the flag. The transparent std::less<> allows a lookup by string_view without
// making a string.
struct Bridge {
    std::unique_ptr<detail::NativeBackend> backend = detail::makeDesktopNative();
    bool simulated = false;
    std::map<std::string, EntryPoint, std::less<>> entryPoints;
};

// Built at first use, so entry points can be registered during static initialisation.
Bridge& bridge() {
    static Bridge b;
    return b;
}

}  // namespace

// The names are copied into the call, so the caller's views need to last only until this returns.
NativeResult callStatic(std::string_view className, std::string_view method,
                        std::string_view signature, std::vector<NativeValue> args) {
    NativeCall c;
    c.form = NativeCall::Form::Android;
    c.className = className;
    c.method = method;
    c.signature = signature;
    c.args = std::move(args);
    return bridge().backend->call(std::move(c));
}

// Leaves the table unset, which a backend can tell apart from the empty table that the other
// overload may pass.
NativeResult callStaticIOS(std::string_view className, std::string_view method) {
    NativeCall c;
    c.form = NativeCall::Form::IOS;
    c.className = className;
    c.method = method;
    return bridge().backend->call(std::move(c));
}

NativeResult callStaticIOS(std::string_view className, std::string_view method, NativeTable table) {
    NativeCall c;
    c.form = NativeCall::Form::IOS;
    c.className = className;
    c.method = method;
    c.table = std::move(table);
    return bridge().backend->call(std::move(c));
}

void registerEntryPoint(std::string name, EntryPoint fn) {
    bridge().entryPoints.insert_or_assign(std::move(name), std::move(fn));
}

bool invokeEntryPoint(std::string_view name, const std::string& arg) {
    auto& eps = bridge().entryPoints;
    auto it = eps.find(name);
    // A name registered with an empty function counts as missing; calling it would throw.
    if (it == eps.end() || !it->second) return false;
    // A copy: the entry point may register another one under its own name.
    EntryPoint fn = it->second;
    // An exception derived from std::exception stops here and is logged. The answer is still true,
    // because it tells that the entry point exists, not that it succeeded.
    try {
        fn(arg);
    } catch (const std::exception& e) {
        // A string_view need not end in a zero byte, so its length is passed along.
        log::error("native entry point '%.*s' failed: %s", static_cast<int>(name.size()),
                   name.data(), e.what());
    }
    return true;
}

void poll() { bridge().backend->poll(); }

void useDesktop() {
    bridge().backend = detail::makeDesktopNative();
    bridge().simulated = false;
}

void useSimulated(const nlohmann::json& settings, std::string_view source) {
    // The new backend is built before the old one is let go; if building it throws, both backend
    // and flag stay as they were.
    bridge().backend = detail::makeSimulatedNative(settings, source);
    bridge().simulated = true;
}

bool useSimulatedFromFile(const std::string& path) {
    // A path given by the person running the game: read as given, not
    // looked up among the resources.
    std::optional<nlohmann::json> settings;
    // An unreadable file and one that does not parse both leave settings empty, and the backend
    // then starts from an empty object.
    if (auto text = files::readFile(path)) settings = parseJson(*text, path);
    else log::warn("native settings '%s' cannot be read; no call will be answered", path.c_str());
    // The simulated backend is switched on even when the file was bad, so isSimulated() does not
    // tell whether the settings were read; the return value does.
    useSimulated(settings ? *settings : nlohmann::json::object(), path);
    return settings.has_value();
}

bool isSimulated() { return bridge().simulated; }

bool setSimulatedAnswer(std::string_view key, const nlohmann::json& answer) {
    // The check comes first so that a test that forgot useSimulated gets an error in the log and
    // false.
    if (!bridge().simulated) {
        log::error("setSimulatedAnswer(%.*s) without the simulated native layer; call useSimulated first",
                   static_cast<int>(key.size()), key.data());
        return false;
    }
    return bridge().backend->setAnswer(key, answer);
}

bool sendSimulatedCallback(std::string_view target, std::string text, std::string_view origin) {
    if (!bridge().simulated) {
        log::error("sendSimulatedCallback(%.*s) without the simulated native layer",
                   static_cast<int>(target.size()), target.data());
        return false;
    }
    return bridge().backend->sendCallback(target, std::move(text), origin);
}

// Hands out the backend's own list, not a copy, so take a copy before clearing it or changing the
// backend. A backend that records nothing gives a shared empty list.
const std::vector<NativeCall>& recordedCalls() {
    static const std::vector<NativeCall> none;
    auto* calls = bridge().backend->calls();
    return calls ? *calls : none;
}

void clearRecordedCalls() {
    if (auto* calls = bridge().backend->calls()) calls->clear();
}

std::size_t pendingCallbacks() { return bridge().backend->pendingCallbacks(); }

// Replacing the backend comes with a fresh state for calls and callbacks; the entry points belong
// to the bridge and have to be cleared separately.
void reset() {
    useDesktop();
    bridge().entryPoints.clear();
}

}  // namespace engine::native
