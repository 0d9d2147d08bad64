#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/render/detail/Blend.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
unsigned gGenerationCounter = 0;
unsigned gLiveGeneration = 0;

SDL_BlendMode toSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Renderer* R(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* T(void* p) { return static_cast<SDL_Texture*>(p); }

// Pixels a primitive may touch: its extent rounded outward, and one more
// for the rasterisers' rounding of edges.
PixelRect outward(float x0, float y0, float x1, float y1) {
    int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    return {l, t, r - l, b - t};
}

void setClip(SDL_Renderer* r, const PixelRect& c) {
    SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(r, &rect);
}
}  // namespace

struct Renderer::Command {
    enum class Kind : uint8_t { Geometry, Copy, PushLayer, Stencil, PopLayer };
    Kind kind = Kind::Geometry;
    BlendMode blend = BlendMode::Normal;
    uint8_t flip = SDL_FLIP_NONE;
    bool inverted = false;
    bool clipped = false;
    float threshold = 1;
    // Which picture, by identity and version: a texture changed in place or
    // another one at the same address is a different command.
    unsigned long long texSerial = 0;
    unsigned texVersion = 0;
    PixelRect clip;
    int vertexBegin = 0, vertexCount = 0, indexBegin = 0, indexCount = 0;  // Geometry
    SDL_Rect src{};                                                         // Copy
    SDL_FRect dst{};
    SDL_Color color{};
    // Derived, not compared: what the command may touch, whether drawing it
    // clipped gives the same pixels as drawing it whole, where its layer ends.
    PixelRect bounds;
    bool exact = true;
    size_t layerEnd = 0;
    bool opaque = false;  // a plain copy suffices: nothing shows through
    bool viaCopy = false; // drawn from a scaled copy
    void* drawable = nullptr;
    SDL_Rect drawnSrc{};  // what of the drawable is drawn, when it is a scaled copy
    int drawnFlip = -1;   // -1: src and flip as recorded
};

struct Renderer::ScaledCopy {
    unsigned long long serial = 0;
    unsigned version = 0;
    SDL_Rect src{};
    int w = 0, h = 0, flip = 0;
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
};

namespace {
// What the scaled copies may hold at most, and for how many frames one
// nothing draws is kept.
constexpr size_t kScaledBudget = 8u << 20;
constexpr unsigned long long kScaledFrames = 30;

void mirror(uint32_t* px, int w, int h, int pitch, int flip) {
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) std::reverse(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + w);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + w,
                             px + static_cast<size_t>(h - 1 - y) * pitch);
}
}  // namespace

struct Renderer::Recording {
    Color4B clear;
    Size frame;
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void reset(Color4B c, Size f) {
        clear = c;
        frame = f;
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    // Whether command i here draws what command j of `o` drew.
    bool same(size_t i, const Recording& o, size_t j) const {
        const Command &a = commands[i], &b = o.commands[j];
        if (a.kind != b.kind || a.blend != b.blend || a.flip != b.flip || a.inverted != b.inverted ||
            a.clipped != b.clipped || a.threshold != b.threshold || a.texSerial != b.texSerial ||
            a.texVersion != b.texVersion || a.viaCopy != b.viaCopy || (a.clipped && !(a.clip == b.clip)))
            return false;
        switch (a.kind) {
            case Command::Kind::Geometry:
                return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
                       std::memcmp(&vertices[a.vertexBegin], &o.vertices[b.vertexBegin],
                                   sizeof(SDL_Vertex) * a.vertexCount) == 0 &&
                       (a.indexCount == 0 || std::memcmp(&indices[a.indexBegin], &o.indices[b.indexBegin],
                                                         sizeof(int) * a.indexCount) == 0);
            case Command::Kind::Copy:
                return std::memcmp(&a.src, &b.src, sizeof a.src) == 0 && std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
                       std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
            default: return true;
        }
    }
};

Renderer::Renderer(void* sdlRenderer, const View* view, bool keepsFrame, void* frameSurface)
    : sdl_(sdlRenderer),
      view_(view),
      keepsFrame_(keepsFrame),
      frameSurface_(frameSurface),
      generation_(++gGenerationCounter),
      current_(std::make_unique<Recording>()),
      previous_(std::make_unique<Recording>()) {
    gLiveGeneration = generation_;
}

Renderer::~Renderer() {
    // Pictures whose only copy is a drawable of this renderer take it back first.
    Texture::reclaimPixels(generation_);
    for (void* t : layerPool_)
        if (t) SDL_DestroyTexture(T(t));
    for (auto& c : scaled_) SDL_DestroyTexture(c.texture);
    if (gLiveGeneration == generation_) gLiveGeneration = 0;
}

unsigned Renderer::liveGeneration() { return gLiveGeneration; }

void Renderer::beginFrame(Color4B clear) {
    std::swap(current_, previous_);
    current_->reset(clear, view_->getFrameSize());
    clips_.clear();
    openLayers_.clear();
}

PixelRect Renderer::currentClip(bool& clipped) const {
    clipped = !clips_.empty();
    return clipped ? clips_.back() : PixelRect{};
}

void Renderer::record(Command c) {
    c.clip = currentClip(c.clipped);
    if (c.clipped) c.bounds = c.bounds.intersection(c.clip);
    current_->commands.push_back(c);
}

void Renderer::drawTriangles(const Texture* tex, const Vertex2D* v, int n, const int* idx, int ni, BlendMode blend) {
    if (n <= 0) return;
    Command c;
    c.kind = Command::Kind::Geometry;
    c.blend = blend;
    if (tex) {
        c.drawable = tex->drawableFor(sdl_, generation_, keepsFrame_);
        if (!c.drawable) return;
        c.texSerial = tex->serial();
        c.texVersion = tex->version();
        // A textured rectangle may be drawn as a scaled copy, whose sampling
        // shifts when it is clipped: such commands are redrawn whole.
        c.exact = false;
    }
    auto& verts = current_->vertices;
    c.vertexBegin = static_cast<int>(verts.size());
    c.vertexCount = n;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < n; ++i) {
        Vec2 p = view_->designToFrame(v[i].position);
        verts.push_back({{p.x, p.y}, {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a}, {v[i].texCoord.x, v[i].texCoord.y}});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x1 >= x0 && y1 >= y0)) {  // positions not finite: nothing can be drawn
        verts.resize(static_cast<size_t>(c.vertexBegin));
        return;
    }
    c.bounds = outward(x0, y0, x1, y1);
    if (idx && ni > 0) {
        c.indexBegin = static_cast<int>(current_->indices.size());
        c.indexCount = ni;
        current_->indices.insert(current_->indices.end(), idx, idx + ni);
    }
    record(c);
}

void Renderer::drawQuad(const Texture* tex, const Vec2 c[4], const Vec2 uv[4], Color4B color, BlendMode blend) {
    // Upright rectangles take the blit path, far cheaper than triangles on
    // the software renderer; anything turned goes through the geometry.
    if (tex && c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x &&
        uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[2].x && uv[1].x == uv[3].x) {
        void* t = tex->drawableFor(sdl_, generation_, keepsFrame_);
        if (!t) return;
        Vec2 p0 = view_->designToFrame(c[2]), p1 = view_->designToFrame(c[1]);  // top-left, bottom-right
        float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
        float v0 = std::min(uv[0].y, uv[2].y), v1 = std::max(uv[0].y, uv[2].y);
        int flip = SDL_FLIP_NONE;
        if ((uv[1].x < uv[0].x) != (c[1].x < c[0].x)) flip |= SDL_FLIP_HORIZONTAL;
        if ((uv[0].y < uv[2].y) != (p0.y > p1.y)) flip |= SDL_FLIP_VERTICAL;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        Command q;
        q.kind = Command::Kind::Copy;
        q.blend = blend;
        q.flip = static_cast<uint8_t>(flip);
        q.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
        q.dst = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        if (q.src.w <= 0 || q.src.h <= 0 || !(q.dst.w > 0 && q.dst.h > 0)) return;
        if (keepsFrame_) {
            // The software renderer places a copy on whole pixels, truncating;
            // recorded so, a picture moving by less than a pixel a frame
            // records the same frame until it has moved a whole pixel.
            q.dst = {static_cast<float>(static_cast<int>(q.dst.x)), static_cast<float>(static_cast<int>(q.dst.y)),
                     static_cast<float>(static_cast<int>(q.dst.w)), static_cast<float>(static_cast<int>(q.dst.h))};
            if (q.dst.w <= 0 || q.dst.h <= 0) return;
        }
        q.color = {color.r, color.g, color.b, color.a};
        q.drawable = t;
        q.texSerial = tex->serial();
        q.texVersion = tex->version();
        q.opaque = tex->isOpaque() && blend == BlendMode::Normal && color.a == 255;
        q.bounds = outward(q.dst.x, q.dst.y, q.dst.x + q.dst.w, q.dst.y + q.dst.h);
        // The software renderer places copies on whole pixels (truncating) and
        // scales unless the sizes match. A scaled copy would sample
        // differently when clipped, so it is drawn from a copy of that size.
        int w = static_cast<int>(q.dst.w), h = static_cast<int>(q.dst.h);
        bool scaled = w != q.src.w || h != q.src.h;
        if (keepsFrame_ && (scaled || flip != SDL_FLIP_NONE) && w > 0 && h > 0) {
            if (void* sized = scaledCopy(tex, t, &q.src, w, h, flip)) {
                q.drawable = sized;
                q.drawnSrc = {0, 0, w, h};
                q.drawnFlip = SDL_FLIP_NONE;
                scaled = false;
            }
        }
        // A mirrored copy is scaled whole before it is clipped. Which way it
        // is drawn is part of what is drawn: the ways differ in rounding.
        q.exact = !scaled || flip != SDL_FLIP_NONE;
        q.viaCopy = q.drawnFlip >= 0;
        record(q);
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

void Renderer::pushClipRect(const Rect& d) {
    Vec2 a = view_->designToFrame(d.origin);
    Vec2 b = view_->designToFrame({d.maxX(), d.maxY()});
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    PixelRect px{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                 std::max(0, static_cast<int>(std::ceil(std::fabs(b.x - a.x)))),
                 std::max(0, static_cast<int>(std::ceil(std::fabs(b.y - a.y))))};
    if (!clips_.empty()) px = px.intersection(clips_.back());
    clips_.push_back(px);
}

void Renderer::popClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::pushLayer() {
    Command c;
    c.kind = Command::Kind::PushLayer;
    openLayers_.push_back(current_->commands.size());
    record(c);
}

void Renderer::popLayerMasked(const std::function<void()>& drawStencil, bool inverted, float threshold) {
    if (openLayers_.empty()) return;
    size_t open = openLayers_.back();
    auto& cmds = current_->commands;
    // The result lies within what the layer's content drew: masking only takes away.
    PixelRect content;
    for (size_t i = open + 1; i < cmds.size(); ++i) content = content.united(cmds[i].bounds);
    Command s;
    s.kind = Command::Kind::Stencil;
    record(s);
    if (drawStencil) drawStencil();
    openLayers_.pop_back();
    Command p;
    p.kind = Command::Kind::PopLayer;
    p.inverted = inverted;
    p.threshold = threshold;
    p.bounds = content;
    record(p);
    cmds[open].bounds = cmds.back().bounds;
    cmds[open].layerEnd = cmds.size() - 1;
}

Damage Renderer::findDamage() {
    const Recording &now = *current_, &before = *previous_;
    Size f = now.frame;
    Damage damage({0, 0, static_cast<int>(f.width), static_cast<int>(f.height)});
    if (!keepsFrame_ || invalid_ || now.frame != before.frame || !(now.clear == before.clear)) {
        // Drawn whole, unless nothing at all changed where that is known.
        bool unchanged = !invalid_ && now.frame == before.frame && now.clear == before.clear &&
                         now.commands.size() == before.commands.size();
        for (size_t i = 0; unchanged && i < now.commands.size(); ++i) unchanged = now.same(i, before, i);
        if (!unchanged) damage.addAll();
        return damage;
    }
    const auto &a = before.commands, &b = now.commands;
    size_t n = std::min(a.size(), b.size()), head = 0;
    while (head < n && now.same(head, before, head)) ++head;
    if (a.size() == b.size()) {
        // The same shape of frame: what changed is where the pairs differ.
        for (size_t i = head; i < n; ++i)
            if (!now.same(i, before, i)) {
                damage.add(a[i].bounds);
                damage.add(b[i].bounds);
            }
    } else {
        // Something came or went: all between the common start and end.
        size_t tail = 0;
        while (tail < n - head && now.same(b.size() - 1 - tail, before, a.size() - 1 - tail)) ++tail;
        for (size_t i = head; i < a.size() - tail; ++i) damage.add(a[i].bounds);
        for (size_t i = head; i < b.size() - tail; ++i) damage.add(b[i].bounds);
    }
    // What cannot be drawn in part is drawn whole wherever damage touches it;
    // that can touch more of them, so repeat until nothing grows.
    for (int round = 0; !damage.empty(); ++round) {
        if (round == 8) {
            damage.addAll();
            break;
        }
        bool grew = false;
        for (auto& c : b)
            if (!c.exact && damage.intersects(c.bounds) && !damage.covers(c.bounds)) {
                damage.add(c.bounds);
                grew = true;
            }
        if (!grew) break;
    }
    return damage;
}

void Renderer::endFrame() {
    lastDrawCalls_ = static_cast<int>(current_->commands.size());
    while (!openLayers_.empty()) popLayerMasked({}, false, 1);  // a layer left open is closed empty-stencilled
    lastDamage_ = findDamage();
    invalid_ = false;
    for (auto& r : lastDamage_.rects()) drawRegion(r);
    ++frameNumber_;
    dropOldScaledCopies();
    seenBefore_.swap(seenNow_);
    seenNow_.clear();
    SDL_SetRenderTarget(R(sdl_), nullptr);
    SDL_RenderSetClipRect(R(sdl_), nullptr);
}

void* Renderer::scaledCopy(const Texture* tex, void* drawable, const void* srcRect, int w, int h, int flip) {
    const SDL_Rect& src = *static_cast<const SDL_Rect*>(srcRect);
    for (auto& c : scaled_)
        if (c.serial == tex->serial() && c.version == tex->version() && c.w == w && c.h == h && c.flip == flip &&
            c.src.x == src.x && c.src.y == src.y && c.src.w == src.w && c.src.h == src.h) {
            c.lastUsed = frameNumber_;
            return c.texture;
        }
    if (static_cast<size_t>(w) * h * 4 > kScaledBudget) return nullptr;
    // A copy is made for a size drawn two frames running; a picture whose
    // size changes every frame (being scaled by an action) is drawn whole
    // each frame anyway, and scaled by the renderer.
    ScaledKey key{tex->serial(), tex->version(), src.x, src.y, src.w, src.h, w, h, flip};
    seenNow_.push_back(key);
    if (std::find(seenBefore_.begin(), seenBefore_.end(), key) == seenBefore_.end()) return nullptr;
    SDL_Texture* out = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!out) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(T(drawable), nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(out, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, tex->width(), tex->height(), 32, fromPitch,
                                                                SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, SDL_PIXELFORMAT_ARGB8888);
            if (a && b) {
                SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE);
                SDL_Rect whole{0, 0, w, h};
                ok = (w == src.w && h == src.h) ? SDL_BlitSurface(a, &src, b, &whole) == 0
                                                : SDL_SoftStretchLinear(a, &src, b, &whole) == 0;
                if (ok) mirror(static_cast<uint32_t*>(to), w, h, toPitch / 4, flip);
            }
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
            SDL_UnlockTexture(out);
        }
        SDL_UnlockTexture(T(drawable));
    }
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    scaled_.push_back({tex->serial(), tex->version(), src, w, h, flip, out, frameNumber_});
    return out;
}

void Renderer::dropOldScaledCopies() {
    size_t bytes = 0;
    for (auto& c : scaled_) bytes += static_cast<size_t>(c.w) * c.h * 4;
    // Oldest first: the list is in order of making, and use refreshes an entry's age only.
    std::stable_sort(scaled_.begin(), scaled_.end(),
                     [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
    size_t i = 0;
    while (i < scaled_.size() && (scaled_[i].lastUsed + kScaledFrames < frameNumber_ || bytes > kScaledBudget)) {
        bytes -= static_cast<size_t>(scaled_[i].w) * scaled_[i].h * 4;
        SDL_DestroyTexture(scaled_[i].texture);
        ++i;
    }
    scaled_.erase(scaled_.begin(), scaled_.begin() + static_cast<long>(i));
}

void Renderer::fill(const PixelRect& r, Color4B c) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawBlendMode(R(sdl_), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(R(sdl_), c.r, c.g, c.b, c.a);
    setClip(R(sdl_), r);
    SDL_RenderFillRect(R(sdl_), &rect);
}

void Renderer::drawRegion(const PixelRect& region) {
    SDL_SetRenderTarget(R(sdl_), nullptr);
    // Clearing is wasted where the first thing drawn there is an opaque
    // picture covering all of it (a screen's background).
    bool covered = false;
    for (const Command& c : current_->commands) {
        if (!c.bounds.intersects(region)) continue;
        if (c.kind == Command::Kind::Copy && c.opaque) {
            // Where the software renderer puts a copy: truncated to whole pixels.
            PixelRect at{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                         static_cast<int>(c.dst.h)};
            covered = at.contains(region) && (!c.clipped || c.clip.contains(region));
        }
        break;
    }
    if (!covered) fill(region, current_->clear);
    runLayer(0, region, 0, nullptr);
}

// Runs commands from `begin` onto `target` (null: the frame) up to the end
// of the layer part they are in, or of the frame; answers where it stopped.
size_t Renderer::runLayer(size_t begin, const PixelRect& region, int depth, void* target) {
    auto& cmds = current_->commands;
    SDL_SetRenderTarget(R(sdl_), T(target));
    size_t i = begin;
    while (i < cmds.size()) {
        const Command& c = cmds[i];
        switch (c.kind) {
            case Command::Kind::Geometry:
            case Command::Kind::Copy:
                if (c.bounds.intersects(region)) runDraw(c, region, target);
                ++i;
                break;
            case Command::Kind::PushLayer: {
                void* content = layerTexture(depth);
                void* stencil = layerTexture(depth + 1);
                if (!c.bounds.intersects(region) || !content || !stencil) {
                    i = c.layerEnd + 1;
                    break;
                }
                PixelRect area = c.bounds.intersection(region);
                SDL_SetRenderTarget(R(sdl_), T(content));
                fill(area, {0, 0, 0, 0});
                size_t at = runLayer(i + 1, area, depth + 2, content);  // stops at the stencil
                SDL_SetRenderTarget(R(sdl_), T(stencil));
                fill(area, {0, 0, 0, 0});
                at = runLayer(at + 1, area, depth + 2, stencil);  // stops at the pop
                composeMasked(content, stencil, cmds[at], area, target);
                i = at + 1;
                break;
            }
            case Command::Kind::Stencil:
            case Command::Kind::PopLayer: return i;
        }
    }
    return i;
}

bool Renderer::blendOntoFrame(const Command& c, const PixelRect& clip) {
    const SDL_Rect& src = c.drawnFlip < 0 ? c.src : c.drawnSrc;
    int flip = c.drawnFlip < 0 ? c.flip : c.drawnFlip;
    int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);
    bool scaled = w != src.w || h != src.h;
    if (flip != SDL_FLIP_NONE || w <= 0 || h <= 0) return false;
    void* px = nullptr;
    int pitch = 0;
    SDL_Texture* t = T(c.drawable);
    int tw = 0, th = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(t, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) return false;
    detail::PixelBuffer from{static_cast<uint32_t*>(px), tw, th, pitch / 4};
    SDL_Rect part = src;
    if (scaled) {
        // Scaled as its scaled copy would be (see scaledCopy), into scratch
        // memory, so both ways give the same pixels.
        scratch_.resize(static_cast<size_t>(w) * h);
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(px, tw, th, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(scratch_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect whole{0, 0, w, h};
        bool ok = a && b && SDL_SoftStretchLinear(a, &src, b, &whole) == 0;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        if (!ok) {
            SDL_UnlockTexture(t);
            return false;
        }
        from = {scratch_.data(), w, h, w};
        part = whole;
    }
    SDL_RenderFlush(R(sdl_));  // what SDL still has to draw goes first
    auto* frame = static_cast<SDL_Surface*>(frameSurface_);
    detail::PixelBuffer to{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
    detail::blendCopy(from, part.x, part.y, w, h, to, static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), clip,
                      {c.color.r, c.color.g, c.color.b, c.color.a},
                      c.blend == BlendMode::Additive ? detail::BlendOp::Add : detail::BlendOp::Normal, c.opaque);
    SDL_UnlockTexture(t);
    return true;
}

void Renderer::runDraw(const Command& c, const PixelRect& region, void* target) {
    PixelRect clip = c.clipped ? c.clip.intersection(region) : region;
    if (clip.empty()) return;
    // Plain copies onto the frame itself are blended here, several pixels at a time.
    if (c.kind == Command::Kind::Copy && !target && frameSurface_ && blendOntoFrame(c, clip)) return;
    setClip(R(sdl_), clip);
    SDL_Texture* t = T(c.drawable);
    if (c.kind == Command::Kind::Copy) {
        SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : toSdl(c.blend));
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        const SDL_Rect* src = c.drawnFlip < 0 ? &c.src : &c.drawnSrc;
        int flip = c.drawnFlip < 0 ? c.flip : c.drawnFlip;
        // The mirrored copy goes through SDL's general path, far slower than a plain copy.
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(R(sdl_), t, src, &c.dst);
        else SDL_RenderCopyExF(R(sdl_), t, src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        return;
    }
    if (t) SDL_SetTextureBlendMode(t, toSdl(c.blend));
    else SDL_SetRenderDrawBlendMode(R(sdl_), toSdl(c.blend));
    auto& rec = *current_;
    SDL_RenderGeometry(R(sdl_), t, &rec.vertices[c.vertexBegin], c.vertexCount,
                       c.indexCount ? &rec.indices[c.indexBegin] : nullptr, c.indexCount);
}

void* Renderer::layerTexture(int depth) {
    if (static_cast<size_t>(depth) >= layerPool_.size()) layerPool_.resize(depth + 1, nullptr);
    Size f = view_->getFrameSize();
    int w = std::max(1, static_cast<int>(f.width)), h = std::max(1, static_cast<int>(f.height));
    void*& slot = layerPool_[depth];
    if (slot) {
        int tw = 0, th = 0;
        SDL_QueryTexture(T(slot), nullptr, nullptr, &tw, &th);
        if (tw == w && th == h) return slot;
        SDL_DestroyTexture(T(slot));
    }
    slot = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!slot) log::warn("renderer: no offscreen layer: %s", SDL_GetError());
    else SDL_SetTextureBlendMode(T(slot), SDL_BLENDMODE_BLEND);
    return slot;
}

void Renderer::composeMasked(void* contentTex, void* stencilTex, const Command& pop, const PixelRect& area,
                             void* target) {
    SDL_Texture *content = T(contentTex), *stencil = T(stencilTex);
    bool inverted = pop.inverted;
    SDL_BlendMode mask = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA,
        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_Texture* result = content;
    SDL_Rect from = rect;
    SDL_Texture* made = nullptr;
    if (pop.threshold >= 1.f && SDL_SetTextureBlendMode(stencil, mask) == 0) {
        SDL_SetRenderTarget(R(sdl_), content);
        setClip(R(sdl_), area);
        SDL_RenderCopy(R(sdl_), stencil, &rect, &rect);
        SDL_SetTextureBlendMode(stencil, SDL_BLENDMODE_BLEND);
    } else {
        // Renderers without custom blending (the software one) combine here,
        // over the part being drawn only.
        std::vector<uint8_t> a(static_cast<size_t>(area.w) * area.h * 4), b(a.size());
        SDL_SetRenderTarget(R(sdl_), content);
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        SDL_RenderReadPixels(R(sdl_), &rect, SDL_PIXELFORMAT_RGBA32, a.data(), area.w * 4);
        SDL_SetRenderTarget(R(sdl_), stencil);
        SDL_RenderSetClipRect(R(sdl_), nullptr);
        SDL_RenderReadPixels(R(sdl_), &rect, SDL_PIXELFORMAT_RGBA32, b.data(), area.w * 4);
        int limit = pop.threshold >= 1.f ? 0 : static_cast<int>(pop.threshold * 255.f);
        for (size_t i = 0; i < a.size(); i += 4) {
            bool covered = b[i + 3] > limit;
            if (covered == inverted) a[i] = a[i + 1] = a[i + 2] = a[i + 3] = 0;
        }
        made = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
        if (made) {
            SDL_UpdateTexture(made, nullptr, a.data(), area.w * 4);
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
            result = made;
            from = {0, 0, area.w, area.h};
        }
    }
    // Drawn where the layer was opened, under the clip it was opened with.
    SDL_SetRenderTarget(R(sdl_), T(target));
    PixelRect clip = pop.clipped ? pop.clip.intersection(area) : area;
    if (!clip.empty()) {
        setClip(R(sdl_), clip);
        SDL_RenderCopy(R(sdl_), result, &from, &rect);
    }
    if (made) SDL_DestroyTexture(made);
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_SetRenderTarget(R(sdl_), nullptr);
    SDL_RenderSetClipRect(R(sdl_), nullptr);
    if (SDL_GetRendererOutputSize(R(sdl_), &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    return SDL_RenderReadPixels(R(sdl_), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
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
