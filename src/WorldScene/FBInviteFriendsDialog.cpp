/*
 * Fills the picker in two stages: the base show draws an unknown list, then the end of the
 * in-motion asks Android for friends, and the answer is parsed and drawn through fillList.
 */
#include "WorldScene/FBInviteFriendsDialog.h"

#include "Common/LifeRequests.h"
#include "Lib/NativeBridge.h"
#include "Lib/TableUtil.h"

std::shared_ptr<FBInviteFriendsDialog> FBInviteFriendsDialog::create(std::weak_ptr<SceneBase> scene) {
    return made<FBInviteFriendsDialog>(std::move(scene));
}

std::vector<FriendPickerDlg::Friend> FBInviteFriendsDialog::readInvitableFriends(const std::string& text) {
    std::vector<Friend> out;
    for (const auto& record : splitString(text, "$")) {
        auto f = splitString(record, "#");
        if (f.size() < 3 || !isSocialId(f[0])) continue;
        std::string name = f[1];
        // The last piece is the address, so the pieces between it and the first name piece belong
        // to the name: "5#A#B#u" gives id 5, name "A#B" and address "u".
        for (size_t i = 2; i + 1 < f.size(); ++i) name += "#" + f[i];
        out.push_back({f[0], name, f.back()});
    }
    return out;
}

void FBInviteFriendsDialog::onShown() {
    if (!isAndroid() || !askFriendsList.empty()) return;
    std::weak_ptr<FBInviteFriendsDialog> weak = std::static_pointer_cast<FBInviteFriendsDialog>(shared_from_this());
    callAndroid(AndroidAppActivityClass, "getInvitableFriends", "(I)V",
                {engine::NativeValue(onceCallback([weak](const std::string& text) {
                    auto self = weak.lock();
                    // The answer may come after the dialog has closed or gone, so both are checked
                    // before the rows are touched.
                    if (self && self->isOpen()) self->fillList(readInvitableFriends(text));
                }))});
}

void FBInviteFriendsDialog::send(const std::string& ids) {
    if (isAndroid())
        callAndroid(AndroidAppActivityClass, "inviteFriends", "(Ljava/lang/String;)V", {engine::NativeValue(ids)});
    else if (isIOS() || isMac())
        callIOS("FacebookHelper", "FacebookInvitefriend", engine::NativeTable{{"id", engine::NativeValue(ids)}});
}
