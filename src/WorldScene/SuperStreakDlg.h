#pragma once
// The win-streak dialog, one per host scene (map and level), shown with a
// status:
// - "win" after a first pass in a streak: the character climbs to the new
//   count and the bar fills toward it; Play next goes on along `afterWin`
//   (the level's way out: the booster unlock or the map);
// - "quit" after giving the streak up: the character sinks, the bar empties,
//   the count is 0; Play next goes on to the retry dialog;
// - "show" from the map's streak button or the announcement: where the
//   streak stands; Play next walks the flag or opens the player's level.
// The bar moves one percent a frame once the entry motion has ended.
//
// `hide` takes it away at once (the host's count and mask down); `close`
// slides it out into the host's closing step (map). When the streak's time
// runs out while it is open, `expire` takes it away and goes on as the
// player would have, so the road after a level never stops at an empty mask.

#include "Common/DlgBase.h"

class SuperStreakDlg : public DlgBase {
public:
    static std::shared_ptr<SuperStreakDlg> create(std::weak_ptr<SceneBase> scene);
    explicit SuperStreakDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show(const std::string& status, Then afterWin = {});
    void btnPlayNextClicked();
    void btnCloseClicked();
    void close();
    void hide();
    // The streak ended with the dialog open.
    void expire();
    // The time left of the streak in "Tm", as days:hours:minutes:seconds.
    void setRemainTime(long long seconds);

    bool active = false;
    std::string status;

    // The bar now, in percent.
    int barPercent() const { return barNow_; }
    // The character's height above its start for n wins (n >= 1).
    static float charHeight(int n) { return 80.f + 160.f * static_cast<float>(n - 1); }

    void update(float dt) override;

private:
    void init() override;
    void setBar(int percent);
    // Where the road goes after the dialog, by status; `fromClose` on the
    // map is the close button's road.
    void goOn();

    int barNow_ = 0;
    int barEnd_ = 0;
    engine::Vec2 happyStart_;
    Then afterWin_;
};
