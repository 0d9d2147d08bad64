#pragma once
// The out-of-moves dialog: 10 more bubbles for diamonds, cheaper while its
// 8-second discount runs, or give up (close), which leads to the give-up
// road (the retry dialog). It opens and closes without a motion: Buy hands
// its count to the continue (which lowers it) or to the diamond shop, and
// close hands it to the next dialog.

#include "Common/DlgBase.h"

class GameFailDlg : public DlgBase {
public:
    static std::shared_ptr<GameFailDlg> create(std::weak_ptr<SceneBase> scene);
    explicit GameFailDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Opens the offer with a new 8-second discount. `discountOver` runs when
    // it runs out (the full price holds from then on), `buy` when Buy is
    // tapped, after the dialog has gone.
    void show(Then discountOver, Then buy);
    // Invisible at once; `then` runs right after (the count is its).
    void hide(Then then);
    // Back after a detour to the diamond shop, as it was: its count again,
    // no new discount.
    void reappear();
    void btnBuyClicked();
    void btnCloseClicked();

    // Seconds left of the discount (0 once it has run out).
    int secondsLeft() const { return secondsLeft_; }
    bool discountRunning() const { return discountTimer_ != 0; }

private:
    void init() override;
    void discountTick();
    void stopDiscount();
    // Gone from the screen with its count kept for what follows.
    void vanish();

    int secondsLeft_ = 0;
    engine::TimerId discountTimer_ = 0;
    Then discountOver_, buy_;
};
