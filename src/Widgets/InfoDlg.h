#pragma once
// The message box: one text and an OK button. Each host makes it on the
// first showInfoDlg and keeps it; the callers choose the text (the language
// texts NetworkNotConnected, ShopNotAvailable, AdNotReady, LifeFull...).

#include "Common/DlgBase.h"

class InfoDlg : public DlgBase {
public:
    static std::shared_ptr<InfoDlg> create(std::weak_ptr<SceneBase> scene);
    explicit InfoDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Drops in from above with the text.
    void show(const std::string& text);
    // Moves out upward, then the host's closing step. False when not open.
    bool hide();

private:
    void init() override;
    void closeClicked() { hide(); }
};
