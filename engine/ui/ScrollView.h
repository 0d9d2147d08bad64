#pragma once
// A clipping panel whose content lives in an inner container that the
// finger drags (with inertia, and a bounce back when pulled past an edge)
// or code moves. A drag that starts on a control inside takes the touch
// over from it once it has moved a little, so the control reports Canceled.
// The container's lower-left corner is its position; at the top of a
// vertical view its y is view height - container height (at most 0).

#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { Vertical, Horizontal, Both };
    enum class Event { Scrolling, ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight, AutoscrollEnded };
    using Listener = std::function<void(ScrollView* sender, Event e)>;

    // A drag must pass this many design units before it scrolls and takes
    // the touch from a control inside.
    static constexpr float kDragThreshold = 10;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    const LayoutPtr& getInnerContainer() const { return inner_; }
    // At least the view's own size; keeps the content's top (or left) edge
    // where it was on screen.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    void setInnerContainerPosition(Vec2 p);

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool v) { bounce_ = v; }
    void setInertiaScrollEnabled(bool v) { inertia_ = v; }
    void setEventListener(Listener l) { onEvent_ = std::move(l); }

    // Percent 0 is the top (vertical) or the left (horizontal), 100 the
    // bottom or the right.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Moves there over `seconds`; attenuated slows down toward the end.
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isScrolling() const { return dragging_ || autoScrolling_ || inertiaVelocity_ != Vec2{}; }

    // The view's children live in the inner container. These hide Node's
    // own: through a plain Node pointer, use getInnerContainer().
    void addChild(const NodePtr& child) { inner_->addChild(child); }
    void addChild(const NodePtr& child, int z) { inner_->addChild(child, z); }
    void addChild(const NodePtr& child, int z, int tag) { inner_->addChild(child, z, tag); }
    void addChild(const NodePtr& child, int z, const std::string& name) { inner_->addChild(child, z, name); }
    void removeChild(const NodePtr& child, bool cleanup = true) { inner_->removeChild(child, cleanup); }
    void removeAllChildren(bool cleanup = true) { inner_->removeAllChildren(cleanup); }
    const std::vector<NodePtr>& getChildren() const { return inner_->getChildren(); }
    size_t getChildrenCount() const { return inner_->getChildrenCount(); }

    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;
    void onEnter() override;
    void update(float dt) override;

protected:
    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void onSizeChanged() override;

private:
    void beginDrag(const Touch& t);
    void dragTo(const Touch& t);
    void endDrag();
    // Bounds of the container position: min is the far end (negative).
    Vec2 minPosition() const;
    Vec2 clampToBounds(Vec2 p) const;
    void moveInner(Vec2 p);
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    bool allowsX() const { return direction_ != Direction::Vertical; }
    bool allowsY() const { return direction_ != Direction::Horizontal; }
    void emit(Event e);
    using Widget::emit;

    LayoutPtr inner_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = true, inertia_ = true;
    Listener onEvent_;

    int touchId_ = 0;           // the touch being followed, 0 for none
    bool dragging_ = false;     // moved past the threshold
    Vec2 touchStart_, lastTouch_;
    std::vector<std::pair<double, Vec2>> recent_;  // (time, container position) of the last moves
    double clock_ = 0;
    Vec2 inertiaVelocity_;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoDuration_ = 0;
    bool autoAttenuated_ = true;
    bool atTop_ = false, atBottom_ = false, atLeft_ = false, atRight_ = false;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine::ui
