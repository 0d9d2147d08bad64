#pragma once
// The invitation to connect to the social network: the reward and what the
// login brings, a connect button that starts the login and a close button.
// The map's host shows it for the dialog-queue name "ConnectFacebookDlg",
// which nothing in the game queues; the connected panel hides it.

#include "Common/DlgBase.h"

class ConnectFacebookDlg : public DlgBase {
public:
    static std::shared_ptr<ConnectFacebookDlg> create(std::weak_ptr<SceneBase> scene);
    explicit ConnectFacebookDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    void hide();
    void connectBtnClicked();
    void closeBtnClicked();

private:
    void init() override;
};
