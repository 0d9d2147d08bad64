#pragma once
// The level's settings fan: a settings button that opens an arc of three
// buttons (sound, music, leave the level) over a mask of its own. The mask's
// release, the settings button and the leave button close it.

#include <functional>
#include <memory>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;
class DlgHost;

class SettingWidget : public engine::Node {
public:
    static std::shared_ptr<SettingWidget> create(std::weak_ptr<SceneBase> scene);
    explicit SettingWidget(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // The fan is open.
    bool settingEnable = false;

    // The closing half alone: the fan folds (when open), the settings button
    // is bright again, and the host's mask goes when no dialog holds it.
    void closeSettingWidget();
    // The settings button's touch off and on (goal panel, lessons, the win).
    void disableTouch();
    void enableTouch();

    const std::shared_ptr<engine::ui::LayoutNode>& layout() const { return layout_; }
    const std::shared_ptr<engine::ui::LayoutNode>& arch() const { return arch_; }

private:
    void init();
    std::shared_ptr<DlgHost> host() const;
    void open();
    void fold();
    void settingBtnClicked();
    void soundBtnClicked();
    void musicBtnClicked();
    void quitBtnClicked();

    std::weak_ptr<SceneBase> scene_;
    std::shared_ptr<engine::ui::LayoutNode> layout_;
    std::shared_ptr<engine::ui::LayoutNode> arch_;
    std::shared_ptr<engine::ui::Button> btnSetting_, btnSound_, btnMusic_, btnQuit_;
};
