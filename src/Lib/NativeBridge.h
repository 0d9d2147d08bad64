#pragma once
// The game's side of the native bridge: which platform runs, the names of the
// native classes, and the two calling forms with the failure report every
// service makes. Each service tests the platform before it calls; a call is
// made only where the native layer has the method.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/native/Native.h"
#include "engine/sys/Platform.h"

// Native class identifiers, fixed at build time.
inline const std::string AndroidAppActivityClass = "AppActivity";
inline const std::string AndroidShopMgr = "ShopMgr";
inline const std::string AndroidADManagerClass = "ADManager";
inline const std::string AndroidUmengHelperClass = "UmengHelper";
inline const std::string IosAppControllerClass = "AppController";

// The running platform (set once by the entry point, from the options).
engine::Platform targetPlatform();
bool isAndroid();
// iPhone or iPad, always treated alike.
bool isIOS();
bool isMac();
bool isWindows();

// The Android form. A failed call is logged at warning level with `failure`
// (or a line naming the method when none is given).
engine::NativeResult callAndroid(std::string_view className, std::string_view method,
                                 std::string_view signature, std::vector<engine::NativeValue> args = {},
                                 const char* failure = nullptr);
// The iOS form, without a table and with one.
engine::NativeResult callIOS(std::string_view className, std::string_view method, const char* failure = nullptr);
engine::NativeResult callIOS(std::string_view className, std::string_view method, engine::NativeTable table,
                             const char* failure = nullptr);

// The answer of an Android method that answers a boolean: false when the
// call failed, nothing when it answered something else.
std::optional<bool> androidBool(const engine::NativeResult& r);

// A callback for the native layer that runs fn on its first call only; a
// native layer that calls back twice (a repeated reward, a late retry)
// cannot run it again.
engine::NativeCallback onceCallback(std::function<void(const std::string&)> fn);
