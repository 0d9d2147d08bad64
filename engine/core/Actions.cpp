/*
 * Changes a node over time by turning elapsed seconds into a progress from 0 to 1 and applying
 * that progress to its position, scale, rotation, opacity or colour. startWithTarget must come
 * first, since it reads the node's present state as the starting point; step then adds up time and
 * calls update with the progress. Containers and eases skip their children's step and call update
 * on them directly, so a child's own elapsed time plays no part there. A callback may stop an
 * action in the middle of an update, which is why the loops look at stopped_ again after each
 * child.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Easing.h"
#include "engine/core/Node.h"
#include "engine/sys/Check.h"

namespace engine {

// --- FiniteTimeAction ------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_ || stopped_) return;
    elapsed_ += dt;
    float t = 1;
    // The tolerance lets sixty steps of 1/60 s finish a 1 s action although their sum may fall
    // just short of 1. A duration of zero skips the division and finishes in the first step with t
    // at 1.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) t = static_cast<float>(elapsed_ / duration_);
    update(t);
    if (t >= 1) done_ = true;
}

// --- instant ---------------------------------------------------------------

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}
void CallFunc::update(float) {
    if (called_ || stopped_) return;
    // Set before the call, so that an update arriving from inside fn_ does not call it again.
    // startWithTarget clears it, which lets a Repeat run the function once per round.
    called_ = true;
    if (fn_) fn_();
}

std::shared_ptr<Show> Show::create() { return std::shared_ptr<Show>(new Show()); }
void Show::update(float) { if (target_ && !stopped_) target_->setVisible(true); }

std::shared_ptr<Hide> Hide::create() { return std::shared_ptr<Hide>(new Hide()); }
void Hide::update(float) { if (target_ && !stopped_) target_->setVisible(false); }

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::shared_ptr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    removed_ = false;
}
void RemoveSelf::update(float) {
    if (removed_ || stopped_ || !target_) return;
    // Marked first, because the removal may lead back into this action; after the call target_ is
    // not used again.
    removed_ = true;
    target_->removeFromParent(true);
}

std::shared_ptr<Place> Place::create(Vec2 p) { return std::shared_ptr<Place>(new Place(p)); }
void Place::update(float) { if (target_ && !stopped_) target_->setPosition(pos_); }

// --- interval --------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(float d) { return std::shared_ptr<DelayTime>(new DelayTime(d)); }

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::shared_ptr<MoveBy>(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_ || stopped_) return;
    // Moves made by others meanwhile are kept, so two moves can run together.
    Vec2 current = target_->getPosition();
    // Whatever moved the node since the last update is added to the start. With delta (10, 0) from
    // (0, 0), t = 0.5 puts the node at (5, 0); if something else lifts it to (5, 3), the start
    // becomes (0, 3) and t = 0.6 gives (6, 3).
    start_ += current - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return std::shared_ptr<MoveTo>(new MoveTo(d, to)); }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is worked out anew at each start, from wherever the node is then. As the moving
    // is done by MoveBy, a push from elsewhere during the action also shifts the place where it
    // ends.
    delta_ = to_ - target->getPosition();
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::shared_ptr<ScaleTo>(new ScaleTo(d, s, s)); }
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(d, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_ || stopped_) return;
    // Written from the stored start values, so scale changes made by others during the action are
    // overwritten.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float s) { return std::shared_ptr<ScaleBy>(new ScaleBy(d, s, s)); }
std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::shared_ptr<ScaleBy>(new ScaleBy(d, sx, sy));
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale found at the start, so repeating the action compounds: by 2,
    // a scale of 1 becomes 2 and then 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float d, float deg) { return std::shared_ptr<RotateTo>(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.f);
    diff_ = end_ - start_;
    // A difference of more than half a turn is shortened by one full turn. From 350 to 10 the
    // difference is -340, which becomes 20, so the node turns forward and ends at 370, the same
    // direction as 10. The final angle can therefore differ from end_ by a whole turn.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_ && !stopped_) target_->setRotation(start_ + diff_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::shared_ptr<RotateBy>(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Kept unreduced, unlike in RotateTo, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_ && !stopped_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::shared_ptr<FadeTo>(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_ || stopped_) return;
    float o = from_ + (static_cast<float>(to_) - from_) * t;
    // An ease may pass a t above 1, and the clamp keeps the narrow type from wrapping: from 0 to
    // 255 at t = 1.1 rounds to 281, which would be stored as 25 without it.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(o), 0L, 255L)));
}
std::shared_ptr<FadeIn> FadeIn::create(float d) { return std::shared_ptr<FadeIn>(new FadeIn(d)); }
std::shared_ptr<FadeOut> FadeOut::create(float d) { return std::shared_ptr<FadeOut>(new FadeOut(d)); }

std::shared_ptr<TintTo> TintTo::create(float d, Color3B c) { return std::shared_ptr<TintTo>(new TintTo(d, c)); }
void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_ || stopped_) return;
    // b - a is an int, so a falling channel gives a negative difference instead of wrapping: 200
    // to 100 at t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

static Vec2 cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // The four weights add up to 1, being 1/8, 3/8, 3/8 and 1/8 at t = 0.5. The curve begins at p0
    // and ends at p3; p1 and p2 only pull it.
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::shared_ptr<BezierBy> BezierBy::create(float d, const BezierConfig& c) {
    return std::shared_ptr<BezierBy>(new BezierBy(d, c));
}
void BezierBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void BezierBy::update(float t) {
    if (!target_ || stopped_) return;
    Vec2 current = target_->getPosition();
    // As in MoveBy, moves made by others carry the whole curve along with them.
    start_ += current - previous_;
    Vec2 p = start_ + cubicBezier({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<BezierTo> BezierTo::create(float d, const BezierConfig& c) {
    return std::shared_ptr<BezierTo>(new BezierTo(d, c));
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // The curve in BezierBy works with offsets from the start, so the absolute points are
    // converted here. absolute_ itself stays unchanged, which lets each new start convert again
    // from the node's new place.
    config_ = {absolute_.controlPoint1 - s, absolute_.controlPoint2 - s, absolute_.endPosition - s};
}

// --- containers ------------------------------------------------------------

static float totalDuration(const std::vector<FiniteActionPtr>& a) {
    float d = 0;
    // Nulls are skipped here as well, because this runs on the list before withoutNulls has
    // filtered it.
    for (auto& x : a)
        if (x) d += x->getDuration();
    return d;
}

// A null step is misuse; without checks it is left out.
static std::vector<FiniteActionPtr> withoutNulls(std::vector<FiniteActionPtr> a, const char* what) {
    // Stops at the first null, so one list fails the check at most once; the erase below then
    // takes out all of them.
    for (auto& x : a)
        if (!ENGINE_CHECK(x, what)) break;
    std::erase(a, nullptr);
    return a;
}

// The base class is initialised first, so totalDuration reads the list before it is moved from.
// ends_ holds the time at which each step ends: durations 1, 0.5 and 2 give 1, 1.5 and 3.5.
Sequence::Sequence(std::vector<FiniteActionPtr> a)
    : FiniteTimeAction(totalDuration(a)), actions_(withoutNulls(std::move(a), "Sequence: every step must be an action")) {
    float end = 0;
    for (auto& x : actions_) {
        end += x->getDuration();
        ends_.push_back(end);
    }
}
std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
    return std::shared_ptr<Sequence>(new Sequence(std::move(actions)));
}
// No child is started here. Each one starts when its turn comes in update, so that it reads the
// node as the step before left it.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    next_ = 0;
    currentStarted_ = false;
}
void Sequence::update(float t) {
    double now = t >= 1 ? duration_ : static_cast<double>(t) * duration_;
    // One update can finish several steps. With durations 1 and 0.5, a jump to now = 1.2 completes
    // the first step, starts the second and sets it to (1.2 - 1) / 0.5 = 0.4.
    while (next_ < actions_.size() && !stopped_) {
        auto a = actions_[next_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = next_ == 0 ? 0.0 : ends_[next_ - 1];
        double end = ends_[next_];
        // Full progress completes every remaining step whatever the rounding of the sums. A step
        // of no length completes as soon as it is reached.
        if (t >= 1 || now + kTimeEpsilon >= end) {
            // next_ moves on only after this call, so a stop() coming from the child's callback
            // still finds that child as the current one.
            a->update(1);
            ++next_;
            currentStarted_ = false;
            continue;
        }
        double d = end - start;
        // Finished steps are not undone when an ease lets progress fall back; the current child is
        // then held at 0 instead of getting a negative value.
        a->update(d > 0 ? static_cast<float>(std::max(0.0, now - start) / d) : 1.f);
        break;
    }
}
void Sequence::stop() {
    // Only the running child needs stopping: later ones have not been started in this run, and
    // earlier ones are finished.
    if (next_ < actions_.size() && currentStarted_) actions_[next_]->stop();
    FiniteTimeAction::stop();
}

static float maxDuration(const std::vector<FiniteActionPtr>& a) {
    float d = 0;
    for (auto& x : a)
        if (x) d = std::max(d, x->getDuration());
    return d;
}

Spawn::Spawn(std::vector<FiniteActionPtr> a)
    : FiniteTimeAction(maxDuration(a)), actions_(withoutNulls(std::move(a), "Spawn: every part must be an action")) {}
std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
    return std::shared_ptr<Spawn>(new Spawn(std::move(actions)));
}
void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start together and so read the same state of the node, unlike in a Sequence.
    for (auto& a : actions_) a->startWithTarget(target);
}
void Spawn::update(float t) {
    double now = t >= 1 ? duration_ : static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && !stopped_; ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= d) {
            // Gives each child its final update just once, though shorter ones finish early. With
            // durations 1 and 2, at now = 1.5 the first is complete and the second stands at 0.75.
            finished_[i] = true;
            actions_[i]->update(1);
        } else {
            // For t from 0 to 1, d is above zero here, since a child of no length takes the branch
            // above.
            actions_[i]->update(static_cast<float>(now / d));
        }
    }
}
void Spawn::stop() {
    for (auto& a : actions_) a->stop();
    FiniteTimeAction::stop();
}

// inner must not be null, as its duration is read at once. That happens in the base initialiser,
// before inner is moved into the member.
Repeat::Repeat(FiniteActionPtr inner, unsigned times)
    : FiniteTimeAction(inner->getDuration() * times), inner_(std::move(inner)), times_(times) {}
std::shared_ptr<Repeat> Repeat::create(FiniteActionPtr inner, unsigned times) {
    return std::shared_ptr<Repeat>(new Repeat(std::move(inner), times));
}
void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}
void Repeat::update(float t) {
    double d = inner_->getDuration();
    double now = t >= 1 ? duration_ : static_cast<double>(t) * duration_;
    // Catches up on whole rounds first. With d = 0.5 and three rounds, now = 1.2 completes two,
    // and the update after the loop sets the third to (1.2 - 1.0) / 0.5 = 0.4.
    while (completed_ < times_ && !stopped_ && (t >= 1 || d <= 0 || now + kTimeEpsilon >= (completed_ + 1) * d)) {
        inner_->update(1);
        ++completed_;
        // Restarting makes the child read the node afresh, so relative moves add up from round to
        // round. After the last round it is left in its finished state.
        if (completed_ < times_ && !stopped_) inner_->startWithTarget(target_);
        // Below full progress an instant body runs one round per update; at t = 1 the loop runs
        // all the rounds that are left.
        if (d <= 0 && t < 1) break;
    }
    if (completed_ < times_ && !stopped_ && d > 0)
        inner_->update(static_cast<float>(std::max(0.0, now - completed_ * d) / d));
}
void Repeat::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteActionPtr inner) {
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(inner)));
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}
void RepeatForever::step(float dt) {
    if (stopped_) return;
    double d = inner_->getDuration();
    if (d <= 0) {
        // An instant body runs once per frame, never in a tight loop.
        inner_->update(1);
        if (!stopped_) inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // A long frame may finish several rounds: d = 0.5 and dt = 1.2 complete two and leave 0.2, so
    // the new round is set to 0.4 below.
    while (elapsed_ + kTimeEpsilon >= d && !stopped_) {
        inner_->update(1);
        // The tolerance can end a round slightly early, which would leave a small negative
        // remainder; it is cut to zero.
        elapsed_ = std::max(0.0, elapsed_ - d);
        if (!stopped_) inner_->startWithTarget(target_);
    }
    if (!stopped_) inner_->update(static_cast<float>(elapsed_ / d));
}
void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

std::shared_ptr<Speed> Speed::create(ActionPtr inner, float speed) {
    return std::shared_ptr<Speed>(new Speed(std::move(inner), speed));
}
void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}
void Speed::step(float dt) {
    // The child keeps its own time, so at speed 2 a 1 s action ends after 0.5 s, and at speed 0 it
    // stands still.
    if (!stopped_) inner_->step(dt * speed_);
}
bool Speed::isDone() const { return inner_->isDone(); }
void Speed::stop() {
    inner_->stop();
    Action::stop();
}

std::shared_ptr<Follow> Follow::create(const std::shared_ptr<Node>& followed, Rect boundary) {
    return std::shared_ptr<Follow>(new Follow(followed, boundary));
}
void Follow::step(float) {
    // Only a weak reference is held, so following does not keep the node alive; once it is gone,
    // isDone answers true.
    auto followed = followed_.lock();
    if (!followed || !target_ || stopped_) return;
    Size win = Director::instance().getWinSize();
    Vec2 half{win.width / 2, win.height / 2};
    // Moves the target the opposite way to bring the followed node to the middle: in an 800 x 600
    // window, a node at (500, 300) gives (-100, 0).
    Vec2 p = half - followed->getPosition();
    if (boundary_.size.width > 0 || boundary_.size.height > 0) {
        // The limits keep the window inside the boundary. For x from 0 to 2000 and a window 800
        // wide, the target's x stays between -1200 and 0.
        float left = -(boundary_.maxX() - win.width), right = -boundary_.minX();
        float bottom = -(boundary_.maxY() - win.height), top = -boundary_.minY();
        // A boundary smaller than the window turns the limits around, which std::clamp does not
        // allow. Both become their middle, which centres the boundary: a width of 600 in a window
        // of 800 gives 200 and 0, so 100.
        if (right < left) left = right = (left + right) / 2;
        if (top < bottom) top = bottom = (top + bottom) / 2;
        p.x = std::clamp(p.x, left, right);
        p.y = std::clamp(p.y, bottom, top);
    }
    target_->setPosition(p);
}
bool Follow::isDone() const { return followed_.expired(); }

// --- easing ----------------------------------------------------------------

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}
// The end is passed as exactly 1 without asking the curve, so the child finishes even if the
// curve's last value falls short of it.
void EaseAction::update(float t) { inner_->update(t >= 1 ? 1.f : curve(t)); }
void EaseAction::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

std::shared_ptr<EaseIn> EaseIn::create(FiniteActionPtr inner, float rate) {
    return std::shared_ptr<EaseIn>(new EaseIn(std::move(inner), rate));
}
// Called from EaseAction::update for progress below 1 only; the subclasses differ in nothing but
// this mapping.
float EaseIn::curve(float t) const { return easing::in(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(FiniteActionPtr inner, float rate) {
    return std::shared_ptr<EaseOut>(new EaseOut(std::move(inner), rate));
}
float EaseOut::curve(float t) const { return easing::out(t, rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(FiniteActionPtr inner, float rate) {
    return std::shared_ptr<EaseInOut>(new EaseInOut(std::move(inner), rate));
}
float EaseInOut::curve(float t) const { return easing::inOut(t, rate_); }

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(FiniteActionPtr inner) {
    return std::shared_ptr<EaseExponentialOut>(new EaseExponentialOut(std::move(inner)));
}
float EaseExponentialOut::curve(float t) const { return easing::exponentialOut(t); }

std::shared_ptr<EaseExponentialIn> EaseExponentialIn::create(FiniteActionPtr inner) {
    return std::shared_ptr<EaseExponentialIn>(new EaseExponentialIn(std::move(inner)));
}
float EaseExponentialIn::curve(float t) const { return easing::exponentialIn(t); }

std::shared_ptr<EaseBackOut> EaseBackOut::create(FiniteActionPtr inner) {
    return std::shared_ptr<EaseBackOut>(new EaseBackOut(std::move(inner)));
}
// Should a curve reach 1 before the end, a Sequence, Spawn or Repeat inside completes at that
// moment and does not go back, while a move or scale passes its end value and returns.
float EaseBackOut::curve(float t) const { return easing::backOut(t); }

std::shared_ptr<EaseSineInOut> EaseSineInOut::create(FiniteActionPtr inner) {
    return std::shared_ptr<EaseSineInOut>(new EaseSineInOut(std::move(inner)));
}
float EaseSineInOut::curve(float t) const { return easing::sineInOut(t); }

}  // namespace engine
