#pragma once
// Runs the current scene and the frame loop. One frame is exactly 1/60 s of
// game time, whatever the wall clock says. Per frame, in this order: a
// pending scene change, input events, timers, node actions, the scene's
// physics and the per-frame updates, the frame services (network and
// native-layer completions, background loads: whoever joined the loop
// through addFrameService), then drawing when asked for.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLog.h"
#include "engine/core/Geometry.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Node;
class Scene;
class View;
class Display;
class Renderer;

struct DisplayConfig {
    bool headless = true;
    Size frameSize{720, 1280};
    // The window's title; empty: the name the view is created with.
    std::string windowTitle{};
};

class Director {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    static Director& instance();
    // False once the director has been destroyed at exit.
    static bool exists();

    // --- scenes ---
    void runWithScene(const std::shared_ptr<Scene>& scene);
    // Takes effect at the start of the next frame: the old scene gets its
    // exit notification and is released with its nodes, actions and timers.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getRunningScene() const { return running_; }

    // --- the view and the display ---
    void configureDisplay(const DisplayConfig& c) { config_ = c; }
    const DisplayConfig& displayConfig() const { return config_; }
    // Creates the view (and its window or headless picture) when there is
    // none, with the frame size of the display configuration.
    View& createView(const std::string& title);
    View* getView() const { return view_.get(); }
    Display* getDisplay() const { return display_.get(); }
    // The design size while a view exists, else 720 x 1280.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- services ---
    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    // Called once per frame after the per-frame updates; answers an id.
    int addFrameService(std::function<void()> fn);
    void removeFrameService(int id);
    // False once removed, or after reset().
    bool hasFrameService(int id) const;
    // Adds `fn` unless `id` names a service still running, and leaves `id`
    // naming the one that runs: services that must run once however often
    // they are asked for, and again after a reset().
    void ensureFrameService(int& id, std::function<void()> fn);

    // --- the loop ---
    void mainLoopStep();
    unsigned long long getFrameCount() const { return frames_; }
    double getGameTime() const { return frames_ * static_cast<double>(kFrameTime); }
    // Draw every frame (a window) or only on request (headless).
    void setDrawEveryFrame(bool v) { drawEveryFrame_ = v; }
    // Draws the running scene now.
    void drawScene();
    bool saveScreenshot(const std::string& path);
    // Times every frame of the loop when open (see FrameLog).
    FrameLog& frameLog() { return frameLog_; }
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // Releases the scene, timers, services and the view: a clean start for tests.
    void reset();

    // Action bookkeeping used by Node.
    unsigned long long currentActionPhase() const { return actionPhase_; }
    void registerActionNode(std::weak_ptr<Node> node);

    ~Director();

private:
    Director();
    void applyPendingScene();
    void render();
    void runActions(float dt);

    std::shared_ptr<Scene> running_, next_;
    Scheduler scheduler_;
    EventDispatcher events_;
    DisplayConfig config_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Display> display_;
    FrameLog frameLog_;
    std::vector<std::pair<int, std::function<void()>>> services_;
    int nextServiceId_ = 1;
    std::vector<std::weak_ptr<Node>> actionNodes_;
    unsigned long long actionPhase_ = 0;
    unsigned long long frames_ = 0;
    bool drawEveryFrame_ = false;
    bool ending_ = false;
};

}  // namespace engine
