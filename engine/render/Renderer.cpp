#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
unsigned gGenerationCounter = 0;
unsigned gLiveGeneration = 0;

SDL_BlendMode toSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Renderer* R(void* p) { return static_cast<SDL_Renderer*>(p); }
}  // namespace

struct Renderer::Layer {
    SDL_Texture* content = nullptr;
    ~Layer() {
        if (content) SDL_DestroyTexture(content);
    }
};

Renderer::Renderer(void* sdlRenderer, const View* view)
    : sdl_(sdlRenderer), view_(view), generation_(++gGenerationCounter) {
    gLiveGeneration = generation_;
}

Renderer::~Renderer() {
    layers_.clear();
    if (gLiveGeneration == generation_) gLiveGeneration = 0;
}

unsigned Renderer::liveGeneration() { return gLiveGeneration; }

void* Renderer::target() const { return layers_.empty() ? nullptr : layers_.back()->content; }

void Renderer::beginFrame(Color4B clear) {
    layers_.clear();
    clips_.clear();
    SDL_SetRenderTarget(R(sdl_), nullptr);
    SDL_RenderSetClipRect(R(sdl_), nullptr);
    SDL_SetRenderDrawColor(R(sdl_), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(R(sdl_));
    drawCalls_ = 0;
}

void Renderer::endFrame() { lastDrawCalls_ = drawCalls_; }

void Renderer::drawTriangles(const Texture* tex, const Vertex2D* v, int n, const int* idx, int ni, BlendMode blend) {
    if (n <= 0) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = static_cast<SDL_Texture*>(tex->drawableFor(sdl_, generation_));
        if (!t) return;
        SDL_SetTextureBlendMode(t, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(R(sdl_), toSdl(blend));
    }
    static thread_local std::vector<SDL_Vertex> out;
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec2 p = view_->designToFrame(v[i].position);
        out[i].position = {p.x, p.y};
        out[i].color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        out[i].tex_coord = {v[i].texCoord.x, v[i].texCoord.y};
    }
    SDL_RenderGeometry(R(sdl_), t, out.data(), n, idx, ni);
    ++drawCalls_;
}

void Renderer::drawQuad(const Texture* tex, const Vec2 c[4], const Vec2 uv[4], Color4B color, BlendMode blend) {
    // Upright rectangles take the blit path, far cheaper than triangles on
    // the software renderer; anything turned goes through the geometry.
    if (tex && c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x &&
        uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[2].x && uv[1].x == uv[3].x) {
        auto* t = static_cast<SDL_Texture*>(tex->drawableFor(sdl_, generation_));
        if (!t) return;
        Vec2 p0 = view_->designToFrame(c[2]), p1 = view_->designToFrame(c[1]);  // top-left, bottom-right
        float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
        float v0 = std::min(uv[0].y, uv[2].y), v1 = std::max(uv[0].y, uv[2].y);
        int flip = SDL_FLIP_NONE;
        if ((uv[1].x < uv[0].x) != (c[1].x < c[0].x)) flip |= SDL_FLIP_HORIZONTAL;
        if ((uv[0].y < uv[2].y) != (p0.y > p1.y)) flip |= SDL_FLIP_VERTICAL;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        SDL_SetTextureBlendMode(t, toSdl(blend));
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        SDL_RenderCopyExF(R(sdl_), t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        ++drawCalls_;
        return;
    }
    // SDL's software renderer draws two triangles that form an upright
    // rectangle as a plain copy, which loses a picture stored turned by 90
    // degrees (its texture axes swapped against the quad's). Such quads go
    // as four triangles around the centre, which it rasterises faithfully.
    Vec2 du = uv[1] - uv[0];
    bool turned = std::fabs(du.y) > std::fabs(du.x);
    if (!turned) {
        Vertex2D v[4];
        for (int i = 0; i < 4; ++i) v[i] = {c[i], color, uv[i]};
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        drawTriangles(tex, v, 4, idx, 6, blend);
        return;
    }
    Vertex2D v[5];
    for (int i = 0; i < 4; ++i) v[i] = {c[i], color, uv[i]};
    v[4] = {(c[0] + c[3]) * 0.5f, color, (uv[0] + uv[3]) * 0.5f};
    static const int fan[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    drawTriangles(tex, v, 5, fan, 12, blend);
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        return;
    }
    const Rect& c = clips_.back();
    SDL_Rect r{static_cast<int>(std::floor(c.origin.x)), static_cast<int>(std::floor(c.origin.y)),
               std::max(0, static_cast<int>(std::ceil(c.size.width))),
               std::max(0, static_cast<int>(std::ceil(c.size.height)))};
    if (r.w == 0 || r.h == 0) {
        // SDL reads an empty clip as "no clip"; clip to one pixel off-frame instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(R(sdl_), &r);
}

void Renderer::pushClipRect(const Rect& d) {
    Vec2 a = view_->designToFrame(d.origin);
    Vec2 b = view_->designToFrame({d.maxX(), d.maxY()});
    Rect px{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(px.minX(), o.minX()), y0 = std::max(px.minY(), o.minY());
        float x1 = std::min(px.maxX(), o.maxX()), y1 = std::min(px.maxY(), o.maxY());
        px = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(px);
    applyClip();
}

void Renderer::popClipRect() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::pushLayer() {
    Size f = view_->getFrameSize();
    auto layer = std::make_unique<Layer>();
    layer->content = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, static_cast<int>(f.width)), std::max(1, static_cast<int>(f.height)));
    if (!layer->content) log::warn("renderer: no offscreen layer: %s", SDL_GetError());
    else SDL_SetTextureBlendMode(layer->content, SDL_BLENDMODE_BLEND);
    layers_.push_back(std::move(layer));
    SDL_SetRenderTarget(R(sdl_), static_cast<SDL_Texture*>(target()));
    SDL_SetRenderDrawColor(R(sdl_), 0, 0, 0, 0);
    SDL_RenderClear(R(sdl_));
    applyClip();
}

void Renderer::popLayerMasked(const std::function<void()>& drawStencil, bool inverted, float threshold) {
    if (layers_.empty()) return;
    std::unique_ptr<Layer> content = std::move(layers_.back());
    layers_.pop_back();
    if (!content->content) {
        SDL_SetRenderTarget(R(sdl_), static_cast<SDL_Texture*>(target()));
        applyClip();
        return;
    }
    // Draw the stencil on a layer of its own.
    pushLayer();
    if (drawStencil) drawStencil();
    std::unique_ptr<Layer> stencil = std::move(layers_.back());
    layers_.pop_back();

    int w = 0, h = 0;
    SDL_QueryTexture(content->content, nullptr, nullptr, &w, &h);
    SDL_Texture* result = content->content;
    SDL_Texture* made = nullptr;
    SDL_BlendMode mask = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA,
        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    bool gpu = stencil->content && threshold >= 1.f && SDL_SetTextureBlendMode(stencil->content, mask) == 0;
    if (gpu) {
        SDL_SetRenderTarget(R(sdl_), content->content);
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        SDL_RenderCopy(R(sdl_), stencil->content, nullptr, nullptr);
    } else if (stencil->content) {
        // Renderers without custom blending (the software one) combine here.
        std::vector<uint8_t> a(static_cast<size_t>(w) * h * 4), b(a.size());
        SDL_SetRenderTarget(R(sdl_), content->content);
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        SDL_RenderReadPixels(R(sdl_), nullptr, SDL_PIXELFORMAT_RGBA32, a.data(), w * 4);
        SDL_SetRenderTarget(R(sdl_), stencil->content);
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        SDL_RenderReadPixels(R(sdl_), nullptr, SDL_PIXELFORMAT_RGBA32, b.data(), w * 4);
        int limit = threshold >= 1.f ? 0 : static_cast<int>(threshold * 255.f);
        for (size_t i = 0; i < a.size(); i += 4) {
            bool covered = b[i + 3] > limit;
            if (covered == inverted) a[i] = a[i + 1] = a[i + 2] = a[i + 3] = 0;
        }
        made = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (made) {
            SDL_UpdateTexture(made, nullptr, a.data(), w * 4);
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
            result = made;
        }
    }
    SDL_SetRenderTarget(R(sdl_), static_cast<SDL_Texture*>(target()));
    applyClip();
    SDL_RenderCopy(R(sdl_), result, nullptr, nullptr);
    ++drawCalls_;
    if (made) SDL_DestroyTexture(made);
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_SetRenderTarget(R(sdl_), nullptr);
    SDL_RenderSetClipRect(R(sdl_), nullptr);
    if (SDL_GetRendererOutputSize(R(sdl_), &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    bool ok = SDL_RenderReadPixels(R(sdl_), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    applyClip();
    return ok;
}

bool Renderer::savePNG(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) {
        log::warn("screenshot: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::warn("screenshot: cannot write '%s': %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
