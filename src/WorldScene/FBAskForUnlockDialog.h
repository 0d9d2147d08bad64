#pragma once
// The friend picker that would ask friends to open an episode lock. Nothing
// in the game opens it (the unlock dialog's ask road is Android's, where no
// login is reported), and its send button has no action.

#include "WorldScene/FriendPickerDlg.h"

class FBAskForUnlockDialog : public FriendPickerDlg {
public:
    static std::shared_ptr<FBAskForUnlockDialog> create(std::weak_ptr<SceneBase> scene);
    explicit FBAskForUnlockDialog(std::weak_ptr<SceneBase> scene) : FriendPickerDlg(std::move(scene)) {}

protected:
    const char* titleKey() const override { return "AskForUnlock"; }
    float pictureScale() const override { return 0.65f; }
    void send(const std::string&) override {}
};
