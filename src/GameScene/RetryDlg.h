#pragma once
// The retry dialog, which closes every level lost or left: the level's
// name, the two start boosters for the next attempt (Add5Ball and
// RandomFillOneSkill), at times one of them free for a video, Retry (the
// level again while a life is left, else the map with the buy-lives
// dialog) and close (the map).
//
// Selecting a booster takes it from the stock in memory only and sets its
// selection flag (Add5BallSelected, RandomFillOneSkillSelected of
// UserData): the next level takes it at its start. Unselecting it, hiding
// the dialog for a purchase, or leaving without playing gives it back. A
// booster the video gave never left the stock, so nothing goes back for it.

#include <array>

#include "Common/DlgBase.h"
#include "engine/ui/Button.h"

class RetryDlg : public DlgBase {
public:
    static std::shared_ptr<RetryDlg> create(std::weak_ptr<SceneBase> scene);
    explicit RetryDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Fills and opens the dialog for gCurrentLevel.
    void show();
    // Slides out to the left, then the host's closing step or `then`; the
    // selected boosters go back to the stock at once.
    void hide(Then then = {});
    // After a booster pack was bought: the tray shows the new stock.
    void setStartBooster1(int stock);
    void setStartBooster2(int stock);

    void startBoosterBtnClicked(int tray);
    void retryBtnClicked();
    void watchAdBtnClicked();
    void btnCloseClicked();

    struct Tray {
        std::string id;
        std::shared_ptr<engine::Node> root, bg, num, add, selected, imgNode;
        std::shared_ptr<engine::ui::Widget> lock;
        std::shared_ptr<engine::ui::Button> button;
        bool open = false;
        // The selection took one from the stock (a video's did not).
        bool fromStock = false;
    };
    const Tray& tray(int i) const { return trays_[static_cast<size_t>(i - 1)]; }
    // 1 or 2: the tray whose booster the video gives; 0 without an offer.
    int videoTray() const { return videoTray_; }

private:
    void init() override;
    void decideVideoOffer();
    void showStock(Tray& t);
    // The count badge, or the plus sign for none; no mark.
    void showCount(Tray& t, long long stock);
    // The selection mark in place of the count; the flag set.
    void showSelected(Tray& t);
    bool isSelected(const Tray& t) const;
    void setSelected(Tray& t, bool on);
    // Gives back, in memory (saved or not), what the selections took.
    void giveBackSelections(bool save);
    void giveVideoBooster(int tray);

    std::array<Tray, 2> trays_;
    int videoTray_ = 0;
    bool leaving_ = false;
};
