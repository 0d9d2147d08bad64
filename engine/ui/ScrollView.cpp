/*
 * Slides an inner container under a clipping view and reports the movement as events. Touches come
 * in through the view's own handlers or, when they begin on a control inside, through
 * interceptTouchEvent; both routes feed beginDrag, dragTo and endDrag, which share touchId_ and
 * recent_. Once per frame update plays a timed scroll if one is running, otherwise waits while a
 * finger holds the content, then runs the fling and last the spring back to the edge. These moves
 * end in moveInner, which locks the forbidden axis and emits the events; only a resize places the
 * container directly, with no event.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Share of the speed a fling keeps after one second.
constexpr float kInertiaKeptPerSecond = 0.05f;
// Flings slower than this (units per second) stop.
constexpr float kInertiaStop = 10;
// How fast a view pulled past an edge springs back (share per second).
constexpr float kBounceRate = 12;
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

ScrollView::ScrollView() : inner_(Layout::create()) {
    setTouchEnabled(true);
    setClippingEnabled(true);
    // Qualified, because this class's own addChild would put the container inside itself.
    Node::addChild(inner_);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

// Passing the container's present size back in makes it grow to a larger view and clamps its
// position again.
void ScrollView::onSizeChanged() { setInnerContainerSize(inner_->getContentSize()); }

void ScrollView::setInnerContainerSize(Size s) {
    Size view = getContentSize();
    s = {std::max(s.width, view.width), std::max(s.height, view.height)};
    Vec2 p = inner_->getPosition();
    // The top edge is held, not the position: with a 100 high view, a 300 high container at y -200
    // has its top at 100; grown to 400 it moves to y -300 and the top is still 100.
    float top = p.y + inner_->getContentSize().height;
    // An empty container has no edge to keep, so its content starts at the top of the view.
    if (inner_->getContentSize().height <= 0) top = view.height;
    inner_->setContentSize(s);
    inner_->setPosition(clampToBounds({p.x, top - s.height}));
}

// Stops a running scroll or fling, which would otherwise move the container again on the next
// frame. The position is not clamped here; update draws one out of range back to the edge.
void ScrollView::setInnerContainerPosition(Vec2 p) {
    autoScrolling_ = false;
    inertiaVelocity_ = {};
    moveInner(p);
}

Vec2 ScrollView::minPosition() const {
    Size view = getContentSize(), in = inner_->getContentSize();
    // Capping at 0 keeps the lower bound from passing the upper one, which std::clamp requires. A
    // 100 high view on a 300 high container gives -200.
    return {std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 p) const {
    Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

void ScrollView::emit(Event e) {
    if (!onEvent_) return;
    // The copy keeps the running function alive if the listener sets another one.
    auto cb = onEvent_;
    cb(this, e);
}

void ScrollView::moveInner(Vec2 p) {
    if (!allowsX()) p.x = inner_->getPositionX();
    if (!allowsY()) p.y = inner_->getPositionY();
    // No change means no event, so a drag held against an edge without bounce stays silent.
    if (p == inner_->getPosition()) return;
    inner_->setPosition(p);
    emit(Event::Scrolling);
    Vec2 lo = minPosition();
    // Reports an edge once on arrival; the container must leave it before it is reported again.
    auto edge = [&](bool now, bool& was, Event e) {
        if (now && !was) emit(e);
        was = now;
    };
    // Content that fits the view has no edges to reach, so it reports none.
    if (allowsY() && lo.y < 0) {
        edge(p.y <= lo.y + 0.5f, atTop_, Event::ScrollToTop);
        edge(p.y >= -0.5f, atBottom_, Event::ScrollToBottom);
    }
    if (allowsX() && lo.x < 0) {
        edge(p.x >= -0.5f, atLeft_, Event::ScrollToLeft);
        edge(p.x <= lo.x + 0.5f, atRight_, Event::ScrollToRight);
    }
}

// --- code-driven moves -------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    float lo = minPosition().y;
    // The top is at lo and the bottom at 0, so percent runs upward from lo: with lo -200, 25
    // percent gives -200 + 50 = -150.
    setInnerContainerPosition({inner_->getPositionX(), lo - lo * std::clamp(percent, 0.f, 100.f) / 100});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float lo = minPosition().x;
    // The left is at 0 and the right at lo, the reverse of the vertical case: with lo -200, 25
    // percent gives -50.
    setInnerContainerPosition({lo * std::clamp(percent, 0.f, 100.f) / 100, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float lo = minPosition().y;
    startAutoScroll({inner_->getPositionX(), lo - lo * std::clamp(percent, 0.f, 100.f) / 100}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float lo = minPosition().x;
    startAutoScroll({lo * std::clamp(percent, 0.f, 100.f) / 100, inner_->getPositionY()}, seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    inertiaVelocity_ = {};
    if (seconds <= 0) {
        moveInner(target);
        emit(Event::AutoscrollEnded);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = 0;
    // Above zero at this point, so update can divide by it.
    autoDuration_ = seconds;
    autoAttenuated_ = attenuated;
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // The inverse of jumpToPercentVertical: y -150 with lo -200 gives 25. Pulled past an edge it
    // leaves 0 to 100, and content with no room to scroll gives 0.
    return lo < 0 ? (inner_->getPositionY() - lo) / -lo * 100 : 0;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    return lo < 0 ? inner_->getPositionX() / lo * 100 : 0;
}

// --- the finger --------------------------------------------------------------

void ScrollView::beginDrag(const Touch& t) {
    // Following a new id makes the handlers ignore later events of any touch followed before.
    touchId_ = t.id;
    dragging_ = false;
    touchStart_ = lastTouch_ = t.location;
    autoScrolling_ = false;
    inertiaVelocity_ = {};
    recent_.clear();
    // The starting point counts as a sample, so a drag of a single move already has the two that
    // endDrag needs.
    recent_.emplace_back(clock_, inner_->getPosition());
}

void ScrollView::dragTo(const Touch& t) {
    if (!dragging_) {
        Vec2 d = t.location - touchStart_;
        // Only movement along an allowed axis counts: in a vertical view a finger moved by (30, 6)
        // has moved 6 and does not scroll yet.
        float moved = std::max(allowsX() ? std::fabs(d.x) : 0.f, allowsY() ? std::fabs(d.y) : 0.f);
        if (moved < kDragThreshold) return;
        dragging_ = true;
    }
    // Both points are converted so that the step is in the view's own units even when the view is
    // scaled. lastTouch_ stays at the start until the threshold is passed, so the first step
    // covers the whole distance and the content catches up with the finger.
    Vec2 delta = convertToNodeSpace(t.location) - convertToNodeSpace(lastTouch_);
    lastTouch_ = t.location;
    Vec2 p = inner_->getPosition();
    Vec2 target = p + delta;
    Vec2 bounded = clampToBounds(target);
    if (!bounce_) {
        target = bounded;
    } else {
        // Past an edge the content follows the finger at half speed.
        if (target.x != bounded.x) target.x = p.x + delta.x * 0.5f;
        if (target.y != bounded.y) target.y = p.y + delta.y * 0.5f;
    }
    moveInner(target);
    recent_.emplace_back(clock_, inner_->getPosition());
    if (recent_.size() > 8) recent_.erase(recent_.begin());
}

void ScrollView::endDrag() {
    touchId_ = 0;
    if (dragging_ && inertia_ && recent_.size() >= 2) {
        // The speed over the last tenth of a second.
        auto last = recent_.back();
        auto first = recent_.front();
        // Samples run from oldest to newest, so the first match is the oldest one in the window.
        // The newest matches itself, so a match is certain.
        for (auto& r : recent_)
            if (last.first - r.first <= 0.1 + 1e-9) {
                first = r;
                break;
            }
        // Moves between two updates share one clock_ value; the floor of one frame avoids dividing
        // by zero.
        double span = std::max(last.first - first.first, 1.0 / 60);
        inertiaVelocity_ = (last.second - first.second) / static_cast<float>(span);
        if (!allowsX()) inertiaVelocity_.x = 0;
        if (!allowsY()) inertiaVelocity_.y = 0;
    }
    dragging_ = false;
    recent_.clear();
}

bool ScrollView::onTouchBegan(const Touch& t) {
    // A touch already followed through interceptTouchEvent can also arrive here when the control
    // does not swallow it; it is refused so that the drag does not restart.
    if (t.id == touchId_ || !takesTouches() || !hitTest(t.location)) return false;
    beginDrag(t);
    Widget::emit(TouchEventType::Began);
    return true;
}

void ScrollView::onTouchMoved(const Touch& t) {
    if (t.id != touchId_) return;
    dragTo(t);
    Widget::emit(TouchEventType::Moved);
}

void ScrollView::onTouchEnded(const Touch& t) {
    if (t.id != touchId_) return;
    // The drag is closed first, so a callback asking isScrolling sees the fling, not the drag.
    // Ended is reported even after a scroll or a release outside the view.
    endDrag();
    Widget::emit(TouchEventType::Ended);
}

void ScrollView::onTouchCancelled(const Touch& t) {
    if (t.id != touchId_) return;
    endDrag();
    Widget::emit(TouchEventType::Canceled);
}

// Follows touches that begin on a descendant. They are not passed further up, so the nearest
// scroll view is the one that handles them.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& t) {
    switch (type) {
        case TouchEventType::Began:
            if (t.id != touchId_ && takesTouches()) beginDrag(t);
            break;
        case TouchEventType::Moved:
            if (t.id == touchId_) {
                bool was = dragging_;
                dragTo(t);
                // Sent only on the move that passes the threshold; the sender checks for it right
                // after passing the touch up, so it does not report that move.
                if (dragging_ && !was) sender->cancelTouch();
            }
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            if (t.id == touchId_) endDrag();
            break;
    }
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (autoScrolling_) {
        autoTime_ += dt;
        float f = std::min(1.f, autoTime_ / autoDuration_);
        // The cubic curve covers most of the way early: at half the time it is at 1 - 0.125 =
        // 0.875.
        float e = autoAttenuated_ ? 1 - (1 - f) * (1 - f) * (1 - f) : f;
        moveInner(autoFrom_ + (autoTo_ - autoFrom_) * e);
        if (f >= 1) {
            // Cleared before the event, so a listener may start the next scroll from it.
            autoScrolling_ = false;
            emit(Event::AutoscrollEnded);
        }
        return;
    }
    if (touchId_ != 0) return;  // the finger holds the content
    Vec2 p = inner_->getPosition();
    if (inertiaVelocity_ != Vec2{}) {
        p += inertiaVelocity_ * dt;
        // The power of dt makes the slowdown independent of the frame rate: 600 units per second
        // falls to about 134 after half a second, however many frames that took.
        inertiaVelocity_ = inertiaVelocity_ * std::pow(kInertiaKeptPerSecond, dt);
        Vec2 bounded = clampToBounds(p);
        if (bounded != p) {
            if (!bounce_) {
                p = bounded;
                inertiaVelocity_ = {};
            } else {
                inertiaVelocity_ = inertiaVelocity_ * 0.5f;  // past an edge it brakes hard
            }
        }
        // The decay alone never reaches zero; this cut ends the fling and lets the spring below
        // take over on the next frame.
        if (inertiaVelocity_.length() < kInertiaStop) inertiaVelocity_ = {};
        moveInner(p);
        return;
    }
    Vec2 target = clampToBounds(p);
    if (target == p) return;
    // At 60 frames per second a fifth of the gap closes per frame: 50, 40, 32. The cap at 1 keeps
    // a long frame from overshooting the edge.
    p += (target - p) * std::min(1.f, kBounceRate * dt);
    // Closing a share of the gap never quite arrives, so the last half unit is a snap.
    if ((target - p).length() < 0.5f) p = target;
    moveInner(p);
}

}  // namespace engine::ui
