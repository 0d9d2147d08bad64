/*
 * Forwards sign-in, sign-out and the signed-in query to the Android activity class, each behind an
 * isAndroid check, so other platforms make no native call.
 */
#include "Common/GPGS_Manager.h"

#include "Lib/NativeBridge.h"

void GPGS_Manager::loginGPGS() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "loginGPGS", "()V", {}, "call callback error");
}

void GPGS_Manager::logoutGPGS() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "logoutGPGS", "()V", {}, "call callback error");
}

std::optional<bool> GPGS_Manager::isGPGSLoggedin() {
    if (!isAndroid()) return std::nullopt;
    return androidBool(callAndroid(AndroidAppActivityClass, "isGPGSLoggedin", "()Z", {}, "failed to call isGPGSLoggedin"));
}
