#pragma once
// The give-up-the-streak dialog of a level, offered when a level is lost or
// left while the streak has a count: end the streak (the streak dialog shows
// it gone, then the retry road), or play on. It has two variants: after
// running out of bubbles (`fail`: play on buys ten more at the full price)
// and when leaving the level (play on goes back to the board).

#include "Common/DlgBase.h"

class SuperStreakQuitDlg : public DlgBase {
public:
    static std::shared_ptr<SuperStreakQuitDlg> create(std::weak_ptr<SceneBase> scene);
    explicit SuperStreakQuitDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // `endStreak` runs when the player ends the streak (after the streak
    // dialog has been asked for), `buyPlayOn` when the fail variant's play
    // on is tapped.
    void show(bool fail, Then endStreak, Then buyPlayOn);
    // The icons of the reward the count earns, in the three holders.
    void showStreakReward();
    void btnEndStreakClicked();
    void btnPlayOnClicked();
    void btnQuitPlayOnClicked();
    void close();
    void hide();

    bool failVariant() const { return fail_; }

private:
    void init() override;

    bool fail_ = false;
    Then endStreak_, buyPlayOn_;
};
