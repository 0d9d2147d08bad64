/*
 * Asks the native layer about the device and the app and turns its loosely typed answers into
 * optionals, values and languages. A query usually picks the platform first, then checks that the
 * call succeeded, then checks the type of the answer, so a failed call and an unexpected answer
 * can give different results. judgeSelectedLanguage makes its call without a platform test, which
 * leaves that choice to its caller.
 */
#include "Lib/DeviceQueries.h"

#include "Common/GlobalData.h"
#include "Lib/NativeBridge.h"
#include "engine/core/Director.h"

std::optional<bool> isNetworkConnected() {
    if (isAndroid()) {
        auto r = callAndroid(AndroidAppActivityClass, "isNetworkAvailable", "()Ljava/lang/String;", {},
                             "call callback error");
        if (!r.ok) return false;
        // An answer that is no text leaves this optional empty; it then equals neither literal and
        // falls through to nothing.
        auto text = r.result.asText();
        if (text == "true") return true;
        if (text == "false") return false;
        return std::nullopt;
    }
    if (isIOS()) {
        auto r = callIOS(IosAppControllerClass, "JudgeNetworkStatus", engine::NativeTable{}, "JudgeNetworkStatus error");
        if (!r.ok) return false;
        // Only the whole numbers 1 and 0 count; 1.5 or a text is no state.
        if (r.result.isInt() || r.result.isDouble()) {
            // Whole and fractional number types are both read as a double, so 1 and 1.0 count
            // alike. The type test above guards the dereference.
            double d = *r.result.asDouble();
            if (d == 1) return true;
            if (d == 0) return false;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<bool> isInAppBillingAvailable() {
    if (!isAndroid()) return true;
    // androidBool keeps three outcomes apart: a failed call is false, a boolean is itself, and any
    // other answer is nothing.
    return androidBool(callAndroid(AndroidAppActivityClass, "isInAppBillingAvailable", "()Z"));
}

std::optional<bool> isAppInstalled(const std::optional<std::string>& packageId) {
    if (isAndroid()) {
        // Has to come before the call, which dereferences the id to build its argument.
        if (!packageId) return false;
        return androidBool(callAndroid(AndroidAppActivityClass, "isAppInstalled", "(Ljava/lang/String;)Z", {*packageId}));
    }
    if (isWindows()) {
        if (!packageId) return false;
        return std::nullopt;
    }
    return false;
}

Value getVersionNum() {
    if (isAndroid()) {
        auto r = callAndroid(AndroidAppActivityClass, "getVersionNum", "()Ljava/lang/String;");
        // A failed call gives no text: the version goes on into the feedback
        // mail, which must get a text or nothing.
        if (auto t = r.result.asText(); r.ok && t) return *t;
        return Value();
    }
    if (isIOS()) {
        auto r = callIOS(IosAppControllerClass, "getVersionNum");
        if (auto t = r.result.asText(); r.ok && t) return *t;
        return Value();
    }
    return "001";
}

void SendMail() {
    const Value& version = GlobalData.get("Version");
    // A Version that is no text, such as an empty Value, becomes an empty string, so both native
    // forms still get a string argument.
    std::string text = version.isText() ? version.text() : std::string();
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "sendMail", "(Ljava/lang/String;)V", {text});
    else if (isIOS()) callIOS(IosAppControllerClass, "sendMail", engine::NativeTable{{"version", text}});
}

void QuitGame() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "quitGame", "()V");
    // A desktop program ends as when its window closes: the frame loop stops
    // and the quit hooks save what a close saves.
    else if (isWindows() || isMac()) engine::Director::instance().end();
}

std::optional<std::string> getDeviceId() {
    if (!isAndroid()) return std::nullopt;
    auto r = callAndroid(AndroidAppActivityClass, "getDeviceId", "()Ljava/lang/String;");
    if (auto t = r.result.asText(); r.ok && t) return *t;
    // Reached by a failed call and also by a successful one whose answer is no text.
    return "noDeviceId";
}

Language judgeSelectedLanguage() {
    auto r = callIOS("LanguageManager", "judgeSelectedLanguage");
    if (!r.ok) return Language::English;
    // An answer that is no integer counts as 0, which has no case and so ends in English like any
    // unlisted number.
    switch (r.result.asInt().value_or(0)) {
        case 1: return Language::French;
        case 2: return Language::German;
        case 3: return Language::Spanish;
        case 4: return Language::Portuguese;
        default: return Language::English;
    }
}

// The comparison is exact and case-sensitive: "fr" gives French, while "FR" or "fr-CA" falls
// through to English, so the caller must pass the bare lower-case code.
Language languageOfDevice(const std::string& code) {
    if (code == "fr") return Language::French;
    if (code == "de") return Language::German;
    if (code == "es") return Language::Spanish;
    if (code == "pt") return Language::Portuguese;
    return Language::English;
}
