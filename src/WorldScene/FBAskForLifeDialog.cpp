/*
 * Passes the ids that the base picker joined with commas to the platform's native code, by one
 * road for Android and another for iOS and Mac. On other platforms a send does nothing.
 */
#include "WorldScene/FBAskForLifeDialog.h"

#include "Common/GlobalData.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/NativeBridge.h"

std::shared_ptr<FBAskForLifeDialog> FBAskForLifeDialog::create(std::weak_ptr<SceneBase> scene) {
    return made<FBAskForLifeDialog>(std::move(scene));
}

void FBAskForLifeDialog::send(const std::string& ids) {
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "askForLife", "(Ljava/lang/String;Ljava/lang/String;)V",
                    {engine::NativeValue(ids), engine::NativeValue(Config.get("LifeGraphObjectID").text(""))});
    } else if ((isIOS() || isMac()) && GlobalData.UserFriendsList) {
        callIOS("FacebookHelper", "AskForLife",
                engine::NativeTable{{"id", engine::NativeValue(ids)},
                                    {"message", engine::NativeValue(gLanguage["NeedLives"])}});
    }
}
