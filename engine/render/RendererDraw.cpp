// Drawing a recorded frame: the regions that changed, clipped, with the
// offscreen layers of stencil clips, scaled copies of pictures and the
// frame's own blending of plain copies.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/render/detail/AffineBlit.h"
#include "engine/render/detail/Bands.h"
#include "engine/render/detail/Blend.h"
#include "engine/render/detail/Recording.h"
#include "engine/sys/Log.h"
#include "engine/sys/Memory.h"

namespace engine {

using detail::R;
using detail::T;
using detail::toSdl;

namespace {
void setClip(SDL_Renderer* r, const PixelRect& c) {
    SDL_Rect rect{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(r, &rect);
}
}  // namespace

namespace {
// What the scaled copies may hold at most, and for how many frames one
// nothing draws is kept.
constexpr size_t kScaledBudget = 8u << 20;
constexpr unsigned long long kScaledFrames = 30;
// Dropping this much at once is worth giving it back to the system.
constexpr size_t kReleasedMuch = 1u << 20;
// Pixels of scratch kept between draws: enough for pictures scaled on the fly every frame.
constexpr size_t kScratchKept = 256u << 10;

void mirror(uint32_t* px, int w, int h, int pitch, int flip) {
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) std::reverse(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + w);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px + static_cast<size_t>(y) * pitch, px + static_cast<size_t>(y) * pitch + w,
                             px + static_cast<size_t>(h - 1 - y) * pitch);
}
// Fills a w x h picture from the part `src` of a sheet where it is stored
// turned: the picture's x runs along the sheet's y, its y along the sheet's
// x (directions by `how`, see scaledCopy); sampled bilinearly within the part.
void turn(const uint32_t* from, int fromPitch, const SDL_Rect& src, uint32_t* to, int toPitch, int w, int h, int how) {
    auto texel = [&](int x, int y) {
        x = std::clamp(x, src.x, src.x + src.w - 1);
        y = std::clamp(y, src.y, src.y + src.h - 1);
        return from[static_cast<size_t>(y) * fromPitch + x];
    };
    auto mix = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, float fx, float fy) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            float top = ((a >> shift) & 255) * (1 - fx) + ((b >> shift) & 255) * fx;
            float bottom = ((c >> shift) & 255) * (1 - fx) + ((d >> shift) & 255) * fx;
            out |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
        }
        return out;
    };
    for (int j = 0; j < h; ++j) {
        float b = (j + 0.5f) / h;
        float u = src.x + src.w * ((how & 2) ? b : 1 - b) - 0.5f;
        int ui = static_cast<int>(std::floor(u));
        float fu = u - ui;
        for (int i = 0; i < w; ++i) {
            float a = (i + 0.5f) / w;
            float v = src.y + src.h * ((how & 1) ? a : 1 - a) - 0.5f;
            int vi = static_cast<int>(std::floor(v));
            float fv = v - vi;
            to[static_cast<size_t>(j) * toPitch + i] =
                mix(texel(ui, vi), texel(ui + 1, vi), texel(ui, vi + 1), texel(ui + 1, vi + 1), fu, fv);
        }
    }
}

// Pixels of `pitch` bytes a row seen as a surface, for SDL's blitters; the
// caller frees it (the pixels stay).
SDL_Surface* surfaceOver(void* pixels, int w, int h, int pitch) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

// The part `src` of `from` scaled bilinearly onto the whole of `to`. A
// scaled copy and a picture scaled for a single draw are both made here, so
// drawing one or the other gives the same pixels.
bool stretchPart(SDL_Surface* from, const SDL_Rect& src, SDL_Surface* to) {
    SDL_Rect whole{0, 0, to->w, to->h};
    return SDL_SoftStretchLinear(from, &src, to, &whole) == 0;
}

template <class Copy>
size_t bytesHeld(const std::vector<Copy>& copies) {
    size_t bytes = 0;
    for (auto& c : copies) bytes += c.bytes();
    return bytes;
}

// Drops copies, least lately used first, while `old(lastUsed, bytes held)`
// holds for the next one.
template <class Copy, class Old>
void dropOldest(std::vector<Copy>& copies, const Old& old) {
    size_t bytes = bytesHeld(copies);
    // Oldest first: the list is in order of making, and use refreshes an entry's age only.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.lastUsed < b.lastUsed; });
    size_t i = 0;
    while (i < copies.size() && old(copies[i].lastUsed, bytes)) {
        bytes -= copies[i].bytes();
        copies[i].release();
        ++i;
    }
    copies.erase(copies.begin(), copies.begin() + static_cast<long>(i));
}
}  // namespace

SDL_Texture* Renderer::scaledCopy(const Texture* tex, SDL_Texture* drawable, const void* srcRect, int w, int h, int flip) {
    const SDL_Rect& src = *static_cast<const SDL_Rect*>(srcRect);
    const ScaledKey key{tex->serial(), tex->version(), src.x, src.y, src.w, src.h, w, h, flip};
    for (auto& c : scaled_)
        if (c.key == key) {
            c.lastUsed = frameNumber_;
            return c.texture;
        }
    if (static_cast<size_t>(w) * h * 4 > kScaledBudget) return nullptr;
    // A copy is made for a size drawn two frames running; a picture whose
    // size changes every frame (being scaled by an action) is drawn whole
    // each frame anyway, and scaled by the renderer.
    seenNow_.push_back(key);
    if (std::find(seenBefore_.begin(), seenBefore_.end(), key) == seenBefore_.end()) return nullptr;
    SDL_Texture* out = SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!out) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(T(drawable), nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(out, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* a = surfaceOver(from, tex->width(), tex->height(), fromPitch);
            SDL_Surface* b = surfaceOver(to, w, h, toPitch);
            if (a && b && (flip & kTurned)) {
                turn(static_cast<const uint32_t*>(from), fromPitch / 4, src, static_cast<uint32_t*>(to), toPitch / 4, w,
                     h, flip);
                ok = true;
            } else if (a && b) {
                SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE);
                SDL_Rect whole{0, 0, w, h};
                ok = (w == src.w && h == src.h) ? SDL_BlitSurface(a, &src, b, &whole) == 0 : stretchPart(a, src, b);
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
    scaled_.push_back({key, out, frameNumber_});
    return out;
}

size_t Renderer::copiesHeld() const {
    size_t layers = 0;
    for (SDL_Texture* t : layerPool_) {
        int w = 0, h = 0;
        if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0) layers += static_cast<size_t>(w) * h * 4;
    }
    return bytesHeld(scaled_) + bytesHeld(framed_) + layers;
}

void Renderer::dropOldScaledCopies() {
    // Past the budget, copies drawn in the last frame still stay: dropping
    // one that every frame draws makes it again every frame.
    auto old = [this](unsigned long long lastUsed, size_t bytes) {
        return lastUsed + kScaledFrames < frameNumber_ || (bytes > kScaledBudget && lastUsed + 1 < frameNumber_);
    };
    const size_t held = copiesHeld();
    dropOldest(scaled_, old);
    dropOldest(framed_, old);
    // A stencil clip shown once (a lesson's spotlight) held two pictures of
    // the whole frame for the rest of the run.
    for (size_t depth = 0; depth < layerPool_.size(); ++depth)
        if (layerPool_[depth] && layerUsed_[depth] + kScaledFrames < frameNumber_) {
            SDL_DestroyTexture(layerPool_[depth]);
            layerPool_[depth] = nullptr;
        }
    if (held - copiesHeld() >= kReleasedMuch) memory::releaseFreed();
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
        if ((c.kind == Command::Kind::Copy || c.kind == Command::Kind::Fill || c.kind == Command::Kind::Quad) &&
            c.opaque) {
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
size_t Renderer::runLayer(size_t begin, const PixelRect& region, int depth, SDL_Texture* target) {
    auto& cmds = current_->commands;
    SDL_SetRenderTarget(R(sdl_), T(target));
    size_t i = begin;
    while (i < cmds.size()) {
        const Command& c = cmds[i];
        switch (c.kind) {
            case Command::Kind::Geometry:
            case Command::Kind::Copy:
            case Command::Kind::Fill:
            case Command::Kind::Quad:
                if (c.bounds.intersects(region)) {
                    if (!target && frameSurface_ && detail::Bands::instance().threads() > 1) {
                        if (size_t end = drawInBands(i, region); end > i) {
                            i = end;
                            break;
                        }
                    }
                    runDraw(c, region, target);
                }
                ++i;
                break;
            case Command::Kind::PushLayer: {
                SDL_Texture* content = layerTexture(depth);
                SDL_Texture* stencil = layerTexture(depth + 1);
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
        // Scaled as its scaled copy would be, into scratch memory.
        scratch_.resize(static_cast<size_t>(w) * h);
        SDL_Surface* a = surfaceOver(px, tw, th, pitch);
        SDL_Surface* b = surfaceOver(scratch_.data(), w, h, w * 4);
        bool ok = a && b && stretchPart(a, src, b);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        if (!ok) {
            SDL_UnlockTexture(t);
            return false;
        }
        from = {scratch_.data(), w, h, w};
        part = {0, 0, w, h};
    }
    SDL_RenderFlush(R(sdl_));  // what SDL still has to draw goes first
    auto* frame = static_cast<SDL_Surface*>(frameSurface_);
    detail::PixelBuffer to{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
    detail::blendCopy(from, part.x, part.y, w, h, to, static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), clip,
                      {c.color.r, c.color.g, c.color.b, c.color.a},
                      c.blend == BlendMode::Additive ? detail::BlendOp::Add : detail::BlendOp::Normal, c.opaque);
    SDL_UnlockTexture(t);
    // A large picture is scaled so for a frame or two, until its scaled copy
    // exists: its scratch (a level's backdrop took 6.5 MB) is not kept.
    if (scratch_.size() > kScratchKept) std::vector<uint32_t>().swap(scratch_);
    return true;
}

const Renderer::FramedCopy* Renderer::framedCopy(const Command& c, const void* pixels, int w, int h, int pitch) {
    PixelRect part{c.src.x, c.src.y, c.src.w, c.src.h};
    auto matches = [&](const FramedCopy& f) {
        return f.serial == c.texSerial && f.version == c.texVersion && f.part == part;
    };
    // Many quads in a row draw the same picture (particles, a board's bubbles).
    if (lastFramed_ >= framed_.size() || !matches(framed_[lastFramed_])) {
        auto found = std::find_if(framed_.begin(), framed_.end(), matches);
        if (found == framed_.end()) {
            if (part.empty() || !PixelRect{0, 0, w, h}.contains(part)) return nullptr;
            FramedCopy copy;
            copy.serial = c.texSerial, copy.version = c.texVersion, copy.part = part;
            copy.picture.frame({static_cast<uint32_t*>(const_cast<void*>(pixels)), w, h, pitch}, part);
            framed_.push_back(std::move(copy));
            found = framed_.end() - 1;
        }
        lastFramed_ = static_cast<size_t>(found - framed_.begin());
    }
    framed_[lastFramed_].lastUsed = frameNumber_;
    return &framed_[lastFramed_];
}

void Renderer::drawTurned(const Command& c, const PixelRect& clip, SDL_Texture* target) {
    SDL_Texture* t = T(c.drawable);
    void* px = nullptr;
    int pitch = 0, tw = 0, th = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(t, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return;
    if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) return;
    const FramedCopy* framed = framedCopy(c, px, tw, th, pitch / 4);
    SDL_UnlockTexture(t);
    if (!framed) return;
    detail::TexturedQuad q;
    const SDL_Vertex* v = &current_->vertices[c.vertexBegin];
    for (int i = 0; i < 4; ++i) {
        q.x[i] = v[i].position.x, q.y[i] = v[i].position.y;
        q.u[i] = v[i].tex_coord.x - static_cast<float>(c.src.x), q.v[i] = v[i].tex_coord.y - static_cast<float>(c.src.y);
    }
    detail::Tint tint{c.color.r, c.color.g, c.color.b, c.color.a};
    auto op = c.blend == BlendMode::Additive ? detail::BlendOp::Add : detail::BlendOp::Normal;
    if (!target) {
        SDL_RenderFlush(R(sdl_));  // what SDL still has to draw goes first
        auto* frame = static_cast<SDL_Surface*>(frameSurface_);
        detail::PixelBuffer to{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
        detail::blendQuad(framed->picture, q, to, 0, 0, clip, tint, op);
        return;
    }
    // An offscreen layer's pixels cannot be reached: the picture is drawn
    // alone onto transparent pixels, which are then blended onto the layer
    // as the picture itself would be.
    PixelRect area = clip.intersection(c.bounds);
    if (area.empty()) return;
    SDL_Texture* alone =
        SDL_CreateTexture(R(sdl_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    void* to = nullptr;
    int toPitch = 0;
    if (alone && SDL_LockTexture(alone, nullptr, &to, &toPitch) == 0) {
        for (int y = 0; y < area.h; ++y) std::memset(static_cast<uint8_t*>(to) + y * toPitch, 0, area.w * 4u);
        detail::PixelBuffer buf{static_cast<uint32_t*>(to), area.w, area.h, toPitch / 4};
        detail::blendQuad(framed->picture, q, buf, area.x, area.y, area, tint, detail::BlendOp::Replace);
        SDL_UnlockTexture(alone);
        SDL_SetTextureBlendMode(alone, toSdl(c.blend));
        SDL_Rect rect{area.x, area.y, area.w, area.h};
        setClip(R(sdl_), area);
        SDL_RenderCopy(R(sdl_), alone, nullptr, &rect);
    }
    if (alone) SDL_DestroyTexture(alone);
}

void Renderer::runDraw(const Command& c, const PixelRect& region, SDL_Texture* target) {
    PixelRect clip = c.clipped ? c.clip.intersection(region) : region;
    if (clip.empty()) return;
    // Plain copies onto the frame itself are blended here, several pixels at a time.
    if (c.kind == Command::Kind::Copy && !target && frameSurface_ && blendOntoFrame(c, clip)) return;
    if (c.kind == Command::Kind::Quad) {
        drawTurned(c, clip, target);
        return;
    }
    if (c.kind == Command::Kind::Fill && !target && frameSurface_) {
        // Blended by our own code: SDL's blended fill takes one pixel at a time.
        SDL_RenderFlush(R(sdl_));  // what SDL still has to draw goes first
        auto* frame = static_cast<SDL_Surface*>(frameSurface_);
        detail::PixelBuffer to{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
        detail::Tint colour{c.color.r, c.color.g, c.color.b, c.color.a};
        detail::blendFill(to, c.bounds, clip, colour,
                          c.opaque ? detail::BlendOp::Replace
                                   : (c.blend == BlendMode::Additive ? detail::BlendOp::Add : detail::BlendOp::Normal));
        return;
    }
    setClip(R(sdl_), clip);
    if (c.kind == Command::Kind::Fill) {
        PixelRect at = c.bounds.intersection(clip);
        SDL_Rect rect{at.x, at.y, at.w, at.h};
        SDL_SetRenderDrawBlendMode(R(sdl_), c.opaque ? SDL_BLENDMODE_NONE : toSdl(c.blend));
        SDL_SetRenderDrawColor(R(sdl_), c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(R(sdl_), &rect);
        return;
    }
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

namespace {
// Below this many pixels a run of commands is drawn on the calling thread:
// waking the workers costs more than they would save.
constexpr long long kBandPixels = 96 * 96 * 4;
// Bands are at least this many rows, and a few per thread, so that a band
// heavier than the rest (a dialog's panel) does not keep the others waiting.
constexpr int kBandRows = 24;
constexpr int kBandsPerThread = 3;
}  // namespace

bool Renderer::bandItem(const Command& c, const PixelRect& region, BandItem& out) {
    out = BandItem{};
    out.kind = c.kind;
    out.clip = c.clipped ? c.clip.intersection(region) : region;
    out.tint = {c.color.r, c.color.g, c.color.b, c.color.a};
    out.op = c.blend == BlendMode::Additive ? detail::BlendOp::Add : detail::BlendOp::Normal;
    if (c.kind == Command::Kind::Fill) {
        out.rect = c.bounds;
        if (c.opaque) out.op = detail::BlendOp::Replace;
        return true;
    }
    SDL_Texture* t = T(c.drawable);
    int tw = 0, th = 0, pitch = 0;
    Uint32 format = 0;
    void* px = nullptr;
    if (!t || SDL_QueryTexture(t, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (c.kind == Command::Kind::Copy) {
        // Only what blendOntoFrame draws without scaling it first.
        const SDL_Rect& src = c.drawnFlip < 0 ? c.src : c.drawnSrc;
        int flip = c.drawnFlip < 0 ? c.flip : c.drawnFlip;
        int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);
        if (flip != SDL_FLIP_NONE || w <= 0 || h <= 0 || w != src.w || h != src.h) return false;
        // The software renderer's texture is a picture in memory: its pixels
        // stay where they are after the lock, and nothing writes them while
        // the frame is drawn.
        if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) return false;
        SDL_UnlockTexture(t);
        out.from = {static_cast<uint32_t*>(px), tw, th, pitch / 4};
        out.sx = src.x, out.sy = src.y, out.w = w, out.h = h;
        out.dx = static_cast<int>(c.dst.x), out.dy = static_cast<int>(c.dst.y);
        out.opaque = c.opaque;
        return true;
    }
    if (c.kind != Command::Kind::Quad) return false;
    if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) return false;
    const FramedCopy* framed = framedCopy(c, px, tw, th, pitch / 4);
    SDL_UnlockTexture(t);
    if (!framed) return false;
    out.framed = lastFramed_;  // its place: the list may still grow before the bands are drawn
    const SDL_Vertex* v = &current_->vertices[c.vertexBegin];
    for (int i = 0; i < 4; ++i) {
        out.quad.x[i] = v[i].position.x, out.quad.y[i] = v[i].position.y;
        out.quad.u[i] = v[i].tex_coord.x - static_cast<float>(c.src.x);
        out.quad.v[i] = v[i].tex_coord.y - static_cast<float>(c.src.y);
    }
    return true;
}

void Renderer::drawBandItem(const BandItem& item, const PixelRect& band) {
    PixelRect clip = item.clip.intersection(band);
    if (clip.empty()) return;
    auto* frame = static_cast<SDL_Surface*>(frameSurface_);
    detail::PixelBuffer to{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
    switch (item.kind) {
        case Command::Kind::Fill: detail::blendFill(to, item.rect, clip, item.tint, item.op); break;
        case Command::Kind::Copy:
            detail::blendCopy(item.from, item.sx, item.sy, item.w, item.h, to, item.dx, item.dy, clip, item.tint,
                              item.op, item.opaque);
            break;
        case Command::Kind::Quad:
            detail::blendQuad(framed_[item.framed].picture, item.quad, to, 0, 0, clip, item.tint, item.op);
            break;
        default: break;
    }
}

// Draws the commands from `begin` that our own code draws onto the frame,
// up to the first it does not, in bands at once; answers where it stopped
// (`begin` when it drew none).
size_t Renderer::drawInBands(size_t begin, const PixelRect& region) {
    auto& cmds = current_->commands;
    bandItems_.clear();
    long long pixels = 0;
    size_t i = begin;
    for (; i < cmds.size(); ++i) {
        const Command& c = cmds[i];
        if (c.kind != Command::Kind::Copy && c.kind != Command::Kind::Fill && c.kind != Command::Kind::Quad) break;
        if (!c.bounds.intersects(region)) continue;
        BandItem item;
        if (!bandItem(c, region, item)) break;
        PixelRect at = c.bounds.intersection(item.clip);
        if (at.empty()) continue;
        pixels += at.area();
        bandItems_.push_back(item);
    }
    if (i == begin) return begin;
    SDL_RenderFlush(R(sdl_));  // what SDL still has to draw goes first
    const int threads = detail::Bands::instance().threads();
    const int count = pixels < kBandPixels ? 1 : std::clamp(region.h / kBandRows, 1, threads * kBandsPerThread);
    detail::Bands::instance().run(count, [&](int b) {
        const int y0 = region.y + static_cast<int>(static_cast<long long>(region.h) * b / count);
        const int y1 = region.y + static_cast<int>(static_cast<long long>(region.h) * (b + 1) / count);
        const PixelRect band{region.x, y0, region.w, y1 - y0};
        for (const BandItem& item : bandItems_) drawBandItem(item, band);
    });
    return i;
}

SDL_Texture* Renderer::layerTexture(int depth) {
    if (static_cast<size_t>(depth) >= layerPool_.size()) {
        layerPool_.resize(depth + 1, nullptr);
        layerUsed_.resize(depth + 1, 0);
    }
    layerUsed_[depth] = frameNumber_;
    Size f = targetSize();
    int w = std::max(1, static_cast<int>(f.width)), h = std::max(1, static_cast<int>(f.height));
    SDL_Texture*& slot = layerPool_[depth];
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

void Renderer::composeMasked(SDL_Texture* contentTex, SDL_Texture* stencilTex, const Command& pop,
                             const PixelRect& area, SDL_Texture* target) {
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

}  // namespace engine
