/*
 * Flies pictures over the level layer and applies their effect to GameLogic when they arrive. The
 * Show methods choose a picture and hand it to showTwoBubbles or deliver, which both end in fly;
 * kittens and stars run sequences of their own. Each effect is a callback in the node's own action
 * sequence, so a node that is removed early delivers nothing. Create has to bind the layer before
 * any picture can fly.
 */
#include "GameScene/GameAnim.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Common/Res.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/sys/Random.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/Text.h"

// Weak, so that this static does not keep the layer of a finished level alive.
std::weak_ptr<engine::Node> GameAnim::scene_;

namespace {

using engine::Vec2;

int flightZ() { return Config.integer("UI_ZORDER"); }

engine::FiniteActionPtr easedMove(float seconds, Vec2 to) {
    return engine::EaseIn::create(engine::MoveTo::create(seconds, to), 1.02f);
}

// Runs the flight on the node, then the arrival, then takes the node away.
void fly(const std::shared_ptr<engine::Node>& node, std::vector<engine::FiniteActionPtr> steps,
         std::function<void()> arrive) {
    // The arrival must come before RemoveSelf, which takes the node away and ends its actions with
    // it.
    steps.push_back(engine::CallFunc::create(std::move(arrive)));
    steps.push_back(engine::RemoveSelf::create());
    node->runAction(engine::Sequence::create(std::move(steps)));
}

// The plus-two and minus-two pictures: they change no pending delivery,
// since the rules counted their bubbles when the bubble was taken.
void showTwoBubbles(const std::string& frame, Vec2 from, Vec2 to) {
    auto s = GameAnim::scene();
    if (!s) return;
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(from);
    sprite->setScale(1.2f);
    s->addChild(sprite, flightZ());
    fly(sprite,
        {engine::DelayTime::create(0.4f), easedMove(0.92f, to), engine::ScaleTo::create(0.36f, 1.5f),
         engine::ScaleTo::create(0.68f, 0)},
        [] {
            // ballNum already includes the change, so it is only shown here; adding again would
            // count it twice. The steps run one after another: the picture reaches the counter
            // after 1.32 s, and this runs after both scalings, at 2.36 s.
            GameLogic.view().setShootBubbleNum(GameLogic.ballNum);
        });
}

// A start booster's picture from the middle of the screen to its target.
void deliver(const std::shared_ptr<engine::Node>& picture, Vec2 to, std::function<void()> arrive) {
    auto s = GameAnim::scene();
    if (!s) return;
    picture->setPosition(360, 480);
    s->addChild(picture, flightZ());
    fly(picture, {engine::DelayTime::create(0.4f), easedMove(0.4f, to), engine::FadeOut::create(0.36f)},
        [arrive = std::move(arrive)] {
            // The reward goes first, so that processStartBoosterGiven runs with it already
            // applied. Both come 1.16 s after the start, when the picture has faded out.
            arrive();
            GameLogic.processStartBoosterGiven();
        });
}

std::shared_ptr<engine::Node> addBallPicture(int n) {
    auto layout = engine::ui::loadLayout("GameScene/AddBall.csb");
    layout->setScale(0.7f);
    SafeSetString(UILoader::seekNodeByName(layout, "BubbleNum"), "+" + std::to_string(n));
    return layout;
}

void addBubbles(int n) {
    // Unlike the two-bubble pictures, these bubbles are not in ballNum until now.
    GameLogic.ballNum += n;
    GameLogic.view().setShootBubbleNum(GameLogic.ballNum);
}

}  // namespace

void GameAnim::Create(const std::shared_ptr<engine::Node>& scene) { scene_ = scene; }

// Converts the counter's place into the layer's space, and falls back to a fixed point when the
// view has no counter or the layer is gone.
Vec2 GameAnim::shotsCounterPos() {
    auto s = scene();
    if (auto counter = GameLogic.view().shotsCounterPlace(); counter && s) return s->convertToNodeSpace(*counter);
    return {462, 262};
}

void GameAnim::ShowAddBallEffect(float fromX, float fromY, float toX, float toY) {
    showTwoBubbles("+2qiu.png", {fromX, fromY}, {toX, toY});
}

void GameAnim::ShowDecBallEffect(float fromX, float fromY, float toX, float toY) {
    showTwoBubbles("-2qiu.png", {fromX, fromY}, {toX, toY});
}

void GameAnim::ShowAddBallEffect(float fromX, float fromY) {
    Vec2 to = shotsCounterPos();
    ShowAddBallEffect(fromX, fromY, to.x, to.y);
}

void GameAnim::ShowDecBallEffect(float fromX, float fromY) {
    Vec2 to = shotsCounterPos();
    ShowDecBallEffect(fromX, fromY, to.x, to.y);
}

void GameAnim::ShowAdd5BallEffect(float toX, float toY) {
    deliver(addBallPicture(5), {toX, toY}, [] { addBubbles(5); });
}

// n is captured by value because the callback runs long after this call has returned.
void GameAnim::ShowAddStreakBallEffect(float toX, float toY, int n) {
    deliver(addBallPicture(n), {toX, toY}, [n] { addBubbles(n); });
}

void GameAnim::ShowRandomFillSkillEffect(float toX, float toY, const std::string& kind) {
    deliver(engine::Sprite::createWithSpriteFrameName("sjjnp_1.png"), {toX, toY},
            [kind] { GameLogic.FillRandomSkill(kind); });
}

void GameAnim::ShowSetColorBallEffect(float toX, float toY) {
    deliver(engine::Sprite::createWithSpriteFrameName("caisezhadan60.png"), {toX, toY},
            [] { GameLogic.setColorBubble(); });
}

// --- goal objects ----------------------------------------------------------------------

void GameAnim::collectAnimal(float x, float y) {
    auto holder = GameLogic.animNode ? GameLogic.animNode : scene();
    if (!holder) return;
    // Raised only once a holder is found: the early return above starts no walk whose end could
    // report to the goal.
    ++GameLogic.collectingCount;
    // Scatters the kittens over x 480 to 680 and y 160 to 320 so that they seldom stand on one
    // spot.
    Vec2 target{580 + static_cast<float>(engine::Random::range(-100, 100)),
                240 + static_cast<float>(engine::Random::range(-80, 80))};
    auto cat = engine::SkeletonAnimation::create("Anim/Cat/skeleton.json", "Anim/Cat/skeleton.atlas", 1);
    cat->setPosition(x, y);
    // Kittens lower on the screen are drawn in front: a target y of 160 gives order 840, one of
    // 320 gives 680.
    holder->addChild(cat, static_cast<int>(1000 - target.y));
    cat->setMix("jiangluo", "stand", 0.2f);
    cat->setAnimation(0, "jiangluo", false);
    const float seconds = std::hypot(target.x - x, target.y - y) / 480;
    // The cat owns the action and the action owns the callback, so a strong pointer here would
    // form a cycle.
    std::weak_ptr<engine::SkeletonAnimation> weak = cat;
    cat->runAction(engine::Sequence::create({engine::MoveTo::create(seconds, target), engine::CallFunc::create([weak] {
                                                 if (auto c = weak.lock()) {
                                                     std::weak_ptr<engine::SkeletonAnimation> inner = c;
                                                     // The listener is set only after the walk, so the
                                                     // end of the first animation cannot trigger it.
                                                     // "stand" plays once, and its end starts the looping
                                                     // one.
                                                     c->setCompleteListener([inner](int, const std::string&) {
                                                         if (auto k = inner.lock()) k->setAnimation(0, "stand", true);
                                                     });
                                                     c->setAnimation(0, "stand", false);
                                                 }
                                                 collectGoalObjectCallback();
                                             })}));
}

// From (360, 280) the flight takes 1.4 s. From (360, 3920) the formula gives 0.1 s, which is
// raised to 0.3.
float GameAnim::starFlightSeconds(float x, float y) {
    // A star that starts high on a tall board would get no time at all.
    return std::max(0.3f, 1.5f + std::abs(x - 360) / 2000 - y / 2800);
}

void GameAnim::collectStar(float x, float y) {
    auto s = scene();
    if (!s) return;
    auto starSprite = engine::Sprite::createWithSpriteFrameName("mubiao_xingxing.png");
    starSprite->setPosition(x, y);
    s->addChild(starSprite, flightZ());
    ++GameLogic.collectingCount;
    // The layer's origin serves as the target when the view has no goal place.
    Vec2 target{0, 0};
    if (auto goal = GameLogic.view().goalPlace()) target = s->convertToNodeSpace(*goal);
    // BezierBy takes offsets from the start, hence target minus start: from (200, 700) to (600,
    // 1000) the end is (400, 300). The first control point pulls the star down and to the left
    // before it heads for the goal.
    engine::BezierConfig curve{{-160, -260}, {0, 0}, target - Vec2{x, y}};
    std::weak_ptr<engine::Node> weak = starSprite;
    starSprite->runAction(engine::Sequence::create(
        {engine::BezierBy::create(starFlightSeconds(x, y), curve), engine::CallFunc::create([weak] {
             collectGoalObjectCallback();
             removeObjectFromScene(weak.lock());
         })}));
}

void GameAnim::collectGoalObjectCallback() { GameLogic.setGoalNum(); }

// Accepts null because collectStar passes a locked weak pointer, which is empty if the star has
// already gone.
void GameAnim::removeObjectFromScene(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    node->stopAllActions();
    node->removeFromParent();
}
