#include "engine/core/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Damage.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/render/detail/Bands.h"
#include "engine/render/detail/ScaleBlit.h"
#include "engine/sys/Log.h"

namespace engine {

bool Display::makeSoftwareTarget(Size frame) {
    int w = std::max(1, static_cast<int>(frame.width)), h = std::max(1, static_cast<int>(frame.height));
    // The software renderer's own texture format: its blitters are fastest
    // when picture and target share it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::error("display: cannot make a %dx%d picture: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log::error("display: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return false;
    }
    surface_ = s;
    sdlRenderer_ = r;
    renderer_ = std::make_unique<Renderer>(r, view_, s);
    return true;
}

void Display::dropSoftwareTarget() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(sdlRenderer_));
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    sdlRenderer_ = nullptr;
    surface_ = nullptr;
}

bool Display::fitTargetToWindow() {
    SDL_Surface* ws = SDL_GetWindowSurface(static_cast<SDL_Window*>(window_));
    if (!ws) return surface_ != nullptr;
    const int fw = std::max(1, static_cast<int>(frame_.width)), fh = std::max(1, static_cast<int>(frame_.height));
    const float scale = std::min(1.f, detail::FrameFit::centred(fw, fh, ws->w, ws->h).scale);
    const Size target{std::max(1.f, std::round(fw * scale)), std::max(1.f, std::round(fh * scale))};
    if (auto* s = static_cast<SDL_Surface*>(surface_); s && s->w == target.width && s->h == target.height) return true;
    // The renderer goes first: the pictures it holds take their pixels back
    // from it (a picture is drawable by one renderer at a time).
    const Size before = surface_ ? Size{static_cast<float>(static_cast<SDL_Surface*>(surface_)->w),
                                        static_cast<float>(static_cast<SDL_Surface*>(surface_)->h)}
                                 : target;
    dropSoftwareTarget();
    if (!makeSoftwareTarget(target)) {
        log::error("window: no %gx%g picture; keeping the size before", target.width, target.height);
        if (!makeSoftwareTarget(before)) return false;
    }
    renderer_->setDrawScale(scale);
    showAll_ = true;
    return true;
}

std::unique_ptr<Display> Display::createHeadless(Size frame, const View* view) {
    std::unique_ptr<Display> d(new Display());
    d->headless_ = true;
    d->frame_ = frame;
    d->view_ = view;
    if (!d->makeSoftwareTarget(frame)) return nullptr;
    return d;
}

std::unique_ptr<Display> Display::createWindow(const std::string& title, Size frame, const View* view) {
    // SDL would otherwise show a window's software picture through an
    // OpenGL texture, which without a GPU is a software rasteriser doing a
    // blit's work at many times its cost, and loads the whole GL driver.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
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
    std::unique_ptr<Display> d(new Display());
    d->headless_ = false;
    d->view_ = view;
    d->window_ = win;
    d->frame_ = frame;
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (wanted && *wanted && SDL_strcasecmp(wanted, "software") != 0) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)) {
            SDL_RenderSetLogicalSize(r, fw, fh);
            d->sdlRenderer_ = r;
            d->renderer_ = std::make_unique<Renderer>(r, view);
            return d;
        }
        log::warn("window: no '%s' renderer (%s); drawing in software", wanted, SDL_GetError());
    }
    if (!SDL_GetWindowSurface(win)) {
        log::error("window: no picture to draw into: %s", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    if (!d->fitTargetToWindow()) return nullptr;
    return d;
}

Display::~Display() {
    dropSoftwareTarget();
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

namespace {
detail::FrameFit fitOf(SDL_Surface* frame, SDL_Surface* window) {
    return detail::FrameFit::centred(frame->w, frame->h, window->w, window->h);
}
}  // namespace

Vec2 Display::windowToFrame(int x, int y) const {
    auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    auto* win = static_cast<SDL_Window*>(window_);
    auto* frame = static_cast<SDL_Surface*>(surface_);
    // The drawing renderer maps the mouse onto its logical frame itself.
    if (!win || !frame) return {fx, fy};
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    if (!ws || w <= 0 || h <= 0) return {fx, fy};
    // Mouse positions are in window points, the surface in pixels.
    fx *= static_cast<float>(ws->w) / w;
    fy *= static_cast<float>(ws->h) / h;
    // The frame's own size, whatever the size of the picture drawn for it.
    detail::FrameFit fit = detail::FrameFit::centred(static_cast<int>(frame_.width), static_cast<int>(frame_.height),
                                                     ws->w, ws->h);
    return {(fx - fit.offsetX) / fit.scale, (fy - fit.offsetY) / fit.scale};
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
                                      view_->frameToDesign(windowToFrame(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_)
                    events.queueTouch(EventDispatcher::Phase::Moved,
                                      view_->frameToDesign(windowToFrame(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    events.queueTouch(EventDispatcher::Phase::Ended,
                                      view_->frameToDesign(windowToFrame(e.button.x, e.button.y)));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    events.queueTouch(EventDispatcher::Phase::Cancelled, {});
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    // The window lost what it showed: the software picture still
                    // has it, a window drawn into directly must be drawn again.
                    showAll_ = true;
                    if (!surface_) renderer_->invalidate();
                    else refit_ = true;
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
    // Before the frame is drawn: a picture made anew is drawn whole.
    if (refit_) {
        refit_ = false;
        fitTargetToWindow();
    }
    return open;
}

void Display::present() {
    pixelsSent_ = 0;
    if (headless_ || !sdlRenderer_) return;
    if (!surface_) {
        if (renderer_->lastFrameDrawn()) {
            SDL_RenderPresent(static_cast<SDL_Renderer*>(sdlRenderer_));
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(sdlRenderer_), &w, &h);
            pixelsSent_ = static_cast<long long>(w) * h;
        }
        showAll_ = false;
        return;
    }
    presentToWindowSurface();
}

void Display::presentToWindowSurface() {
    auto* win = static_cast<SDL_Window*>(window_);
    auto* frame = static_cast<SDL_Surface*>(surface_);
    const Damage& drawn = renderer_->lastDamage();
    if (!showAll_ && drawn.empty()) return;
    SDL_Surface* ws = SDL_GetWindowSurface(win);  // made anew after a resize
    if (!ws) return;
    detail::FrameFit fit = fitOf(frame, ws);
    std::vector<SDL_Rect> sent;
    PixelRect covered = fit.covered(frame->w, frame->h);
    bool direct = ws->format->format == SDL_PIXELFORMAT_ARGB8888 || ws->format->format == SDL_PIXELFORMAT_RGB888;
    if (showAll_ || !direct) {
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        if (direct) {
            sent.push_back({0, 0, ws->w, ws->h});
        } else {
            // A window of another pixel layout: SDL converts, whole frames only.
            SDL_Rect to{covered.x, covered.y, covered.w, covered.h};
            SDL_BlitScaled(frame, nullptr, ws, &to);
            SDL_UpdateWindowSurface(win);
            pixelsSent_ = static_cast<long long>(ws->w) * ws->h;
            showAll_ = false;
            return;
        }
    } else {
        for (const PixelRect& r : drawn.rects()) {
            PixelRect w = fit.toWindow(r).intersection(covered);
            if (!w.empty()) sent.push_back({w.x, w.y, w.w, w.h});
        }
    }
    SDL_LockSurface(ws);
    detail::PixelBuffer from{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
    detail::PixelBuffer to{static_cast<uint32_t*>(ws->pixels), ws->w, ws->h, ws->pitch / 4};
    // In bands of the window's rows, at once on the drawing threads: a
    // part scaled alone is what the whole scaled shows there, and rows of
    // rectangles that touch go to one thread.
    long long pixels = 0;
    int top = ws->h, bottom = 0;
    for (const SDL_Rect& r : sent) {
        pixels += static_cast<long long>(r.w) * r.h;
        top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.h);
    }
    constexpr long long kAlone = 256 << 10;  // pixels scaled faster than the workers wake
    auto& bands = detail::Bands::instance();
    const int count = pixels < kAlone || bottom <= top ? 1 : std::clamp((bottom - top) / 32, 1, 2 * bands.threads());
    bands.run(count, [&](int b) {
        const int y0 = top + static_cast<int>(static_cast<long long>(bottom - top) * b / count);
        const int y1 = top + static_cast<int>(static_cast<long long>(bottom - top) * (b + 1) / count);
        for (const SDL_Rect& r : sent) {
            PixelRect part = PixelRect{r.x, r.y, r.w, r.h}.intersection({r.x, y0, r.w, y1 - y0});
            if (!part.empty()) detail::scaleBlit(from, to, fit, part);
        }
    });
    SDL_UnlockSurface(ws);
    SDL_UpdateWindowSurfaceRects(win, sent.data(), static_cast<int>(sent.size()));
    for (const SDL_Rect& r : sent) pixelsSent_ += static_cast<long long>(r.w) * r.h;
    showAll_ = false;
}

}  // namespace engine
