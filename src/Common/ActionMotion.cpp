// The dialog motions and the small animations of the screens: presets
// made anew on every call, sized from the design when they are made.
#include <vector>

#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "engine/core/Actions.h"

Action gAction;

using engine::ActionPtr;
using engine::FiniteActionPtr;
using engine::Vec2;

namespace {

// Read from gDesignSize at each call, so a motion made after the design size changes aims at the
// new centre.
Vec2 designCentre() { return {gDesignSize.width / 2, gDesignSize.height / 2}; }

FiniteActionPtr moveIn(float d, Vec2 to, float rate) { return engine::EaseIn::create(engine::MoveTo::create(d, to), rate); }
FiniteActionPtr moveOut(float d, Vec2 to, float rate) {
    return engine::EaseOut::create(engine::MoveTo::create(d, to), rate);
}
FiniteActionPtr scaleTo(float d, float s) { return engine::ScaleTo::create(d, s); }
FiniteActionPtr scaleTo(float d, float sx, float sy) { return engine::ScaleTo::create(d, sx, sy); }

// The steps, then the continuation when there is one.
ActionPtr sequence(std::vector<FiniteActionPtr> steps, Action::Then then = {}) {
    // The continuation is the last step, so it runs once the motions before it are over. Stopping
    // the action earlier drops it too. An empty one adds no step.
    if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
    return engine::Sequence::create(std::move(steps));
}

// The result has no end of its own: the node moves until its actions are stopped, and then stays
// at the scale or offset it had reached.
ActionPtr forever(std::vector<FiniteActionPtr> steps) {
    return engine::RepeatForever::create(engine::Sequence::create(std::move(steps)));
}

// The two moves cancel out, so a cycle of 0.8 s leaves no drift. For direction {0, -1} the node
// goes 30 down, then 30 back up.
ActionPtr aim(Vec2 direction) {
    return forever({engine::MoveBy::create(0.4f, direction * 30.f), engine::MoveBy::create(0.4f, direction * -30.f)});
}

}  // namespace

// --- dialog motions -----------------------------------------------------------

ActionPtr Action::getUpDlgInAction(Then then) {
    Vec2 c = designCentre();
    // The targets are absolute, so the dialog may start from any parking place and still ends
    // exactly on the centre. With a centre of y 640 it falls to 590, rises to 652 and settles at
    // 640, in 0.4 s.
    return sequence({moveIn(0.14f, c + Vec2{0, -50}, 1.08f), moveOut(0.14f, c + Vec2{0, 12}, 1.08f),
                     moveIn(0.12f, c, 1.06f)},
                    std::move(then));
}

ActionPtr Action::getUpDlgOutAction(Then then) {
    // The dip is relative and starts wherever the dialog stands; the way out is absolute. With a
    // design height of 1280 it ends at y 1920, half a height above the top edge.
    return sequence({engine::EaseIn::create(engine::MoveBy::create(0.2f, {0, -40}), 1.06f),
                     moveOut(0.15f, {gDesignSize.width / 2, gDesignSize.height * 1.5f}, 1.06f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgInAction(Then then) {
    Vec2 c = designCentre();
    // Overshoots by 36 to the right, swings back 4 past the centre, then settles on it, in 0.36 s.
    return sequence({moveIn(0.16f, c + Vec2{36, 0}, 1.02f), moveOut(0.12f, c + Vec2{-4, 0}, 1.02f),
                     moveIn(0.08f, c, 1.02f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgInAction1(Then then) {
    // The same motion as getLeftDlgInAction, but the dialog comes to rest 30 below the centre.
    Vec2 c = designCentre() + Vec2{0, -30};
    return sequence({moveIn(0.16f, c + Vec2{36, 0}, 1.02f), moveOut(0.12f, c + Vec2{-4, 0}, 1.02f),
                     moveIn(0.08f, c, 1.02f)},
                    std::move(then));
}

ActionPtr Action::getLeftDlgOutAction() {
    Vec2 c = designCentre();
    // Measured from the visible area, not from the design. With origin 0 and width 720 this is 1.2
    // * -360 = -432, beyond the left edge by more than half a width.
    float outX = 1.2f * (gVisibleOrigin.x - gVisibleSize.width / 2);
    return sequence({moveIn(0.16f, c + Vec2{16, 0}, 1.2f), moveOut(0.12f, {outX, c.y}, 1.2f)});
}

ActionPtr Action::getDlgScaleInAction(Then then) {
    // Grows from the scale the node has when it starts, so a caller sets the small starting scale
    // first. It ends at exactly 1, whatever scale the node had before.
    return sequence({scaleTo(0.08f, 1.06f), scaleTo(0.04f, 1.f)}, std::move(then));
}

// --- small animations -----------------------------------------------------------

ActionPtr Action::getNotifyAction() {
    // A swing that dies down around 1: 0.2 over, 0.1 under, 0.1 over, 0.05 under, then rest, in
    // 0.5 s.
    return sequence({scaleTo(0.1f, 1.2f), scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.1f), scaleTo(0.1f, 0.95f),
                     scaleTo(0.1f, 1.f)});
}

ActionPtr Action::getButtonStandbyAction() { return forever({scaleTo(1.f, 0.96f), scaleTo(1.f, 1.f)}); }

ActionPtr Action::getButtonStandbyAction1() { return forever({scaleTo(0.5f, 0.94f), scaleTo(0.5f, 1.02f)}); }

ActionPtr Action::getBubbleRemoveScoreAction() {
    // The resting scale is 0.8, so the pop peaks at 0.8 * 1.28 = 1.024. After 0.88 s the node is
    // transparent but still in its parent, as no step removes it.
    return sequence({scaleTo(0.08f, 0.8f * 1.28f), scaleTo(0.1f, 0.8f), engine::DelayTime::create(0.1f),
                     engine::Spawn::create({engine::FadeTo::create(0.6f, 0), engine::MoveBy::create(0.6f, {0, 40})})});
}

ActionPtr Action::getBubbleExtraScoreAction() {
    return sequence({scaleTo(0.12f, 1.2f), scaleTo(0.1f, 1.f), engine::DelayTime::create(0.1f),
                     engine::Spawn::create(
                         {engine::FadeTo::create(0.96f, 0), engine::MoveBy::create(0.96f, {0, 100})})});
}

ActionPtr Action::getBubbleInBucketScoreAction() {
    // Only the height stretches in the middle step, to 1.32 against a width of 1.1, and the last
    // step evens them out. The three steps take 0.26 s.
    auto squash = engine::Sequence::create({scaleTo(0.08f, 1.1f), scaleTo(0.05f, 1.1f, 1.32f), scaleTo(0.13f, 1.1f, 1.1f)});
    // The spawn lasts as long as its longer part, so the label goes on rising after the squash is
    // over and fades only after 0.8 s.
    return sequence({engine::Spawn::create({squash, engine::MoveBy::create(0.8f, {0, 30})}),
                     engine::FadeOut::create(0.2f)});
}

ActionPtr Action::getBubbleHitScorePegAction() {
    // The bucket score's pattern around a scale of 0.9, with a shorter rise: 0.5 s of movement,
    // then 0.2 s of fading.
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
    // Holds still for a second after the pop, then swells and fades together. The swelling ends at
    // 0.15 s, just before the fade at 0.2 s.
    return sequence({scaleTo(0.15f, 1.2f), scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.f), engine::DelayTime::create(1.f),
                     engine::Spawn::create({engine::FadeOut::create(0.2f), scaleTo(0.15f, 1.6f)})});
}

ActionPtr Action::getShowWinStarAction() { return sequence({scaleTo(0.1f, 1.1f), scaleTo(0.05f, 1.f)}); }

// Width and height change in opposite directions, so the puff wobbles and keeps nearly the same
// area.
ActionPtr Action::getSmokeAction() { return forever({scaleTo(1.5f, 1.02f, 0.98f), scaleTo(1.5f, 0.98f, 1.02f)}); }

ActionPtr Action::getCharStandbyAction() {
    // Relative moves, so the character floats 16 above wherever it was placed and comes back there
    // every 3.2 s.
    return forever({engine::MoveBy::create(1.6f, {0, 16}), engine::MoveBy::create(1.6f, {0, -16})});
}
