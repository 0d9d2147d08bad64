#pragma once
// The map's announcement of a new win streak: "show me" opens the streak
// dialog, close goes on with the map's queue or the flag's walk.

#include "Common/DlgBase.h"

class SuperStreakStartDlg : public DlgBase {
public:
    static std::shared_ptr<SuperStreakStartDlg> create(std::weak_ptr<SceneBase> scene);
    explicit SuperStreakStartDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    void btnShowMeClicked();
    void btnCloseClicked();
    void close();
    void hide();

private:
    void init() override;
};
