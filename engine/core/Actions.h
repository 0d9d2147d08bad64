/*
 * Describes changes to a node as objects built on one pattern: the constructor keeps the wanted
 * result and a duration, startWithTarget() begins a run on a node, and update() receives progress
 * from 0 to 1. Containers and easings hold other actions by shared pointer and override start,
 * update and stop to drive them. RepeatForever, Speed and Follow have no fixed duration, so they
 * derive from Action directly and override step() with the frame time instead. The state of a run
 * lives in the action object itself, so two nodes moving at once need two objects.
 */
#pragma once
// The concrete actions. Each is made with its create() and run on a node:
//   node->runAction(Sequence::create({DelayTime::create(0.5f),
//                                     CallFunc::create([] { ... })}));

#include <initializer_list>
#include <string>

#include "engine/core/Action.h"

namespace engine {

// --- instant actions -------------------------------------------------------

class CallFunc : public FiniteTimeAction {
public:
    // The constructors in this header are private or protected, so create() is the way in and an
    // action is owned by a shared pointer from the start.
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    void startWithTarget(Node* target) override;

private:
    // Duration 0 makes the action instant: in a Sequence it takes no time of its own.
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    // Running a callback twice would show, so a run needs this memory; Show, Hide and Place carry
    // no such flag, since setting the same state again changes nothing.
    bool called_ = false;
};

class Show : public FiniteTimeAction {
public:
    static std::shared_ptr<Show> create();
    void update(float t) override;
private:
    Show() : FiniteTimeAction(0) {}
};

class Hide : public FiniteTimeAction {
public:
    static std::shared_ptr<Hide> create();
    void update(float t) override;
private:
    Hide() : FiniteTimeAction(0) {}
};

// Removes the node from its parent (with cleanup) when reached.
class RemoveSelf : public FiniteTimeAction {
public:
    static std::shared_ptr<RemoveSelf> create();
    void update(float t) override;
    void startWithTarget(Node* target) override;
private:
    RemoveSelf() : FiniteTimeAction(0) {}
    // Belongs to one run, like called_ in CallFunc; both classes override startWithTarget(), the
    // point at which a new run begins.
    bool removed_ = false;
};

class Place : public FiniteTimeAction {
public:
    static std::shared_ptr<Place> create(Vec2 p);
    void update(float t) override;
private:
    explicit Place(Vec2 p) : FiniteTimeAction(0), pos_(p) {}
    Vec2 pos_;
};

// --- interval actions ------------------------------------------------------

class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(float d);
    // Empty on purpose: the duration given to the base is the whole effect, and it pushes back
    // whatever follows in a Sequence.
    void update(float) override {}
private:
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
};

class MoveBy : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    // Protected rather than private because MoveTo builds on it.
    MoveBy(float d, Vec2 delta) : FiniteTimeAction(d), delta_(delta) {}
    // delta_ is the request, while start_ and previous_ are positions belonging to the current
    // run, so they mean nothing until startWithTarget() has been called.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float d, Vec2 to);
    void startWithTarget(Node* target) override;
private:
    // The offset depends on where the node stands when the action starts, so the base gets a zero
    // delta here. For a node at (10, 0) and a target of (30, 0), the offset to travel is (20, 0).
    // MoveTo has no update() of its own and moves through MoveBy's.
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    // Kept apart from delta_ so the absolute target is still known when the action is started
    // again from another position.
    Vec2 to_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleTo> create(float d, float s);
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), endX_(sx), endY_(sy) {}
    // The end values are absolute scales, not factors; ScaleBy relies on this when it inherits
    // update().
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float d, float s);
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
private:
    // The factors go to the base as provisional end values and are also kept in byX_ and byY_, so
    // they survive when endX_ and endY_ are replaced. A node at scale 2 with a factor of 1.5 has
    // to end at 3, which is known only at the start.
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

class RotateTo : public FiniteTimeAction {
public:
    // Turns the shorter way to the given angle, as a dial would.
    static std::shared_ptr<RotateTo> create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    RotateTo(float d, float deg) : FiniteTimeAction(d), end_(deg) {}
    // diff_ is the signed turn from start_. Going from 350 to 10 degrees the shorter way is +20,
    // not -340.
    float end_, start_ = 0, diff_ = 0;
};

class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    RotateBy(float d, float deg) : FiniteTimeAction(d), delta_(deg) {}
    // Unlike RotateTo, the turn is taken as given: 720 means two full turns, so no shorter way is
    // looked for.
    float delta_, start_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float d, uint8_t o) : FiniteTimeAction(d), to_(o) {}
    // Opacity is a byte from 0 (invisible) to 255 (opaque), so a difference between two values
    // needs a signed or wider type: 0 minus 255 does not fit in uint8_t.
    uint8_t to_, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float d);
private:
    // Only the target is fixed here. Start and update are FadeTo's, so FadeIn has no step of its
    // own that first makes the node invisible.
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float d);
private:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public FiniteTimeAction {
public:
    static std::shared_ptr<TintTo> create(float d, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    TintTo(float d, Color3B c) : FiniteTimeAction(d), to_(c) {}
    Color3B to_, from_;
};

// Cubic Bezier from the current position, control points and end relative
// to the start (BezierBy) or absolute (BezierTo).
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public FiniteTimeAction {
public:
    static std::shared_ptr<BezierBy> create(float d, const BezierConfig& c);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    BezierBy(float d, const BezierConfig& c) : FiniteTimeAction(d), config_(c) {}
    // BezierBy reads these points as offsets from the start position, so (0, 0) is the place where
    // the node stood.
    BezierConfig config_;
    Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(float d, const BezierConfig& c);
    void startWithTarget(Node* target) override;
private:
    BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
    // The points as the caller gave them. config_ in the base must hold offsets, which depend on
    // the start position, so the absolute ones are kept here for each new start.
    BezierConfig absolute_;
};

// --- containers ------------------------------------------------------------

class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
    // Lets a braced list be passed directly. The list's elements are const, so the pointers are
    // copied into a vector; passing that vector selects the other overload, so this does not call
    // itself.
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    explicit Sequence(std::vector<FiniteActionPtr> a);
    std::vector<FiniteActionPtr> actions_;
    // Runs parallel to actions_, one entry per child, and never decreases. Children lasting 0.5, 0
    // and 1 seconds end at 0.5, 0.5 and 1.5, so an instant child shares its end with the one
    // before it.
    std::vector<float> ends_;  // end time of each child
    size_t next_ = 0;          // first child not yet finished
    // Refers to the child at next_, so the two must change together: moving on to another child
    // means that one has not been started yet.
    bool currentStarted_ = false;
};

// Runs its children together; it lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    explicit Spawn(std::vector<FiniteActionPtr> a);
    std::vector<FiniteActionPtr> actions_;
    // One flag per child, in the order of actions_. Children may be shorter than the whole, so
    // each one's end has to be remembered separately.
    std::vector<bool> finished_;
};

class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(FiniteActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    Repeat(FiniteActionPtr inner, unsigned times);
    FiniteActionPtr inner_;
    // completed_ counts finished rounds of the current run, while times_ stays as given.
    unsigned times_, completed_ = 0;
};

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteActionPtr inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Director::runActions() stops an action once it is done, so this one goes on until something
    // stops it from outside.
    bool isDone() const override { return false; }
    void stop() override;
private:
    explicit RepeatForever(FiniteActionPtr inner) : inner_(std::move(inner)) {}
    FiniteActionPtr inner_;
    // A double, because small frame times are added without end and a float would lose precision
    // as the sum grows.
    double elapsed_ = 0;
};

// Runs another action at a changed rate (2 = twice as fast).
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(ActionPtr inner, float speed);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    // Stores the factor without touching the inner action, so the rate can be changed in the
    // middle of a run.
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
private:
    Speed(ActionPtr inner, float s) : inner_(std::move(inner)), speed_(s) {}
    // Any Action is accepted, not just a finite one, so a RepeatForever can be wrapped and slowed
    // down or sped up.
    ActionPtr inner_;
    float speed_;
};

// Moves its node (usually a layer) so the followed node stays centred in
// the view, clamped so the layer's rectangle `boundary` never leaves it.
// An empty boundary means no clamping. Ends when the followed node is gone.
class Follow : public Action {
public:
    static std::shared_ptr<Follow> create(const std::shared_ptr<Node>& followed, Rect boundary = {});
    void step(float dt) override;
    bool isDone() const override;
private:
    Follow(const std::shared_ptr<Node>& f, Rect b) : followed_(f), boundary_(b) {}
    // Weak, so following does not keep the node alive; an owning pointer would prevent the action
    // from ever seeing it gone.
    std::weak_ptr<Node> followed_;
    Rect boundary_;
};

// --- easing ----------------------------------------------------------------

// Drives its inner action along a curve of its progress; the curve's end is
// pinned to exactly 1 so that an eased action ends on its target.
class EaseAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Final, so the pinned end holds for every easing: a subclass supplies curve() and cannot
    // bypass it.
    void update(float t) final;
    void stop() override;
protected:
    // The inner action must not be null, as its duration is read here. The base is initialised
    // before inner_, so the pointer is read before it is moved from.
    explicit EaseAction(FiniteActionPtr inner)
        : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner)) {}
    // Progress 0..1 in, eased progress out.
    virtual float curve(float t) const = 0;
    FiniteActionPtr inner_;
};

class EaseIn : public EaseAction {
public:
    static std::shared_ptr<EaseIn> create(FiniteActionPtr inner, float rate);
private:
    // Private in the subclasses, yet EaseAction::update() can still call it, since access is
    // checked against the base declaration.
    float curve(float t) const override;
    EaseIn(FiniteActionPtr a, float r) : EaseAction(std::move(a)), rate_(r) {}
    float rate_;
};

class EaseOut : public EaseAction {
public:
    static std::shared_ptr<EaseOut> create(FiniteActionPtr inner, float rate);
private:
    float curve(float t) const override;
    EaseOut(FiniteActionPtr a, float r) : EaseAction(std::move(a)), rate_(r) {}
    float rate_;
};

class EaseInOut : public EaseAction {
public:
    static std::shared_ptr<EaseInOut> create(FiniteActionPtr inner, float rate);
private:
    float curve(float t) const override;
    EaseInOut(FiniteActionPtr a, float r) : EaseAction(std::move(a)), rate_(r) {}
    float rate_;
};

class EaseExponentialOut : public EaseAction {
public:
    static std::shared_ptr<EaseExponentialOut> create(FiniteActionPtr inner);
private:
    float curve(float t) const override;
    explicit EaseExponentialOut(FiniteActionPtr a) : EaseAction(std::move(a)) {}
};

class EaseExponentialIn : public EaseAction {
public:
    static std::shared_ptr<EaseExponentialIn> create(FiniteActionPtr inner);
private:
    float curve(float t) const override;
    explicit EaseExponentialIn(FiniteActionPtr a) : EaseAction(std::move(a)) {}
};

class EaseBackOut : public EaseAction {
public:
    static std::shared_ptr<EaseBackOut> create(FiniteActionPtr inner);
private:
    float curve(float t) const override;
    explicit EaseBackOut(FiniteActionPtr a) : EaseAction(std::move(a)) {}
};

class EaseSineInOut : public EaseAction {
public:
    static std::shared_ptr<EaseSineInOut> create(FiniteActionPtr inner);
private:
    float curve(float t) const override;
    explicit EaseSineInOut(FiniteActionPtr a) : EaseAction(std::move(a)) {}
};

}  // namespace engine
