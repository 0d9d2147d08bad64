#pragma once
// The map's dialog host. Its mask swallows touches only when the caller asks
// (the level-entry dialog does), so the map stays touchable under most
// dialogs. Each closing step then opens the next dialog queued in
// OpenDlgList of GlobalData, or, with the queue empty and MoveForward set,
// starts the flag's walk.

#include <functional>

#include "Common/DlgHost.h"

class InfoDlg;
class QuitGameDlg;

class WorldSceneUI : public DlgHost {
public:
    explicit WorldSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    void processDlgOut() override;
    // The message box, above everything on the map (z 99999).
    void showInfoDlg(const std::string& text) override;
    void showQuitDlg() override;
    void onMaskTouchEnded() override;

    // Whether the side panel is open, and closing it (the side panel's own
    // module sets these).
    std::function<bool()> sideDlgActive;
    virtual void hideMessageDlg();
    // Opens a queued map dialog by name; false for a name no module serves.
    std::function<bool(const std::string&)> openQueuedDlg;
    // The flag's walk to the next level (the map node's).
    std::function<void()> startFlagWalk;

    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<QuitGameDlg> quitDlg;

protected:
    int maskZOrder() const override;
    bool maskSwallows(bool asked) const override { return asked; }
};
