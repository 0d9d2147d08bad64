#pragma once
// The level's dialog host (and, later, its HUD). Its mask always swallows;
// the settings fan puts its own mask lower, under the fan.

#include "Common/DlgHost.h"

class InfoDlg;
class SettingWidget;

class GameSceneUI : public DlgHost {
public:
    explicit GameSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    // As the contract; also takes the lesson's spotlight away every time.
    void removeBlackMask() override;
    // The message box, at DLG_Z.
    void showInfoDlg(const std::string& text) override;
    // The leave-the-level dialog, at DLG_Z. It comes with the level's own
    // dialogs; until then the call is logged.
    void showQuitDlg() override;
    // A touch on the mask ended: the settings fan closes.
    void onMaskTouchEnded() override;
    // Builds the settings fan on the scene's layer at UI_ZORDER + 2.
    void addSettingWidget();

    std::shared_ptr<InfoDlg> infoDlg;
    std::shared_ptr<SettingWidget> settingWidget;
    // The lesson's spotlight layer, while a text lesson shows one.
    std::shared_ptr<engine::Node> lessonSpotlight;

protected:
    int maskZOrder() const override;
    bool maskSwallows(bool) const override { return true; }
};
