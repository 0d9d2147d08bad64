#include "engine/core/Display.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/sys/Log.h"

namespace engine {

std::unique_ptr<Display> Display::createHeadless(Size frame, const View* view) {
    std::unique_ptr<Display> d(new Display());
    d->headless_ = true;
    d->view_ = view;
    int w = std::max(1, static_cast<int>(frame.width)), h = std::max(1, static_cast<int>(frame.height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::error("headless display: cannot make a %dx%d picture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log::error("headless display: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    d->surface_ = s;
    d->sdlRenderer_ = r;
    d->renderer_ = std::make_unique<Renderer>(r, view);
    return d;
}

std::unique_ptr<Display> Display::createWindow(const std::string& title, Size frame, const View* view) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("window: no video device: %s", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see is no window, unless such a driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcmp(asked, driver) == 0)) {
        log::error("window: no display to show it on");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int fw = std::max(1, static_cast<int>(frame.width)), fh = std::max(1, static_cast<int>(frame.height));
    // Shown as large as fits the desktop's usable area, never larger than the frame.
    SDL_Rect usable{0, 0, fw, fh};
    SDL_GetDisplayUsableBounds(0, &usable);
    float scale = std::min({1.f, usable.w * 0.95f / fw, usable.h * 0.92f / fh});
    int ww = std::max(200, static_cast<int>(fw * scale)), wh = std::max(200, static_cast<int>(fh * scale));
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        log::error("window: cannot open: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log::error("window: no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(r, fw, fh);
    std::unique_ptr<Display> d(new Display());
    d->headless_ = false;
    d->view_ = view;
    d->window_ = win;
    d->sdlRenderer_ = r;
    d->renderer_ = std::make_unique<Renderer>(r, view);
    return d;
}

Display::~Display() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(sdlRenderer_));
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Display::pollEvents(EventDispatcher& events) {
    if (headless_) return true;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    events.queueTouch(EventDispatcher::Phase::Began,
                                      view_->frameToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_)
                    events.queueTouch(EventDispatcher::Phase::Moved,
                                      view_->frameToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    events.queueTouch(EventDispatcher::Phase::Ended,
                                      view_->frameToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    events.queueTouch(EventDispatcher::Phase::Cancelled, {});
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                KeyCode code = (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) ? KeyCode::Back
                               : k == SDLK_MENU                                                ? KeyCode::Menu
                                                                                               : KeyCode::Other;
                if (!e.key.repeat) events.queueKey(code, e.type == SDL_KEYDOWN);
                break;
            }
            default: break;
        }
    }
    return open;
}

void Display::present() {
    if (sdlRenderer_ && !headless_) SDL_RenderPresent(static_cast<SDL_Renderer*>(sdlRenderer_));
}

}  // namespace engine
