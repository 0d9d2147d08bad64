#pragma once
// The win dialog: the level's name, the final score counted up, one to
// three stars popping in, and Next (or the close button, which does the
// same), which leads out of the level: an interstitial, the win-streak
// dialog after a first pass while the streak runs, the new-booster dialog
// when this win unlocks one, and the world map. It closes without a motion
// and leaves the count and the mask up: the scene is left next.

#include "Common/DlgBase.h"

class GameWinDlg : public DlgBase {
public:
    static std::shared_ptr<GameWinDlg> create(std::weak_ptr<SceneBase> scene);
    explicit GameWinDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Fills and shows the dialog for the level just won with its stars
    // (1 to 3) and score; Next (when no win-streak dialog comes first) runs
    // `leave`, the way out of the level.
    void show(int level, int stars, long long score, Then leave);
    // Slides out to the left, then the host's closing step or `then`.
    void hide(Then then = {});
    // Next and close, through the click protocol.
    void nextLevel();

    // The count-up: the value shown.
    long long shownScore() const { return shown_; }
    bool counting() const { return countTimer_ != 0; }

private:
    void init() override;
    void showStar(int i);
    void countTick();
    void stopCounting();

    long long shown_ = 0, step_ = 0, target_ = 0;
    engine::TimerId countTimer_ = 0;
    Then leave_;
};
