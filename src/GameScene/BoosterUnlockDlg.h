#pragma once
// The new-booster dialog after the win that unlocks a booster or a skill:
// its name, its icon and what it does. OK (or close) takes the player on
// (the level's way to the world map); the dialog vanishes at once and leaves the count and the
// mask up, since the scene is left next.

#include "Common/DlgBase.h"

class BoosterUnlockDlg : public DlgBase {
public:
    static std::shared_ptr<BoosterUnlockDlg> create(std::weak_ptr<SceneBase> scene);
    explicit BoosterUnlockDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // One of the ten booster ids; OK and close run `leave` once. An id the
    // booster table does not know opens nothing and leaves at once.
    void show(const std::string& boosterId, Then leave);
    // Invisible at once.
    void hide();
    void btnCloseClicked();

private:
    void init() override;

    Then leave_;
};
