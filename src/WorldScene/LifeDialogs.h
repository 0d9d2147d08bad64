#pragma once
// Two small dialogs of the world map that turn diamonds or videos into
// lives and diamonds, each made once per map scene by the map's host.
//
// BuyLifeDlg opens when a level is tapped with no lives, from the HUD's
// lives button, after a lost level with no lives and again after a detour
// to the diamond shop. It decides at each opening between three states:
// unlimited lives running (nothing to sell), lives below the total (a life
// for 2 diamonds, on Android a life for a video), and full. Its link to the
// prize wheel is shown or not once, when the dialog is made. Closing it on
// Android shows an interstitial, unless a video was watched in that opening.
//
// MineDlg gives one diamond for a video on Android; the diamond flies to
// the HUD's counter and the map's timer keeps the HUD's button away for the
// cool-down (MINE_REWARD_VIDEO_AD_CDTM).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/DlgBase.h"
#include "engine/ui/ImageView.h"

class WorldSceneUI;

class BuyLifeDlg : public DlgBase {
public:
    static std::shared_ptr<BuyLifeDlg> create(std::weak_ptr<SceneBase> scene);
    explicit BuyLifeDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    // Without `then` the closing step follows the exit; with it the count
    // passes to what `then` opens (lowered first unless a restore is
    // pending, which leaves it to the host's restoreDlg) and the mask stays.
    void hide(Then then = {});
    // After a video life (the host's addWatchVideoMove).
    void playRewardVideoCallback();
    // The countdown label, which the HUD's refresh writes every second.
    void setCountdown(const std::string& text);
    // While open: the life count as it is now, and the state it calls for
    // when that has changed (the HUD's refresh, every second).
    void followLives();
    // A red tip on the dialog, gone after 2 s.
    void showTip(const std::string& text);

    void closeBtnClicked();
    void buyFullLife();
    void btnRewardVideoClicked();
    void btnLotteryClicked();
    // The ask button (always hidden): online and logged in, the ask-for-lives
    // picker follows this dialog.
    void btnAskFriendClicked();

    // The price of one life, in diamonds.
    static constexpr int kLifePrice = 2;
    bool videoWatched() const { return videoWatched_; }

private:
    void init() override;
    std::shared_ptr<WorldSceneUI> mapHost() const;
    // The video life's button, when a video is ready and its cool-down has
    // passed (Android only).
    bool videoOffered() const;
    void placeButtons(bool video);
    void showLivesState();
    // The panel as tall as the state needs: without the buy buttons' strip
    // when nothing is for sale.
    void fitPanel(bool nothingToBuy);

    bool videoWatched_ = false;
    bool counting_ = false;  // the state shown: lives below the total
    std::shared_ptr<engine::ui::ImageView> panel_;
    engine::Size panelSize_;
    std::vector<std::pair<std::weak_ptr<engine::Node>, engine::Vec2>> panelParts_;
};

class MineDlg : public DlgBase {
public:
    static std::shared_ptr<MineDlg> create(std::weak_ptr<SceneBase> scene);
    explicit MineDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    void hide();
    void closeUI();
    void onWatchVideoClick();
    // The diamond flies from the centre to the HUD's diamond, then the
    // dialog closes.
    void afterWatchVideo();

private:
    void init() override;
};
