#pragma once
// The level-entry dialog, between the map and a level: the level's number,
// mode, stars, hard-level mark and the running win streak's reward, two
// start-booster trays (Add5Ball, RandomFillOneSkill), at times a free start
// booster for a rewarded video, and the gem-task strip. Start saves the map
// position and switches to the level; close returns to the map.
//
// Selecting a booster lowers its stock in memory only and sets its
// selection flag (Add5BallSelected, RandomFillOneSkillSelected of UserData);
// unselecting it, or closing the dialog, gives it back and saves the stock.
// The level takes the selected boosters at its start. On a booster's
// teaching level (20 and 23) it is selected for free, and a spotlight
// lesson points at its tray while the rest of the dialog waits.

#include <array>
#include <memory>
#include <string>

#include "Common/DlgBase.h"
#include "engine/ui/Button.h"

class EnterDlg : public DlgBase {
public:
    static std::shared_ptr<EnterDlg> create(std::weak_ptr<SceneBase> scene);
    explicit EnterDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Fills and shows the dialog for a level; the host's swallowing mask and
    // count come first.
    void show(int level);
    // The exit; with `then` the dialog hands its count over instead of
    // closing. Selected boosters go back to the stock at once.
    void hide(Then then = {});
    // An open dialog shows another level (a walk ended under it): the
    // boosters chosen go back, then it is filled anew; nothing is counted.
    void showLevel(int level);
    // On its way out to hand its count over (the booster-pack detour).
    bool handingOver() const { return state_ == State::Closing && detour_; }

    // After a booster-pack purchase: tray 1 or 2 shows the new stock.
    void setStartBooster(int tray, int count);

    int lvToEnter = 0;
    // 1 or 2: the tray whose booster the video gives.
    int currentVideoBooster = 1;
    // Whether the first stop of the entry motion has come (Start takes
    // touches from then on).
    bool arrived() const { return arrived_; }

    struct Tray {
        std::string type;  // the booster id
        std::shared_ptr<engine::Node> root, bg, num, add, selected, imgNode;
        std::shared_ptr<engine::ui::Widget> lock;
        std::shared_ptr<engine::ui::Button> button;
        bool open = false;
    };
    const Tray& tray(int i) const { return trays_[static_cast<size_t>(i - 1)]; }

    // The taps (through the click protocol).
    void startBoosterBtnClicked(int tray);
    void enterBtnClicked();
    void cancelEnterBtnClicked();
    void watchAdBtnClicked();
    void onGemTaskReciveBtnClick();

private:
    void init();
    // The contents for a level (every step of show but the motion).
    void fill(int level);
    // Selected boosters unselected and, but on their teaching level, back
    // in the saved stock.
    void giveBackSelected(int level);
    void RefreshVideoBooster();
    void giveBooster(const std::string& id);
    void setGemTaskUI();
    void firstStop();
    void startTeach();
    void disableTouchForTeach(int taughtTray);
    void enableTouchForTeachStartBooster();
    // A start-booster lesson that is up comes down, and the dialog takes
    // touches again.
    void endLesson();
    void showStock(Tray& t);
    void markSelected(Tray& t);
    // The height the dialog stands at, in the map's space.
    static float restY();
    bool isSelected(const std::string& id) const;
    void setSelected(const std::string& id, bool on);
    // A booster's teaching level: its unlock level + 1.
    static int teachLevel(const std::string& id);
    static int stock(const std::string& id);
    // One more of the booster in the saved stock.
    static void addToStock(const std::string& id);

    std::array<Tray, 2> trays_;
    std::shared_ptr<engine::ui::Widget> btnEnter_, btnEnter1_, btnWatchAd_, btnCancel_, receiveBtn_;
    bool arrived_ = false;
    bool detour_ = false;
    int gemTask_ = -1, gemReward_ = 0;
};

// The start boosters given for a video today (the map's entry dialog and
// the level's retry dialog count together, up to
// REWARD_BOOSTER_VIDEO_DAILY_CAP a day). The count of an earlier day reads
// as 0.
int VideoRewardBoostersToday();
// One more video booster today, saved.
void AddVideoRewardBoosterToday();
