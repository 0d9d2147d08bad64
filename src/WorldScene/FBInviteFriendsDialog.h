#pragma once
// The friend picker that invites friends to the game, opened by the map's
// and the level's showInviteFriendDlg, which nothing in the game calls. On
// Android it lists the native layer's invitable friends once it has slid in.

#include "WorldScene/FriendPickerDlg.h"

class FBInviteFriendsDialog : public FriendPickerDlg {
public:
    static std::shared_ptr<FBInviteFriendsDialog> create(std::weak_ptr<SceneBase> scene);
    explicit FBInviteFriendsDialog(std::weak_ptr<SceneBase> scene) : FriendPickerDlg(std::move(scene)) {}

    // The native answer's records: id, name and picture address joined by
    // "#", the records joined by "$". Records without a social id or an
    // address are skipped; a "#" inside the name stays in it.
    static std::vector<Friend> readInvitableFriends(const std::string& text);

protected:
    const char* titleKey() const override { return "InviteFriends"; }
    std::optional<std::vector<Friend>> friends() const override { return std::nullopt; }
    void onShown() override;
    void send(const std::string& ids) override;
};
