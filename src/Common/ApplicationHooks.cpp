#include "Common/ApplicationHooks.h"

#include <cmath>

#include "Common/Analytics.h"
#include "Common/ServiceLinks.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/PushService.h"
#include "engine/native/Native.h"
#include "engine/sys/Clock.h"

namespace {
double nowSeconds() { return std::floor(engine::clock::now()); }
}  // namespace

void OnApplicationPause(const std::string&) {
    ServiceLinks::saveUserInt("LastQuitTM", nowSeconds(), /*flush*/ true);
}

void OnApplicationResume(const std::string&) {
    ServiceLinks::setUserField("LastQuitTM", -1);
    PushService::unRegisterAllNotifications();
}

void OnApplicationStop(const std::string&) {
    if (!isAndroid() || !ServiceLinks::userField("FirstTMCanSend").isTrue()) return;
    const Value firstLogin = ServiceLinks::userField("FirstLoginTM");
    Value playTime = firstLogin.isNumber() ? Value(nowSeconds() - firstLogin.number()) : Value();
    Analytics::recEventValue("FirstSessionPlayTime", playTime);
    Analytics::recEventValue("FirstSessionPlayLevel", ServiceLinks::userField("Level"));
    ServiceLinks::saveUserBool("FirstTMCanSend", false, /*upload*/ false, /*flush*/ false);
}

void OnApplicationDestroy(const std::string&) {
    for (const char* key : {"MapX", "MapY"}) {
        const Value v = ServiceLinks::userField(key);
        if (v.isNumber()) ServiceLinks::saveNumberToStore(key, v.number());
        else Log::w("%s is %s, not a number; the stored map position stays", key, v.describe().c_str());
    }
}

void registerApplicationHooks() {
    engine::native::registerEntryPoint("OnApplicationPause", OnApplicationPause);
    engine::native::registerEntryPoint("OnApplicationResume", OnApplicationResume);
    engine::native::registerEntryPoint("OnApplicationStop", OnApplicationStop);
    engine::native::registerEntryPoint("OnApplicationDestroy", OnApplicationDestroy);
}

void runQuitHooks() {
    OnApplicationPause();
    OnApplicationDestroy();
}
