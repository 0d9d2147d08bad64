/*
 * Owns the running scene, the view, the display and the per-frame work, and advances them one
 * fixed step per mainLoopStep(). Scene changes wait in next_ until a frame begins, so a scene is
 * not destroyed while its own code runs. Lists that callbacks may change are copied before they
 * are walked. Nodes with actions are held weakly and carry a flag that must agree with their
 * presence in actionNodes_.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Display.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Log.h"
#include "engine/sys/Memory.h"

namespace engine {

namespace {
// A plain bool outside the director, so exists() can still read it after the static object has
// been destroyed. It is also false before the first instance() call.
bool gDirectorAlive = false;
}

Director& Director::instance() {
    static Director d;
    return d;
}

bool Director::exists() { return gDirectorAlive; }

Director::Director() { gDirectorAlive = true; }

Director::~Director() {
    // Runs while the flag is still true, so code called as the scene exits still finds the
    // director existing.
    reset();
    gDirectorAlive = false;
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    if (running_) running_->onEnter();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A second call before the next frame overwrites the first, and the scene passed over is never
    // entered. A null scene cancels a pending change.
    next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    auto old = std::move(running_);
    // The new scene is already the running one while the old one exits, though it has not been
    // entered yet. next_ is emptied, so a replacement asked for during onExit() waits for the next
    // frame.
    running_ = std::move(next_);
    next_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old.reset();  // the old scene and whatever only it held go now
    memory::releaseFreed();
    if (running_) running_->onEnter();
}

View& Director::createView(const std::string& title) {
    if (view_) return *view_;
    // The configuration is read only here, so configureDisplay() has to come first. The view is
    // made before the display, which receives a raw pointer to it.
    view_ = std::make_unique<View>(title, config_.frameSize);
    if (config_.headless) {
        display_ = Display::createHeadless(config_.frameSize, view_.get());
    } else {
        display_ = Display::createWindow(config_.windowTitle.empty() ? title : config_.windowTitle, config_.frameSize,
                                         view_.get());
        if (!display_) {
            log::warn("no window could be opened; running without one");
            display_ = Display::createHeadless(config_.frameSize, view_.get());
        }
    }
    drawEveryFrame_ = display_ && !display_->isHeadless();
    return *view_;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size{720, 1280}; }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2{}; }

int Director::addFrameService(std::function<void()> fn) {
    int id = nextServiceId_++;
    services_.emplace_back(id, std::move(fn));
    return id;
}

void Director::removeFrameService(int id) {
    std::erase_if(services_, [id](auto& s) { return s.first == id; });
}

bool Director::hasFrameService(int id) const {
    return std::any_of(services_.begin(), services_.end(), [id](auto& s) { return s.first == id; });
}

void Director::ensureFrameService(int& id, std::function<void()> fn) {
    // Ids start at 1, so 0 means none yet. reset() does not rewind the counter, so an old id
    // cannot match a newer service.
    if (id && hasFrameService(id)) return;
    id = addFrameService(std::move(fn));
}

void Director::registerActionNode(std::weak_ptr<Node> node) {
    auto n = node.lock();
    if (!n || n->actionRegisteredInternal()) return;
    n->actionRegisteredInternal() = true;
    actionNodes_.push_back(std::move(node));
}

void Director::runActions(float dt) {
    ++actionPhase_;
    // Actions may register further nodes, which would invalidate a walk over the member itself.
    auto nodes = actionNodes_;
    for (auto& w : nodes) {
        auto node = w.lock();
        if (!node || !node->isRunning() || node->isPaused()) continue;
        auto actions = node->actionsInternal();  // a copy: actions may stop or add others
        for (auto& a : actions) {
            // Skips actions begun during this pass: one stamped with phase 8 waits in pass 8 and
            // takes its first step in pass 9.
            if (a->isStopped() || a->startPhase >= actionPhase_) continue;
            a->step(dt);
            // A step may stop its own action, so the flag is checked again to avoid stopping it
            // twice.
            if (a->isDone() && !a->isStopped()) node->stopAction(a.get());
        }
    }
    // Forget nodes that are gone or have nothing left to run.
    std::erase_if(actionNodes_, [](const std::weak_ptr<Node>& w) {
        auto n = w.lock();
        // Without clearing the flag, registerActionNode() would turn the node away and its later
        // actions would never run. Paused nodes that still have actions stay listed.
        if (n && n->getNumberOfRunningActions() == 0) n->actionRegisteredInternal() = false;
        return !n || n->getNumberOfRunningActions() == 0;
    });
}

void Director::mainLoopStep() {
    frameLog_.begin();
    applyPendingScene();
    ++frames_;
    clock::advance(kFrameTime);  // moves only a fixed clock: game time, not wall time
    events_.dispatchQueued(running_.get());
    scheduler_.fireTimers(kFrameTime);
    runActions(kFrameTime);
    if (running_ && running_->getPhysics()) running_->getPhysics()->autoStep(kFrameTime);
    scheduler_.runUpdates(kFrameTime);
    // A service may add or remove services. One removed during this loop is still called this
    // frame, and one added waits for the next.
    auto services = services_;
    for (auto& s : services) s.second();
    frameLog_.updated();
    if (drawEveryFrame_ && display_) {
        render();
        frameLog_.drawn();
        display_->present();
    }
    frameLog_.end(drawEveryFrame_ && display_ ? display_->lastPixelsSent() : 0);
}

void Director::render() {
    // Callers must have checked display_.
    Renderer& r = display_->renderer();
    r.beginFrame({0, 0, 0, 255});
    if (running_) running_->visit(r, DrawState{});
    r.endFrame();
}

void Director::drawScene() {
    if (!display_) return;
    render();
    display_->present();
}

bool Director::saveScreenshot(const std::string& path) {
    if (!display_) {
        log::warn("screenshot: no view to draw");
        return false;
    }
    render();
    // Saved from the fresh drawing before it is presented; the result reports only the saving.
    bool ok = display_->renderer().savePNG(path);
    display_->present();
    return ok;
}

void Director::reset() {
    next_.reset();
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    scheduler_.reset();
    events_.reset();
    services_.clear();
    // Nodes held elsewhere outlive the reset and must be able to register again.
    for (auto& w : actionNodes_)
        if (auto n = w.lock()) n->actionRegisteredInternal() = false;
    actionNodes_.clear();
    // Goes before the view, to which it was given a raw pointer.
    display_.reset();
    view_.reset();
    frames_ = 0;
    ending_ = false;
    drawEveryFrame_ = false;
}

}  // namespace engine
