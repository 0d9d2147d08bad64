#include "Facebook/FacebookHelper.h"

#include "Common/GlobalData.h"
#include "Common/SocialSession.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"

std::optional<bool> FacebookHelper::isFacebookLoggedIn() {
    if (isAndroid()) return false;
    if (isIOS()) {
        auto r = callIOS("FacebookHelper", "isFacebookLogin");
        return r.ok && r.result.asDouble() == 1.0;
    }
    return std::nullopt;
}

Value FacebookHelper::getFacebookID() {
    const Value& known = GlobalData.get("FacebookID");
    if (!known.isNothing()) return known;
    engine::NativeResult r;
    if (isAndroid()) r = callAndroid(AndroidAppActivityClass, "getFacebookUserId", "()Ljava/lang/String;");
    else if (isIOS() || isMac()) r = callIOS("FacebookHelper", "GetFacebookID");
    else return Value();
    auto id = r.result.asText();
    if (!r.ok || !id || id->empty() || *id == "NoId") return Value();
    return *id;
}

void FacebookHelper::downloadInfo() {
    if (isFacebookLoggedIn() != true) return;
    Log::w("social downloads are not available in this build; the friend list and picture stay unset");
}

void FacebookHelper::doFacebookLogout() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "logoutFacebook", "()V");
    else if (isIOS() || isMac()) callIOS("FacebookHelper", "FacebookLogout", engine::NativeTable{});
    else return;
    onSocialLogout();
}

bool FacebookHelper::loggedIn() { return socialSession::loggedIn(); }
unsigned FacebookHelper::session() { return socialSession::current(); }
void FacebookHelper::addLogoutListener(std::function<void()> listener) {
    socialSession::addLogoutListener(std::move(listener));
}

void onSocialLogout() {
    socialSession::noteLogout();
    socialSession::runLogoutListeners();
}
