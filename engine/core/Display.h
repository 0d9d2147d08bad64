#pragma once
// Where frames go: a desktop window, or a software picture when headless.
// This is the edge of the program's input too: the window's mouse and keys
// become the engine's single touch stream and back key here.

#include <memory>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {

class EventDispatcher;
class Renderer;
class View;

class Display {
public:
    // A window titled `title` whose drawable frame is `frame` pixels, shown
    // scaled down to fit the desktop and resizable. Nothing when no window
    // can be opened (the reason is logged).
    static std::unique_ptr<Display> createWindow(const std::string& title, Size frame, const View* view);
    // A software picture of `frame` pixels; needs no video device.
    static std::unique_ptr<Display> createHeadless(Size frame, const View* view);
    ~Display();

    bool isHeadless() const { return headless_; }
    Renderer& renderer() { return *renderer_; }

    // Moves pending window events into the dispatcher (as design-space
    // touches and keys). Answers false once the user has asked to close.
    bool pollEvents(EventDispatcher& events);
    void present();

private:
    Display() = default;
    bool headless_ = true;
    const View* view_ = nullptr;
    void* window_ = nullptr;
    void* sdlRenderer_ = nullptr;
    void* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool mouseDown_ = false;
};

}  // namespace engine
