#pragma once
// The episode-unlock dialog of the map: the next episode behind a lock
// after a wait of EPISODE_UNLOCK_TM, when three friends have answered, or
// at once for UnlockPrice diamonds. Nothing in the game opens it: the
// map's host shows it only when its restore stack reopens "UnlockDlg",
// which only this dialog pushes; episode gates are passed through the
// new-episode dialog.

#include <array>

#include "Common/DlgBase.h"

class UnlockDlg : public DlgBase {
public:
    static std::shared_ptr<UnlockDlg> create(std::weak_ptr<SceneBase> scene);
    explicit UnlockDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show(int level);
    // The days, hours and minutes left of the wait.
    void updateEpisodeUnlock();

    void unlockBtnClicked();
    void askFriendsBtnClicked();
    void closeBtnClicked();

private:
    void init() override;
    void showFriends();
    void hide(Then then);

    int level_ = 0;
    bool canUnlock = false;
    struct Friend {
        std::string id, name, url;
        std::shared_ptr<engine::Node> holder;
    };
    std::array<Friend, 3> friends_;
};
