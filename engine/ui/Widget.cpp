/*
 * Turns the touches of one listener into a pressed look and callbacks, and offers each touch to
 * the widgets above. The handlers pass a touch up before reporting it, so an ancestor can take it
 * over through cancelTouch and the widget sees that in stolen_ within the same event. Sizing is
 * separate: customSize_ decides whether the widget keeps a given size or follows naturalSize.
 */
#include "engine/ui/Widget.h"

namespace engine::ui {

std::shared_ptr<Widget> Widget::create() { return std::make_shared<Widget>(); }

Widget::Widget() : listener_(TouchListener::create()) {
    setAnchorPoint({0.5f, 0.5f});
    listener_->swallowTouches = true;
    listener_->enabled = false;
    // The listener belongs to the node, so `this` outlives it; each handler
    // still holds the node, which a callback may remove from the tree.
    listener_->onTouchBegan = [this](const Touch& t) {
        // The lock is empty when no shared_ptr owns the widget; the touch is then refused.
        auto self = weak_from_this().lock();
        return self && onTouchBegan(t);
    };
    listener_->onTouchMoved = [this](const Touch& t) {
        if (auto self = weak_from_this().lock()) onTouchMoved(t);
    };
    listener_->onTouchEnded = [this](const Touch& t) {
        if (auto self = weak_from_this().lock()) onTouchEnded(t);
    };
    listener_->onTouchCancelled = [this](const Touch& t) {
        if (auto self = weak_from_this().lock()) onTouchCancelled(t);
    };
    addTouchListener(listener_);
}

void Widget::setTouchEnabled(bool v) {
    touchEnabled_ = v;
    // The listener's flag stops delivery; touchEnabled_ is kept for takesTouches, which a scroll
    // view also asks about touches that reach it from its descendants.
    listener_->enabled = v;
}

void Widget::setEnabled(bool v) {
    enabled_ = v;
    // Dropping the pressed look also makes a touch in progress end as Canceled.
    if (!v) setHighlighted(false);
}

void Widget::setBright(bool v) {
    if (bright_ == v) return;
    bright_ = v;
    onPressStateChanged();
}

void Widget::setHighlighted(bool v) {
    if (highlighted_ == v) return;
    highlighted_ = v;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool v) { listener_->swallowTouches = v; }
bool Widget::isSwallowTouches() const { return listener_->swallowTouches; }

void Widget::setContentSize(Size s) {
    // Set before onSizeChanged runs, since overrides ask hasCustomSize there.
    customSize_ = true;
    Node::setContentSize(s);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    customSize_ = !ignore;
    if (ignore) adaptToNaturalSize();
}

void Widget::adaptToNaturalSize() {
    if (customSize_) return;
    // Node's version, because the widget's own would mark this size as a given one.
    Node::setContentSize(naturalSize());
    onSizeChanged();
}

bool Widget::hitTest(Vec2 world) const {
    Size s = getContentSize();
    Vec2 p = convertToNodeSpace(world);
    // The borders count as inside: in a 100 x 40 widget the point (100, 40) is a hit.
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    // A control scrolled out of a clipping ancestor is still in the tree but must not be hit
    // there.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (!w || !w->clipsChildren()) continue;
        Size ws = w->getContentSize();
        Vec2 q = w->convertToNodeSpace(world);
        if (q.x < 0 || q.y < 0 || q.x > ws.width || q.y > ws.height) return false;
    }
    return true;
}

bool Widget::takesTouches() const {
    if (!touchEnabled_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    // One disabled ancestor is enough to block the widgets inside it.
    for (const Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->isEnabled()) return false;
    return true;
}

void Widget::emit(TouchEventType type) {
    if (!onTouch_) return;
    auto cb = onTouch_;  // the callback may replace itself
    cb(this, type);
}

// Passing the touch on is what the base's interceptTouchEvent does, with
// this widget as the sender; the call is qualified so that a widget which
// intercepts its descendants' touches does not intercept its own.
void Widget::propagate(TouchEventType type, const Touch& t) { Widget::interceptTouchEvent(type, this, t); }

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& t) {
    if (!propagate_) return;
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) {
            // Goes to the nearest widget above, skipping plain nodes, and that widget decides
            // whether to pass it on. The sender stays the widget that was touched.
            w->interceptTouchEvent(type, sender, t);
            return;
        }
}

void Widget::cancelTouch() {
    // Stays set until the next touch begins, so later moves neither light the widget up nor get
    // reported.
    stolen_ = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(const Touch& t) {
    if (!takesTouches() || !hitTest(t.location)) return false;
    stolen_ = false;
    touchBegan_ = touchMoved_ = touchEnded_ = t.location;
    setHighlighted(true);
    propagate(TouchEventType::Began, t);
    emit(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& t) {
    touchMoved_ = t.location;
    if (!stolen_) setHighlighted(enabled_ && hitTest(t.location));
    propagate(TouchEventType::Moved, t);
    // Checked again because an ancestor may have taken the touch during propagate.
    if (!stolen_) emit(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& t) {
    touchEnded_ = t.location;
    propagate(TouchEventType::Ended, t);
    // Read before the pressed look is cleared below. A finger that slid off has already cleared it
    // in onTouchMoved, so its release counts as Canceled.
    bool released = !stolen_ && highlighted_ && enabled_;
    setHighlighted(false);
    emit(released ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(const Touch& t) {
    propagate(TouchEventType::Canceled, t);
    setHighlighted(false);
    // Reported even if an ancestor took the touch over, so a touch that began gets its closing
    // event.
    emit(TouchEventType::Canceled);
}

}  // namespace engine::ui
