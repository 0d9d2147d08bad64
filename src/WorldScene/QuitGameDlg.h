#pragma once
// The quit-the-game dialog of the title and the map: play on, or quit (which
// ends the app on Android and only closes the dialog elsewhere).

#include "Common/DlgBase.h"

class QuitGameDlg : public DlgBase {
public:
    static std::shared_ptr<QuitGameDlg> create(std::weak_ptr<SceneBase> scene);
    explicit QuitGameDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    // Moves out upward, then the host's closing step. False when not open.
    bool hide();

private:
    void init() override;
    void closeClicked() { hide(); }
    void quitClicked();
};
