#pragma once
// The lifecycle every dialog follows. A dialog is a node made by its host on
// first use (create: layout loaded by name, scaled, parked off screen,
// controls found by name and bound, fixed texts set) and kept for the
// scene's life. show makes it visible, puts the host's mask up, adds one to
// the host's count and runs the entry motion; hide runs the exit motion and
// ends in the host's closing step (or in a continuation that opens the next
// dialog, which takes the count over).
//
// A dialog is parked, open or closing. show acts only on a dialog that is not
// open, and hide only on an open one: a second tap on a closing dialog's
// button does nothing, so the count is lowered exactly once per show.
// Showing a dialog again while it closes takes it back without counting it
// twice.

#include <functional>
#include <memory>
#include <string>

#include "Lib/Handler.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;
class DlgHost;

namespace engine::ui {
class Widget;
}

// The scale of a dialog by the frame's shape: below 16:9 it grows from 0.85
// at 4:3 to 1 at 16:9 (and is 2 - s in a level); from 16:9 up it is 1, except
// that with `tallRule` on the title it shrinks to 0.8 at 19.5:9.
float GetDlgScale(const std::string& sceneName, bool tallRule = false);

class DlgBase : public engine::Node {
public:
    enum class State { Parked, Open, Closing };
    using Then = std::function<void()>;

    State state() const { return state_; }
    bool isOpen() const { return state_ == State::Open; }
    const std::shared_ptr<engine::ui::LayoutNode>& layout() const { return layout_; }

protected:
    explicit DlgBase(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // What a dialog's create does: made for `scene`, then built (init).
    template <class D>
    static std::shared_ptr<D> made(std::weak_ptr<SceneBase> scene) {
        auto dlg = std::make_shared<D>(std::move(scene));
        static_cast<DlgBase&>(*dlg).init();
        return dlg;
    }
    // Builds the dialog once it is owned (its layout, controls and texts).
    virtual void init() {}

    std::shared_ptr<SceneBase> scene() const { return scene_.lock(); }
    std::shared_ptr<DlgHost> host() const;
    // The running scene's name at build time ("" when it is gone).
    std::string sceneName() const;

    // --- building ---
    // Loads the layout as this dialog's child; false (logged) when it holds
    // nothing.
    bool loadLayout(const std::string& file);
    std::shared_ptr<engine::Node> control(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> control(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(control(name));
    }
    // Binds the named button through the click protocol to a method of the
    // dialog (held weakly).
    template <class D>
    void bindButton(const std::string& name, void (D::*method)()) {
        auto self = std::static_pointer_cast<D>(shared_from_this());
        bindWidget(name, Handler(self, method));
    }
    void bindWidget(const std::string& name, std::function<void()> handler);
    // Sets the text of the named label (Text, TextBMFont or button title).
    void setLabel(const std::string& name, const std::string& text);
    // A level dialog's title in the named label: "Level n", or on a hard
    // level "Hard Level n" at 0.8 with the "Difficult" mark shown.
    void setLevelTitle(const std::string& name, int level);
    // Parks the dialog at p, hidden.
    void park(engine::Vec2 p);
    // The opening of every init: loadLayout, the layout scaled by
    // GetDlgScale for this scene (with its tall rule when asked), parked at
    // parkAt. False as loadLayout.
    bool openLayout(const std::string& file, engine::Vec2 parkAt, bool tallRule = false);
    // Above the visible area, centred: where dialogs that drop in from the
    // top of any frame wait.
    static engine::Vec2 aboveVisibleArea();

    // --- lifecycle ---
    // Opening: false when the dialog is already open. Otherwise visible, the
    // host's mask and count (not counted again when it was closing), and the
    // caller fills it and runs its entry motion.
    bool beginShow(bool swallowMask = false);
    // Closing: false unless open. The exit motion is the caller's; it must
    // end in endHide(then).
    bool beginHide();
    // The end of an exit motion: parked at `parkAt`, then the continuation
    // when given, else the host's closing step.
    void endHide(Then then);
    // Runs motion then endHide(then) on this node.
    void runExit(engine::ActionPtr motion, Then then);
    // Taken away at once, without a motion and without the closing step:
    // its actions stopped, parked, then the host's removeDlgNest and
    // removeBlackMask. False unless open.
    bool hideAtOnce();

    std::weak_ptr<SceneBase> scene_;
    std::shared_ptr<engine::ui::LayoutNode> layout_;
    engine::Vec2 parkAt_;
    State state_ = State::Parked;
};
