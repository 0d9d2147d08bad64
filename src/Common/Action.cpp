/*
 * Runs the app-wide click lock and builds the motions that dialogs, buttons and score labels play.
 * A touch event goes through bind or a buttonClick call into click, which takes the lock on the
 * press, then plays the release bounce, starts the release timer and calls the handler.
 * gButtonTouchable says whether the lock is free, while gLockOwner holds a token that lets late
 * timers see that they are out of date. The motion builders share none of that state: they return
 * a new action for the caller to run on a node.
 */
#include "Common/Action.h"

#include <unordered_map>

#include "Common/RunGlobals.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"

bool gButtonTouchable = true;
Action gAction;

using engine::ActionPtr;
using engine::FiniteActionPtr;
using engine::Vec2;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// What the protocol keeps per button, from the first time it sees it.
struct ButtonState {
    // Weak, so this table does not keep a closed dialog's button alive, and a dead entry can be
    // recognised.
    std::weak_ptr<engine::Node> node;
    bool touchBegin = false;
    float scaleX = 1, scaleY = 1;  // the base of the bounces
};

std::unordered_map<const engine::Node*, ButtonState>& buttonStates() {
    static std::unordered_map<const engine::Node*, ButtonState> states;
    return states;
}

// Finds the button's entry or makes one from its present scale. The returned reference survives
// later insertions, because an unordered_map does not move its elements.
ButtonState& stateOf(Widget* button) {
    auto& states = buttonStates();
    auto it = states.find(button);
    // A new button can get the address of a destroyed one. Comparing the locked pointer rejects
    // the old entry, whose scales belong to the other button.
    if (it != states.end() && it->second.node.lock().get() == button) return it->second;
    // Past 256 entries the dead ones are swept out. Live ones stay, so the table can still be
    // larger.
    if (states.size() > 256) std::erase_if(states, [](const auto& e) { return e.second.node.expired(); });
    ButtonState s;
    s.node = button->shared_from_this();
    // The scale is read at the first event, before a bounce has changed it. Reading it on a later
    // press could catch the button in mid-bounce and make its size drift.
    s.scaleX = button->getScaleX();
    s.scaleY = button->getScaleY();
    return states[button] = s;
}

// Who holds the lock. Each take gets a new token; a release or a watch that
// belongs to an older token does nothing.
struct LockOwner {
    unsigned long long token = 0;
    // Zero means that no watch is running.
    engine::TimerId watch = 0;
};
LockOwner gLockOwner;

engine::Scheduler& scheduler() { return engine::Director::instance().getScheduler(); }

void stopWatch() {
    if (gLockOwner.watch) scheduler().unschedule(gLockOwner.watch);
    gLockOwner.watch = 0;
}

void takeLock(Widget* button) {
    gButtonTouchable = false;
    // The new token outdates timers from earlier holders. If a release timer was made under token
    // 5, freeClickLock moves to 6 and this press to 7, so that timer leaves the lock alone.
    unsigned long long token = ++gLockOwner.token;
    stopWatch();
    // Until its release, a button that is destroyed frees the lock it holds.
    std::weak_ptr<engine::Node> owner = button->shared_from_this();
    // An interval of 0 runs the check on each frame, so the lock comes free as soon as the button
    // is gone.
    gLockOwner.watch = scheduler().schedule(
        [owner, token](float) {
            if (token != gLockOwner.token) return;
            if (!owner.expired()) return;
            stopWatch();
            gButtonTouchable = true;
        },
        0);
}

// Ends the watch and hands the freeing to a timer that does not depend on the button. The token is
// copied, not raised, because the same press still owns the lock.
void releaseLockAfter(float seconds) {
    stopWatch();
    unsigned long long token = gLockOwner.token;
    scheduler().schedule(
        [token](float) {
            if (token == gLockOwner.token) gButtonTouchable = true;
        },
        seconds, 0);
}

void bounce(Widget* button, const ButtonState& s, std::initializer_list<float> factors) {
    std::vector<FiniteActionPtr> steps;
    // Factors multiply the stored base: with a base of 0.8, a factor of 1.2 scales to 0.96. The
    // lists used here have five steps and end at 1, so the button is back at its base after 0.5 s.
    for (float f : factors) steps.push_back(engine::ScaleTo::create(0.1f, s.scaleX * f, s.scaleY * f));
    button->runAction(engine::Sequence::create(std::move(steps)));
}

Vec2 designCentre() { return {gDesignSize.width / 2, gDesignSize.height / 2}; }

FiniteActionPtr moveIn(float d, Vec2 to, float rate) { return engine::EaseIn::create(engine::MoveTo::create(d, to), rate); }
FiniteActionPtr moveOut(float d, Vec2 to, float rate) {
    return engine::EaseOut::create(engine::MoveTo::create(d, to), rate);
}
FiniteActionPtr scaleTo(float d, float s) { return engine::ScaleTo::create(d, s); }
FiniteActionPtr scaleTo(float d, float sx, float sy) { return engine::ScaleTo::create(d, sx, sy); }

// The steps, then the continuation when there is one.
ActionPtr sequence(std::vector<FiniteActionPtr> steps, Action::Then then = {}) {
    // The continuation goes in as the last step, so it runs when the motion has finished. It does
    // not run if the action is stopped before that.
    if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
    return engine::Sequence::create(std::move(steps));
}

// The steps should end where they began. A relative move with a net offset would carry the node
// further away on each round.
ActionPtr forever(std::vector<FiniteActionPtr> steps) {
    return engine::RepeatForever::create(engine::Sequence::create(std::move(steps)));
}

// Moves 30 units along the direction and back again, 0.8 s per round.
ActionPtr aim(Vec2 direction) {
    return forever({engine::MoveBy::create(0.4f, direction * 30.f), engine::MoveBy::create(0.4f, direction * -30.f)});
}

// The protocol itself; `bounces` picks the bouncing kind (lock freed 0.2 s
// after the release, two steps into the bounce) or the still one (0.4 s).
void click(Widget* button, TouchEventType type, const Action::Handler& handler, const std::string& sound,
           bool bounces) {
    if (!button) return;
    ButtonState& s = stateOf(button);
    switch (type) {
        case TouchEventType::Began:
            // A press refused here leaves no mark of its own: no lock, bounce or sound.
            if (!gButtonTouchable) return;
            takeLock(button);
            s.touchBegin = true;
            if (bounces) bounce(button, s, {1.2f, 0.9f, 1.1f, 0.95f, 1.f});
            PlayEffect(sound);
            return;
        case TouchEventType::Ended:
        case TouchEventType::Canceled: {
            // Both tests are needed. While A holds the lock, releasing B stops at touchBegin; if
            // freeClickLock ran during A's press, A's release finds the lock free and its handler
            // is not called.
            if (gButtonTouchable || !s.touchBegin) return;
            s.touchBegin = false;
            bool ended = type == TouchEventType::Ended;
            if (bounces) {
                if (ended) bounce(button, s, {1.2f, 0.9f, 1.1f, 0.95f, 1.f});
                else bounce(button, s, {1.1f, 0.94f, 1.05f, 0.98f, 1.f});
            }
            // The timer starts before the handler runs, so the lock is still held during the work.
            // If the handler leads to freeClickLock, the changed token cancels the effect of this
            // timer.
            releaseLockAfter(bounces ? 0.2f : 0.4f);
            // The handler comes last because it may close the dialog that holds the button.
            // Neither button nor s is used after it.
            if (ended && handler) handler();
            return;
        }
        case TouchEventType::Moved: return;
    }
}

void bind(const std::shared_ptr<Widget>& button, Action::Handler handler, std::function<bool()> gate,
          bool withBounce) {
    if (!button) return;
    // The listener owns the handler and the gate, so whatever they capture lives as long as the
    // listener does.
    button->setTouchEventListener([handler = std::move(handler), gate = std::move(gate), withBounce](
                                      Widget* sender, TouchEventType type) {
        // The gate is asked again at the release. If it has closed since the press, the release
        // becomes a cancel: the lock is freed and the handler is skipped.
        if (gate && !gate()) {
            // Refused: a press that already holds the lock ends as cancelled.
            if (type == TouchEventType::Ended || type == TouchEventType::Canceled)
                click(sender, TouchEventType::Canceled, {}, Res::CLICK_EFFECT, withBounce);
            return;
        }
        click(sender, type, handler, Res::CLICK_EFFECT, withBounce);
    });
}

}  // namespace

void Action::buttonClick(Widget* button, TouchEventType type, const Handler& handler, const std::string& sound) {
    click(button, type, handler, sound, true);
}

void Action::buttonClickStatic(Widget* button, TouchEventType type, const Handler& handler,
                               const std::string& sound) {
    click(button, type, handler, sound, false);
}

void Action::bindClick(const std::shared_ptr<Widget>& button, Handler handler, std::function<bool()> gate) {
    bind(button, std::move(handler), std::move(gate), true);
}

void Action::bindClickStatic(const std::shared_ptr<Widget>& button, Handler handler, std::function<bool()> gate) {
    bind(button, std::move(handler), std::move(gate), false);
}

void Action::freeClickLock() {
    // Outdates pending release timers, so they cannot free the lock under a button that takes it
    // next.
    ++gLockOwner.token;
    stopWatch();
    gButtonTouchable = true;
}

// --- dialog motions -----------------------------------------------------------

ActionPtr Action::getUpDlgInAction(Then then) {
    // Overshoots before it settles. On a 720 by 1280 design the points are (360, 590), (360, 652)
    // and (360, 640). The caller places the dialog above the screen first.
    Vec2 c = designCentre();
    return sequence({moveIn(0.14f, c + Vec2{0, -50}, 1.08f), moveOut(0.14f, c + Vec2{0, 12}, 1.08f),
                     moveIn(0.12f, c, 1.06f)},
                    std::move(then));
}

ActionPtr Action::getUpDlgOutAction(Then then) {
    // The dip is relative to where the dialog stands, but the exit point is absolute: y is 1920
    // for a height of 1280.
    return sequence({engine::EaseIn::create(engine::MoveBy::create(0.2f, {0, -40}), 1.06f),
                     moveOut(0.15f, {gDesignSize.width / 2, gDesignSize.height * 1.5f}, 1.06f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgInAction(Then then) {
    Vec2 c = designCentre();
    // Swings 36 past the centre, then 4 short of it, before resting. For a width of 720, x goes
    // 396, 356, 360.
    return sequence({moveIn(0.16f, c + Vec2{36, 0}, 1.02f), moveOut(0.12f, c + Vec2{-4, 0}, 1.02f),
                     moveIn(0.08f, c, 1.02f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgInAction1(Then then) {
    Vec2 c = designCentre() + Vec2{0, -30};
    return sequence({moveIn(0.16f, c + Vec2{36, 0}, 1.02f), moveOut(0.12f, c + Vec2{-4, 0}, 1.02f),
                     moveIn(0.08f, c, 1.02f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgOutAction() {
    Vec2 c = designCentre();
    // With an origin of 0 and a visible width of 720 this is -432. A dialog 720 wide centred there
    // has its right edge at -72, clear of the screen.
    float outX = 1.2f * (gVisibleOrigin.x - gVisibleSize.width / 2);
    return sequence({moveIn(0.16f, c + Vec2{16, 0}, 1.2f), moveOut(0.12f, {outX, c.y}, 1.2f)});
}

ActionPtr Action::getDlgScaleInAction(Then then) {
    return sequence({scaleTo(0.08f, 1.06f), scaleTo(0.04f, 1.f)}, std::move(then));
}

// --- small animations -----------------------------------------------------------

ActionPtr Action::getNotifyAction() {
    // The scales are absolute, so a node that started at another scale ends at 1.
    return sequence({scaleTo(0.1f, 1.2f), scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.1f), scaleTo(0.1f, 0.95f),
                     scaleTo(0.1f, 1.f)});
}

ActionPtr Action::getButtonStandbyAction() { return forever({scaleTo(1.f, 0.96f), scaleTo(1.f, 1.f)}); }

ActionPtr Action::getButtonStandbyAction1() { return forever({scaleTo(0.5f, 0.94f), scaleTo(0.5f, 1.02f)}); }

ActionPtr Action::getBubbleRemoveScoreAction() {
    // Pops to 1.024 and rests at 0.8, then fades while rising, 0.88 s in all. The node is left
    // invisible but still attached, so removing it is up to the caller.
    return sequence({scaleTo(0.08f, 0.8f * 1.28f), scaleTo(0.1f, 0.8f), engine::DelayTime::create(0.1f),
                     engine::Spawn::create({engine::FadeTo::create(0.6f, 0), engine::MoveBy::create(0.6f, {0, 40})})});
}

ActionPtr Action::getBubbleExtraScoreAction() {
    return sequence({scaleTo(0.12f, 1.2f), scaleTo(0.1f, 1.f), engine::DelayTime::create(0.1f),
                     engine::Spawn::create(
                         {engine::FadeTo::create(0.96f, 0), engine::MoveBy::create(0.96f, {0, 100})})});
}

ActionPtr Action::getBubbleInBucketScoreAction() {
    auto squash = engine::Sequence::create({scaleTo(0.08f, 1.1f), scaleTo(0.05f, 1.1f, 1.32f), scaleTo(0.13f, 1.1f, 1.1f)});
    // Spawn lasts as long as its longest part. The squash is over after 0.26 s but the rise takes
    // 0.8 s, so the fade starts then and the whole takes 1 s.
    return sequence({engine::Spawn::create({squash, engine::MoveBy::create(0.8f, {0, 30})}),
                     engine::FadeOut::create(0.2f)});
}

ActionPtr Action::getBubbleHitScorePegAction() {
    // The middle step stretches the height alone, to 1.12, and the last one brings both axes back
    // to 0.9.
    auto squash = engine::Sequence::create({scaleTo(0.08f, 0.9f), scaleTo(0.05f, 0.9f, 1.12f), scaleTo(0.13f, 0.9f, 0.9f)});
    return sequence({engine::Spawn::create({squash, engine::MoveBy::create(0.5f, {0, 10})}),
                     engine::FadeOut::create(0.2f)});
}

ActionPtr Action::getRewardBubbleExplodeAction() {
    return sequence({scaleTo(0.08f, 1.f), scaleTo(0.05f, 1.f, 1.22f), scaleTo(0.13f, 1.f, 1.f),
                     engine::DelayTime::create(0.2f), engine::FadeOut::create(0.4f)});
}

ActionPtr Action::getAimUpAction() { return aim({0, 1}); }
ActionPtr Action::getAimDownAction() { return aim({0, -1}); }
ActionPtr Action::getAimLeftAction() { return aim({-1, 0}); }
ActionPtr Action::getAimRightAction() { return aim({1, 0}); }

ActionPtr Action::getSkillFullAction() { return forever({scaleTo(0.8f, 1.15f), scaleTo(0.8f, 1.f)}); }

ActionPtr Action::getWinSpriteAction() {
    // The sprite stays readable for 1 s after its pop. It then grows while fading, and the whole
    // takes 1.55 s.
    return sequence({scaleTo(0.15f, 1.2f), scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.f), engine::DelayTime::create(1.f),
                     engine::Spawn::create({engine::FadeOut::create(0.2f), scaleTo(0.15f, 1.6f)})});
}

ActionPtr Action::getShowWinStarAction() { return sequence({scaleTo(0.1f, 1.1f), scaleTo(0.05f, 1.f)}); }

// One axis grows as the other shrinks, so the area stays almost the same (1.02 times 0.98 is
// 0.9996).
ActionPtr Action::getSmokeAction() { return forever({scaleTo(1.5f, 1.02f, 0.98f), scaleTo(1.5f, 0.98f, 1.02f)}); }

ActionPtr Action::getCharStandbyAction() {
    // The moves are relative, so the character bobs 16 units above wherever it was placed, 3.2 s
    // per round.
    return forever({engine::MoveBy::create(1.6f, {0, 16}), engine::MoveBy::create(1.6f, {0, -16})});
}
