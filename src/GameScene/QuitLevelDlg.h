#pragma once
// The leave-the-level dialog, asked for by the back key and by the settings
// fan's quit button: it warns that the life is lost and offers to play on
// (Continue, or close) or to quit, which leads to the give-up road.

#include "Common/DlgBase.h"

class QuitLevelDlg : public DlgBase {
public:
    static std::shared_ptr<QuitLevelDlg> create(std::weak_ptr<SceneBase> scene);
    explicit QuitLevelDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Drops in from above; Quit closes it and runs `giveUp`.
    void show(Then giveUp);
    // Moves out upward, then the host's closing step.
    void hide();
    // Back above the screen at once, with the host's closing step.
    void vanish();
    void resumeLevel();
    void quitLevel();

private:
    void init() override;

    Then giveUp_;
};
