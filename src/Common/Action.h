#pragma once
// The dialog motions, the small animations of the screens, and the click
// protocol every button goes through: the protocol is defined in
// ActionClick.cpp, the motions and animations in ActionMotion.cpp.
//
// The click protocol lets one button at a time act in the whole app, through
// the lock gButtonTouchable (true: free). A touch-down on a button takes the
// free lock; the button's work runs at the release while the lock is still
// held, and the lock comes free 0.2 s later (buttonClick, with a bounce) or
// 0.4 s later (buttonClickStatic, no bounce). A cancelled touch frees it the
// same way without the work. While the lock is held every other button's
// touch-down and release do nothing, silently.
//
// The lock is released by a scheduler timer, never by an action of the
// button, so a button that goes away during its bounce (its dialog closed,
// its row rebuilt) still frees it; a button destroyed between its press and
// its release frees it the frame it goes. A release that comes due after a
// scene start has freed the lock and another button has taken it leaves that
// other button's lock alone.

#include <functional>
#include <memory>
#include <string>

#include "Common/Res.h"
#include "engine/core/Action.h"
#include "engine/ui/Widget.h"

// The one click lock of the app; true means free.
extern bool gButtonTouchable;

class Action {
public:
    using Handler = std::function<void()>;
    using Then = std::function<void()>;

    // --- the click protocol (ActionClick.cpp) -------------------------------
    // Call from the button's touch listener with each event it gets. The
    // handler runs on release, at once, after the release bounce has started.
    static void buttonClick(engine::ui::Widget* button, engine::ui::TouchEventType type, const Handler& handler,
                            const std::string& sound = Res::CLICK_EFFECT);
    // The same without bounces, for controls that must not move.
    static void buttonClickStatic(engine::ui::Widget* button, engine::ui::TouchEventType type,
                                  const Handler& handler, const std::string& sound = Res::CLICK_EFFECT);

    // Binds a button's touch listener to the protocol. When `gate` is given
    // it is asked on every touch event: while it answers false a touch-down
    // does nothing and a release or cancel only ends a press the button had
    // already taken the lock for (no work), so the lock is never left held.
    static void bindClick(const std::shared_ptr<engine::ui::Widget>& button, Handler handler,
                          std::function<bool()> gate = {});
    static void bindClickStatic(const std::shared_ptr<engine::ui::Widget>& button, Handler handler,
                                std::function<bool()> gate = {});

    // Frees the lock (a scene starting); a release still pending from before
    // then does nothing later.
    static void freeClickLock();

    // --- dialog motions (ActionMotion.cpp; W, H: gDesignSize when made) ----
    // Down from above to the centre in 0.40 s.
    static engine::ActionPtr getUpDlgInAction(Then then = {});
    // A short dip, then up to (W/2, 1.5 H) in 0.35 s.
    static engine::ActionPtr getUpDlgOutAction(Then then = {});
    // In from the left to the centre in 0.36 s.
    static engine::ActionPtr getLeftDlgInAction(Then then = {});
    // The same, each point 30 lower (the diamond shop).
    static engine::ActionPtr getLeftDlgInAction1(Then then = {});
    // Out to the left of the visible area in 0.28 s.
    static engine::ActionPtr getLeftDlgOutAction();
    // 0.88 (set by the caller) to 1.06 to 1 in 0.12 s.
    static engine::ActionPtr getDlgScaleInAction(Then then = {});

    // --- small animations (ActionMotion.cpp) -------------------------------
    static engine::ActionPtr getNotifyAction();
    static engine::ActionPtr getButtonStandbyAction();
    static engine::ActionPtr getButtonStandbyAction1();
    static engine::ActionPtr getBubbleRemoveScoreAction();
    static engine::ActionPtr getBubbleExtraScoreAction();
    static engine::ActionPtr getBubbleInBucketScoreAction();
    // The two below wait for a caller: no peg is on a board, and a bonus
    // shot bursts with the bubbles' own effect.
    static engine::ActionPtr getBubbleHitScorePegAction();
    static engine::ActionPtr getRewardBubbleExplodeAction();
    static engine::ActionPtr getAimUpAction();
    static engine::ActionPtr getAimDownAction();
    static engine::ActionPtr getAimLeftAction();
    static engine::ActionPtr getAimRightAction();
    static engine::ActionPtr getSkillFullAction();
    static engine::ActionPtr getWinSpriteAction();
    static engine::ActionPtr getShowWinStarAction();
    static engine::ActionPtr getSmokeAction();
    static engine::ActionPtr getCharStandbyAction();
};

// The instance of Action. It keeps no state; callers use the class's
// operations and the instance's alike.
extern Action gAction;
