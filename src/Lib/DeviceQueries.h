#pragma once
// Device and app queries over the native layer. Where the platform has no
// such service a query answers nothing, which is neither true nor false:
// compare with true or false explicitly.

#include <optional>
#include <string>

#include "Lang/Language.h"
#include "Lib/Value.h"

// Android: the native text "true" or "false"; iPhone, iPad: 1 or 0. A failed
// call gives false, any other answer nothing. Mac and Windows: nothing.
std::optional<bool> isNetworkConnected();
// Android: the native answer (false when the call fails); true elsewhere.
std::optional<bool> isInAppBillingAvailable();
// Android: false without an id, else the native answer (false when the call
// fails). iPhone, iPad, Mac: false. Windows: false without an id, else nothing.
std::optional<bool> isAppInstalled(const std::optional<std::string>& packageId);
// The app's version text; "001" on the desktops; nothing when the native
// call fails.
Value getVersionNum();
// The feedback mail with the app version (Version of GlobalData); phones only.
void SendMail();
// Ends the app on Android through the native layer, and on the desktops
// (Windows, Mac) as a closed window ends it; the phones of Apple go on.
void QuitGame();
// Android: the device id, "noDeviceId" when the call fails. Elsewhere nothing.
std::optional<std::string> getDeviceId();

// The language the native LanguageManager reports (iPhone, iPad, Mac): 1
// French, 2 German, 3 Spanish, 4 Portuguese; anything else, and a failed
// call, English.
Language judgeSelectedLanguage();
// The language of a device-language code ("fr", "de"...) on Android:
// French, German, Spanish and Portuguese have theirs, every other English.
Language languageOfDevice(const std::string& code);
