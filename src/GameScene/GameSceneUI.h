#pragma once
// The level's dialog host (and, later, its HUD). Its mask always swallows;
// the settings fan puts its own mask lower, under the fan.

#include <functional>

#include "Common/DlgHost.h"

class SettingWidget;

class GameSceneUI : public DlgHost {
public:
    explicit GameSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

    // Adds a mask at that z order with that swallow flag when none is up.
    void addBlackMaskWithZOrder(int z, bool swallow);
    // As the contract; also takes the lesson's spotlight away every time.
    void removeBlackMask() override;
    // The leave-the-level dialog, at DLG_Z.
    void showQuitDlg() override;
    // A touch on the mask ended: the settings fan closes.
    void onMaskTouchEnded() override;
    // Builds the settings fan on the scene's layer at UI_ZORDER + 2.
    void addSettingWidget();

    std::shared_ptr<SettingWidget> settingWidget;
    // The lesson's spotlight layer, while a text lesson shows one.
    std::shared_ptr<engine::Node> lessonSpotlight;

    // Opens the leave-the-level dialog (the level's own dialog; the level
    // module sets it). Unset, showQuitDlg is logged and does nothing.
    static std::function<void(GameSceneUI&)> openQuitLevelDlg;

protected:
    int maskZOrder() const override;
    bool maskSwallows(bool) const override { return true; }
    int infoDlgZOrder() const override;
};
