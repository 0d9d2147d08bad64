/*
 * Ties the app's lifecycle events to the saved data: the quit time at pause, the first session's
 * figures at stop, the map position at destroy. On devices the native layer reaches the hooks
 * through the names registered here, while the desktop calls two of them directly. They pass
 * nothing to each other except through UserData, where a resume replaces the quit time that the
 * pause before it has set.
 */
#include "Common/ApplicationHooks.h"

#include "Common/Analytics.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/PushService.h"
#include "engine/native/Native.h"

void OnApplicationPause(const std::string&) {
    UserData.saveInt("LastQuitTM", "LastQuitTM", TimeManager::now(), JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
}

void OnApplicationResume(const std::string&) {
    UserData.set("LastQuitTM", -1);
    PushService::unRegisterAllNotifications();
}

void OnApplicationStop(const std::string&) {
    if (!isAndroid() || !UserData.get("FirstTMCanSend").isTrue()) return;
    const Value firstLogin = UserData.get("FirstLoginTM");
    const double now = static_cast<double>(TimeManager::now());
    // A login at 1000 and a stop at 1300 give 300. Without a login time the value stays empty, and
    // recEventValue then sends nothing.
    Value playTime = firstLogin.isNumber() ? Value(now - firstLogin.number()) : Value();
    Analytics::recEventValue("FirstSessionPlayTime", playTime);
    Analytics::recEventValue("FirstSessionPlayLevel", UserData.get("Level"));
    // Cleared even when an event above was dropped, so the first session is reported in one
    // attempt and not retried.
    UserData.saveBool("FirstTMCanSend", "FirstTMCanSend", false, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

void OnApplicationDestroy(const std::string&) {
    // Each coordinate is judged alone: a bad MapX does not keep a good MapY from being saved.
    for (const char* key : {"MapX", "MapY"}) {
        const Value v = UserData.get(key);
        if (v.isNumber()) GameSaver::saveFloat(key, v, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        else Log::w("%s is %s, not a number; the stored map position stays", key, v.describe().c_str());
    }
}

void registerApplicationHooks() {
    // The text is what the native layer looks up, so renaming a function must leave it unchanged.
    engine::native::registerEntryPoint("OnApplicationPause", OnApplicationPause);
    engine::native::registerEntryPoint("OnApplicationResume", OnApplicationResume);
    engine::native::registerEntryPoint("OnApplicationStop", OnApplicationStop);
    engine::native::registerEntryPoint("OnApplicationDestroy", OnApplicationDestroy);
}

void runQuitHooks() {
    OnApplicationPause();
    OnApplicationDestroy();
}
