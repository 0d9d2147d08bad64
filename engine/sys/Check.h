#pragma once
// The engine's checks of misuse (a node added twice, a physics step inside
// its own callback, a null action): programmer errors, not bad data. A
// failed check always logs one error line naming the misuse and what to do;
// when checks are on it then stops the program, so the misuse is seen where
// it happens. With checks off the caller goes on with its documented safe
// fallback (usually: the call does nothing).
//
// Checks are on when the environment says ORBALON_CHECKS=1 at the first
// check (the test runs set it), or when the build defines
// ORBALON_CHECKS_DEFAULT_ON (the sanitizer build); setEnabled overrides
// both. Stopping calls the stop handler, std::abort by default; a handler
// that returns lets the caller take its fallback.
//
//     if (!ENGINE_CHECK(child, "addChild: the child is null")) return;

#include <functional>
#include <string>

namespace engine::check {

bool enabled();
void setEnabled(bool on);

// What a failed check calls when checks are on, after its log line; the
// argument is the logged message. Returns the previous handler; an empty
// handler restores std::abort.
using StopHandler = std::function<void(const std::string& message)>;
StopHandler setStopHandler(StopHandler handler);

// Logs the failure and stops when checks are on; returns false (for the
// caller's fallback) when it does not stop.
bool fail(const char* condition, const char* message, const char* file, int line);

}  // namespace engine::check

// True when the condition holds; otherwise a failed check (see above).
#define ENGINE_CHECK(condition, message) \
    (static_cast<bool>(condition) ? true : ::engine::check::fail(#condition, message, __FILE__, __LINE__))
