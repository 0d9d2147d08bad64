#pragma once
// The friend picker that asks friends for lives, opened on the map by the
// host's showAskForLifeDlg. Its send asks the native layer to send the
// request to the ticked friends; the picker stays open.

#include "WorldScene/FriendPickerDlg.h"

class FBAskForLifeDialog : public FriendPickerDlg {
public:
    static std::shared_ptr<FBAskForLifeDialog> create(std::weak_ptr<SceneBase> scene);
    explicit FBAskForLifeDialog(std::weak_ptr<SceneBase> scene) : FriendPickerDlg(std::move(scene)) {}

protected:
    const char* titleKey() const override { return "AskForLives"; }
    void send(const std::string& ids) override;
};
