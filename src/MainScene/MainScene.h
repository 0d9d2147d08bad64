#pragma once
// The title scene's root layer: the first screen after loading and the one
// the map's back key returns to. Entering it builds the title (its `ui`),
// listens to the back key (the quit dialog), pulses Play, plays the title
// music, renews the games-service sign-in and gives the welcome-back reward
// once per run.

#include "Common/SceneBase.h"

class MainSceneUI;

class MainScene : public SceneBase {
public:
    static std::shared_ptr<engine::Scene> createScene();
    MainScene();

    void onEnter() override;
    // The title music stops.
    void onExit() override;

    // Both lay the title out again.
    void processFacebookConnection() override;
    void processFacebookDisconnection() override;

    std::shared_ptr<MainSceneUI> titleUI() const;

protected:
    std::shared_ptr<DlgHost> makeUI() override;
    // The quit dialog, when no dialog is open.
    void onBackKey() override;

private:
    void init();
    // Once per run, for a player who was away for some days: the reward
    // box with the diamonds of RecallReward for the reward day.
    void giveWelcomeBackReward();
};

// The welcome-back gift for `daysAway` whole days away: the diamonds of
// RecallReward of Config for the largest day of RecallRewardDays that is not
// above daysAway + 1, or 0 when there is none.
int WelcomeBackDiamonds(long long daysAway);
