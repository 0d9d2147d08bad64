#pragma once
// The prize wheel of the world map: eight segments of LotteryGift that give
// minutes of unlimited lives (odd) or diamonds (even). A spin is paid by a
// rewarded video (counted toward the allowance of LOTTERY_DAILY_CAP) or by
// 2 diamonds (not counted); on the desktops, where there is no video, the
// watch button spins at once, uncounted. The map's host makes the dialog
// once per map scene (z 1000) and keeps it, so a watched video's spin
// survives closing and reopening within the scene.
//
// The prize is recorded in the store when it is drawn (with a paid spin's
// diamonds, in one flush) and granted when its last sprite lands on the
// HUD; a stop in between grants it at the next start (LotteryManager).
//
// A paid spin taken while a video's spin waits leaves that spin waiting: it
// is offered again after the paid prize has landed.

#include <array>

#include "Common/DlgBase.h"
#include "Common/LotteryManager.h"

class WorldSceneUI;
class WorldScene;

class LotteryDialog : public DlgBase {
public:
    enum LotteryState { WatchAd = 0, Spin = 1, ColdDown = 2 };

    static std::shared_ptr<LotteryDialog> create(std::weak_ptr<SceneBase> scene);
    explicit LotteryDialog(std::weak_ptr<SceneBase> scene);

    // Opens the wheel; `then` runs after it has closed (none when not given).
    void show(Then then = {});
    // The exit motion, the HUD's top bar back down, the closing step, then
    // the continuation.
    void hide();

    void closeBtnCallback();
    // The watch button and the spin button after a video.
    void watchVideoBtnCallback();
    void OnSpinByGemBtn();
    void receiveGiftBtnCallback();
    // Turns the wheel to a drawn segment and shows its prize.
    void spin();
    // A tip on the dialog that fades out.
    void showTip(const std::string& text);

    LotteryState lotteryState = WatchAd;
    // The segment won by the last spin (0 before the first).
    int prizeIndex() const { return prizeIndex_; }
    // Prize sprites still on their way to the HUD.
    int flying() const { return flying_; }
    std::weak_ptr<WorldSceneUI> root;
    std::weak_ptr<WorldScene> scene;

private:
    void init() override;
    void onVideoReward();
    void onSpinEnd();
    void onSpriteArrived(bool lives);
    // 0.4 s after the prize has landed: the wheel offered again, or closed
    // once the day's allowance is used.
    void afterClaim();
    void setTouchable(const char* name, bool on);
    // The spin button (enabled) in the watch button's place, or back.
    void offerSpinButton(bool on);
    std::shared_ptr<WorldSceneUI> hud() const;

    std::array<int, LotteryManager::kSegments> P_{};
    LotteryDraw draw_;
    int prizeIndex_ = 0;
    int flying_ = 0;
    Then then_;
};
