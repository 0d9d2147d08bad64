#pragma once
// The tutorial's panels, one dialog per scene: a picture lesson (a picture,
// a text and OK, over the host's dimming mask, counted as an open dialog)
// and a text lesson (a strip of text shown while the host's lesson mask and
// the level's arrow point at a control; it counts nothing and puts no mask
// up). The level's host makes it with the HUD; the map's host makes it for
// the start-booster lessons of the level-entry dialog.
//
// The picture's OK hands the lesson back to whoever showed it.

#include <functional>
#include <memory>
#include <string>

#include "Conf/TeachConfig.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;
class DlgHost;

class TeachDlg : public engine::Node {
public:
    // Builds both panels, hidden, for the scene.
    static std::shared_ptr<TeachDlg> createTeachDlg(std::weak_ptr<SceneBase> scene);
    explicit TeachDlg(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // The picture lesson: its text and picture, the dialog visible, the
    // host's mask up and one more open dialog. OK runs `then`.
    void showGraphTeachDlg(const GraphTeachRow& lesson, std::function<void()> then);
    // The text lesson's strip with that text, the dialog visible.
    void showTextTeachDlg(const std::string& text);
    // The strip hidden (the lesson ended); the dialog stays as it is.
    void hideTextTeach();
    // OK of the picture lesson.
    void graphTeachOkBtnClicked();

    bool pictureShowing() const;
    bool textShowing() const;

    std::shared_ptr<engine::ui::LayoutNode> graphTeachDlg, textTeachDlg;

private:
    void init();
    std::shared_ptr<DlgHost> host() const;

    std::weak_ptr<SceneBase> scene_;
    bool counted_ = false;  // the picture lesson holds one open dialog
    std::function<void()> afterPicture_;
};
