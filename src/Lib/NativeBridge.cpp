/*
 * Wraps the engine's native calls so that a failure is logged in one place, while the result goes
 * back to the caller unchanged, failed or not. The wrappers do not test the platform themselves,
 * so choosing the right form rests with the caller.
 */
#include "Lib/NativeBridge.h"

#include <memory>

#include "Lib/Log.h"

using engine::Platform;

Platform targetPlatform() { return engine::platform(); }
bool isAndroid() { return targetPlatform() == Platform::Android; }
bool isIOS() { return targetPlatform() == Platform::iPhone || targetPlatform() == Platform::iPad; }
bool isMac() { return targetPlatform() == Platform::Mac; }
bool isWindows() { return targetPlatform() == Platform::Windows; }

namespace {
void reportFailure(std::string_view className, std::string_view method, const char* failure) {
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    if (failure) Log::w("%s", failure);
    else
        Log::w("native call %.*s.%.*s failed", static_cast<int>(className.size()), className.data(),
               static_cast<int>(method.size()), method.data());
}
}  // namespace

engine::NativeResult callAndroid(std::string_view className, std::string_view method, std::string_view signature,
                                 std::vector<engine::NativeValue> args, const char* failure) {
    auto r = engine::native::callStatic(className, method, signature, std::move(args));
    if (!r.ok) reportFailure(className, method, failure);
    return r;
}

engine::NativeResult callIOS(std::string_view className, std::string_view method, const char* failure) {
    auto r = engine::native::callStaticIOS(className, method);
    if (!r.ok) reportFailure(className, method, failure);
    return r;
}

engine::NativeResult callIOS(std::string_view className, std::string_view method, engine::NativeTable table,
                             const char* failure) {
    auto r = engine::native::callStaticIOS(className, method, std::move(table));
    if (!r.ok) reportFailure(className, method, failure);
    return r;
}

std::optional<bool> androidBool(const engine::NativeResult& r) {
    if (!r.ok) return false;
    return r.result.asBool();
}

engine::NativeCallback onceCallback(std::function<void(const std::string&)> fn) {
    // The flag is shared on the heap, so copies of the callback see the same one; a flag held by
    // value would let each copy run fn once.
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)](const std::string& text) {
        if (*done) return;
        *done = true;
        // The flag is already set here, so a call back from within fn is ignored too. An empty fn
        // still uses up the one call.
        if (fn) fn(text);
    };
}
