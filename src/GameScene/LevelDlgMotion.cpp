/*
 * Works out the slide's points from the frame globals and builds new actions for the dialogs to
 * run. The targets are absolute and fixed when an action is made, so a later change of the frame
 * does not move them.
 */
#include "GameScene/LevelDlgMotion.h"

#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "engine/core/Actions.h"

namespace LevelDlgMotion {

namespace {

engine::FiniteActionPtr ease(bool in, float seconds, engine::Vec2 to) {
    auto move = engine::MoveTo::create(seconds, to);
    if (in) return engine::EaseIn::create(move, 1.02f);
    return engine::EaseOut::create(move, 1.02f);
}

}  // namespace

engine::Vec2 parked() {
    return {gVisibleOrigin.x - gVisibleSize.width / 2, gVisibleSize.height / 2 + 88 - LevelLayerLift()};
}

engine::Vec2 centre() {
    if (IsTallFrame())
        return {gVisibleSize.width / 2, gVisibleSize.height / 2 + gVisibleOrigin.y + 88 - LevelLayerLift()};
    // With a visible height of 1280 this y is 640 + 88 = 728; neither origin nor lift enters here.
    return {gDesignSize.width / 2, gVisibleSize.height / 2 + 88};
}

engine::FiniteActionPtr comeIn() {
    engine::Vec2 c = centre();
    return engine::Sequence::create({ease(true, 0.16f, {c.x + 36, c.y}), ease(false, 0.12f, {c.x - 4, c.y}),
                                     ease(true, 0.08f, c)});
}

// The width becomes the target x with its sign turned: 640 ends at x = -640.
engine::FiniteActionPtr goOut(float width) {
    return engine::EaseOut::create(
        engine::MoveTo::create(0.12f, {-width, gVisibleSize.height / 2 + gVisibleOrigin.y + 88 - LevelLayerLift()}),
        1.06f);
}

}  // namespace LevelDlgMotion
