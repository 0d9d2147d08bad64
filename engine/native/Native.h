#pragma once
// The bridge to the phones' native layer.
//
// Two calling forms, as the platforms have them: the Android form (class,
// method, type signature, ordered arguments) and the iOS form (class, method,
// and one table of named arguments, or none). Both answer a success flag and
// a result. A callback among the arguments is called later by the native
// layer with one text, always on the game thread inside poll().
//
// The native layer also calls the game by name: the game registers its
// global entry points here.
//
// Backends: the desktop one skips every call (ok false, result nothing); the
// simulated one (--platform a phone or Mac) answers from its JSON settings
// (--native-config, format in README.md), records every call, delivers
// callbacks after a set number of frames, and sends the settings' events
// (callbacks nobody asked for) at their frames.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/native/NativeValue.h"

namespace engine {

struct NativeResult {
    bool ok = false;
    NativeValue result;
};

// One call as the game made it (recorded by the simulated backend).
struct NativeCall {
    enum class Form { Android, IOS };
    Form form = Form::Android;
    std::string className;
    std::string method;
    std::string signature;          // Android form only
    std::vector<NativeValue> args;  // Android form only
    std::optional<NativeTable> table;  // iOS form; nothing when called without a table

    // "Class.method", the key of the simulated settings.
    std::string key() const { return className + "." + method; }
};

namespace native {

NativeResult callStatic(std::string_view className, std::string_view method,
                        std::string_view signature, std::vector<NativeValue> args = {});
NativeResult callStaticIOS(std::string_view className, std::string_view method);
NativeResult callStaticIOS(std::string_view className, std::string_view method, NativeTable table);

// The game's global entry points, called by the native layer by name. A
// second registration under a name replaces the first.
using EntryPoint = std::function<void(const std::string&)>;
void registerEntryPoint(std::string name, EntryPoint fn);
// Calls it with arg; answers whether an entry point of that name exists.
bool invokeEntryPoint(std::string_view name, const std::string& arg);

// Once a frame, from the frame loop: delivers the callbacks that are due.
// Callbacks scheduled by a delivered callback wait for a later poll.
void poll();

// The desktop backend (the default).
void useDesktop();
// The simulated backend with these settings (see README.md); source names
// them in warnings. Bad entries are reported and skipped.
void useSimulated(const nlohmann::json& settings, std::string_view source = "native settings");
// The simulated backend with the settings of a JSON file. A file that is
// missing or bad is reported and the backend answers every call as the
// desktop does (but records). Answers whether the file was good.
bool useSimulatedFromFile(const std::string& path);
bool isSimulated();
// Sets or replaces the answer for "Class.method" on the simulated backend,
// in the settings' format of one call (a list starts again at its first
// answer). An answer that does not fit is reported and changes nothing;
// answers whether it was taken.
bool setSimulatedAnswer(std::string_view key, const nlohmann::json& answer);
// The simulated backend calls the game back in the coming poll, unasked:
// target is a global entry point, or "Class.method" for the callback last
// handed to that call (looked up when delivered). origin names the sender
// in warnings. Answers false without the simulated backend.
bool sendSimulatedCallback(std::string_view target, std::string text,
                           std::string_view origin = "sendSimulatedCallback");

// The calls recorded by the simulated backend, oldest first.
const std::vector<NativeCall>& recordedCalls();
void clearRecordedCalls();
// Callbacks waiting for delivery.
std::size_t pendingCallbacks();

// The desktop backend, no entry points, nothing recorded or pending (tests).
void reset();

}  // namespace native
}  // namespace engine
