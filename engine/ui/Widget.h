#pragma once
// The base of the UI controls: a node that takes touches on its content
// rectangle. A control answers a touch that begins on it (inside its
// rectangle and inside every clipping ancestor) while it is touch-enabled,
// enabled, visible in the tree and running; it shows itself pressed while
// the finger stays on it, and reports Began, Moved and, at release, Ended
// when released on it or Canceled otherwise. Widgets anchor at their centre.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Node.h"

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Where a widget's picture comes from: an image file (a resource name or a
// texture-cache key), or a frame of a loaded sprite sheet.
enum class TextureSource { File, SpriteFrame };

class Widget : public Node {
public:
    // `sender` is alive for the whole call.
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    static std::shared_ptr<Widget> create();
    Widget();

    // Accepting touches at all (buttons and check boxes do by default;
    // images, texts and panels do not).
    void setTouchEnabled(bool v);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches; its look is set by setBright.
    void setEnabled(bool v);
    bool isEnabled() const { return enabled_; }
    // Not bright: the widget shows its disabled picture.
    void setBright(bool v);
    bool isBright() const { return bright_; }
    // Pressed look.
    void setHighlighted(bool v);
    bool isHighlighted() const { return highlighted_; }
    // A swallowing widget keeps the touches it takes from what lies behind
    // it (the default).
    void setSwallowTouches(bool v);
    bool isSwallowTouches() const;
    // Whether the widget's touches also reach the widgets it sits in (a
    // scroll view takes a drag over from the button it started on).
    void setPropagateTouchEvents(bool v) { propagate_ = v; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void setTouchEventListener(TouchCallback cb) { onTouch_ = std::move(cb); }

    // Design-space point inside the content rectangle and inside every
    // clipping ancestor.
    virtual bool hitTest(Vec2 world) const;
    // Whether this widget clips what its children draw and take.
    virtual bool clipsChildren() const { return false; }

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // An ancestor taking over the touch in progress: the widget drops its
    // pressed look and reports Canceled when the touch ends.
    void cancelTouch();

    // Touches of descendants, on their way up. Passes them on by default.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);

    // Explicit sizes stop a widget from taking its picture's size.
    void setContentSize(Size s) override;
    bool hasCustomSize() const { return customSize_; }
    // Back to the picture's own size.
    void ignoreContentAdaptWithSize(bool ignore);

protected:
    // Picture changes: subclasses show the state they are in.
    virtual void onPressStateChanged() {}
    // The size the widget takes when no size is given.
    virtual Size naturalSize() const { return getContentSize(); }
    // Sizes the widget to its natural size unless a size was given.
    void adaptToNaturalSize();
    virtual void onSizeChanged() {}

    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    void emit(TouchEventType type);
    void propagate(TouchEventType type, const Touch& t);
    bool takesTouches() const;

private:
    std::shared_ptr<TouchListener> listener_;
    TouchCallback onTouch_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool propagate_ = true;
    bool customSize_ = false;
    bool stolen_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace engine::ui
