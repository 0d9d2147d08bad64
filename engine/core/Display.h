#pragma once
// Where frames go: a desktop window, or a software picture when headless.
// This is the edge of the program's input too: the window's mouse and keys
// become the engine's single touch stream and back key here.
//
// The window is drawn by SDL's software renderer into a picture, which
// keeps what was drawn; each frame only the rectangles the renderer drew
// again are copied onto the window and sent to the display. A window shown
// smaller than the frame gets a picture of its own size, drawn at its
// scale (fewer pixels to draw, none to scale); a larger one the frame's,
// scaled up as it is sent. A driver named in SDL_RENDER_DRIVER (e.g. "opengl") draws into
// the window itself instead, whole frames, still frames skipped.

#include <memory>
#include <string>

#include "engine/math/Geometry.h"

// SDL's handles, declared here so that only engine sources include SDL.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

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
    // Shows what the renderer drew last; nothing when it drew nothing and
    // the window needs nothing shown again.
    void present();
    // Pixels the last present() sent to the window (window pixels).
    long long lastPixelsSent() const { return pixelsSent_; }

private:
    Display() = default;
    bool makeSoftwareTarget(Size frame);
    // A picture at the window's scale (see above), made anew when the
    // window's size asks for another; false when none could be made.
    bool fitTargetToWindow();
    void dropSoftwareTarget();
    Vec2 windowToFrame(int x, int y) const;
    void presentToWindowSurface();

    bool headless_ = true;
    bool showAll_ = true;   // the next present sends the whole window
    const View* view_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the frame's picture; null when drawn into the window itself
    std::unique_ptr<Renderer> renderer_;
    bool mouseDown_ = false;
    bool refit_ = false;  // the window changed size
    Size frame_;          // the frame's size (the view's), whatever the picture's
    long long pixelsSent_ = 0;
};

}  // namespace engine
