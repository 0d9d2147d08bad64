#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/render/detail/AffineBlit.h"
#include "engine/render/detail/Recording.h"
#include "engine/sys/Log.h"

namespace engine {

using detail::R;
using detail::T;

namespace {
unsigned gGenerationCounter = 0;
unsigned gLiveGeneration = 0;

// The largest side, in frame pixels, of a piece of a textured quad drawn as
// triangles. SDL's software rasteriser loses the texture coordinates of
// large textured triangles: a tablet's dialog panel read from elsewhere in
// its sheet, and larger ones read outside the picture's memory.
constexpr float kTexturedPiece = 256;

// Whether a copy of `w` x `h` pixels would be large and hold more than the
// part it copies. Small pictures keep their copies: mapping them costs
// more than copying, and their copies little.
bool enlarges(int w, int h, const SDL_Rect& part) {
    constexpr long long kLarge = 256 << 10;  // pixels
    const long long drawn = static_cast<long long>(w) * h;
    return drawn > kLarge && drawn > static_cast<long long>(part.w) * part.h;
}

// Pixels a primitive may touch: its extent rounded outward, and one more
// for the rasterisers' rounding of edges.
// Far beyond any frame, yet the rectangle's size fits an int.
PixelRect outward(float x0, float y0, float x1, float y1) {
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    int l = whole(std::floor(x0)) - 1, t = whole(std::floor(y0)) - 1;
    int r = whole(std::ceil(x1)) + 1, b = whole(std::ceil(y1)) + 1;
    return {l, t, r - l, b - t};
}

// The pixels along one axis whose centres a rectangle from lo to hi
// (lo <= hi) covers, as the rasterisers' triangles take them: the first,
// and one past the last.
std::pair<float, float> centresCovered(float lo, float hi) { return {std::ceil(lo - 0.5f), std::ceil(hi - 0.5f)}; }

// Corners in drawQuad's order (bottom-left, bottom-right, top-left,
// top-right) forming an upright rectangle: the pairs along each side share
// a coordinate. turnedUpright: texture coordinates of a picture stored
// turned in its sheet, whose axes run across the corners' instead.
bool upright(const Vec2 q[4]) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
}
bool turnedUpright(const Vec2 q[4]) {
    return q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[2].y && q[1].y == q[3].y;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdlRenderer, const View* view, SDL_Surface* frameSurface)
    : sdl_(sdlRenderer),
      view_(view),
      frameSurface_(frameSurface),
      generation_(++gGenerationCounter),
      current_(std::make_unique<Recording>()),
      previous_(std::make_unique<Recording>()) {
    gLiveGeneration = generation_;
}

Renderer::~Renderer() {
    // Pictures whose only copy is a drawable of this renderer take it back first.
    Texture::reclaimPixels(generation_);
    for (SDL_Texture* t : layerPool_)
        if (t) SDL_DestroyTexture(T(t));
    for (auto& c : scaled_) SDL_DestroyTexture(c.texture);
    if (gLiveGeneration == generation_) gLiveGeneration = 0;
}

unsigned Renderer::liveGeneration() { return gLiveGeneration; }

void Renderer::setDrawScale(float scale) {
    if (!(scale > 0) || scale == drawScale_) return;
    drawScale_ = scale;
    invalid_ = true;
}

Vec2 Renderer::toTarget(Vec2 design) const {
    Vec2 p = view_->designToFrame(design);
    return {p.x * drawScale_, p.y * drawScale_};
}

Size Renderer::targetSize() const {
    if (auto* s = static_cast<SDL_Surface*>(frameSurface_)) return {static_cast<float>(s->w), static_cast<float>(s->h)};
    Size f = view_->getFrameSize();
    return {f.width * drawScale_, f.height * drawScale_};
}

void Renderer::beginFrame(Color4B clear) {
    std::swap(current_, previous_);
    current_->reset(clear, targetSize());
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

namespace {
// Whether the triangles are pictures in quads, as particles and labels draw
// them: each six indices b, b+1, b+2, b+2, b+1, b+3 over four vertices in
// drawQuad's corner order, of one colour.
bool inQuads(const Vertex2D* v, int n, const int* idx, int ni) {
    if (!idx || ni <= 0 || ni % 6 != 0) return false;
    for (int i = 0; i < ni; i += 6) {
        const int b = idx[i];
        if (b < 0 || b + 3 >= n || idx[i + 1] != b + 1 || idx[i + 2] != b + 2 || idx[i + 3] != b + 2 ||
            idx[i + 4] != b + 1 || idx[i + 5] != b + 3)
            return false;
        for (int k = 1; k < 4; ++k)
            if (!(v[b + k].color == v[b].color)) return false;
    }
    return true;
}
}  // namespace

void Renderer::drawTriangles(const Texture* tex, const Vertex2D* v, int n, const int* idx, int ni, BlendMode blend) {
    if (n <= 0) return;
    // Pictures in quads on the software frame are drawn as turned pictures
    // each, by our own mapping: SDL's triangles cost several times as much,
    // and each quad then damages only where it lies.
    if (tex && frameSurface_ && inQuads(v, n, idx, ni)) {
        for (int i = 0; i < ni; i += 6) {
            const Vertex2D* q = v + idx[i];
            const Vec2 corners[4] = {q[0].position, q[1].position, q[2].position, q[3].position};
            const Vec2 uv[4] = {q[0].texCoord, q[1].texCoord, q[2].texCoord, q[3].texCoord};
            // A quad that is no parallelogram (corners not finite) has nothing sensible to draw.
            recordTurned(tex, corners, uv, q[0].color, blend);
        }
        return;
    }
    Command c;
    c.kind = Command::Kind::Geometry;
    c.blend = blend;
    if (tex) {
        c.drawable = tex->drawableFor(sdl_, generation_, keepsFrame());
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
        Vec2 p = toTarget(v[i].position);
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
    // An upright rectangle of one colour (a coloured layer, a dimming mask)
    // is filled: SDL's software renderer takes several milliseconds for
    // triangles over a whole frame.
    if (!tex && upright(c)) {
        Vec2 p0 = toTarget(c[2]), p1 = toTarget(c[1]);
        // The pixels whose centres it covers, as the triangles would.
        auto [x0, x1] = centresCovered(std::min(p0.x, p1.x), std::max(p0.x, p1.x));
        auto [y0, y1] = centresCovered(std::min(p0.y, p1.y), std::max(p0.y, p1.y));
        if (!(x1 > x0 && y1 > y0)) return;  // empty, or not finite
        // Far outside any frame: held to a size pixels can be counted in.
        constexpr float kFar = 1 << 20;
        x0 = std::clamp(x0, -kFar, kFar), x1 = std::clamp(x1, -kFar, kFar);
        y0 = std::clamp(y0, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
        Command q;
        q.kind = Command::Kind::Fill;
        q.blend = blend;
        q.dst = {x0, y0, x1 - x0, y1 - y0};
        q.color = {color.r, color.g, color.b, color.a};
        q.opaque = blend == BlendMode::Normal && color.a == 255;
        q.bounds = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        record(q);
        return;
    }
    // Upright rectangles take the blit path, far cheaper than triangles on
    // the software renderer; anything turned goes through the geometry.
    if (tex && upright(c) && upright(uv)) {
        SDL_Texture* t = tex->drawableFor(sdl_, generation_, keepsFrame());
        if (!t) return;
        Vec2 p0 = toTarget(c[2]), p1 = toTarget(c[1]);  // top-left, bottom-right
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
        if (keepsFrame()) {
            // A copy is placed on the whole pixels whose centres it covers,
            // so pictures side by side (the pieces of a scale-nine panel)
            // meet without a gap; recorded so, a picture moving by less
            // than a pixel a frame records the same frame until it has
            // moved a whole pixel.
            const auto [x0, x1] = centresCovered(q.dst.x, q.dst.x + q.dst.w);
            const auto [y0, y1] = centresCovered(q.dst.y, q.dst.y + q.dst.h);
            q.dst = {x0, y0, x1 - x0, y1 - y0};
            if (!(q.dst.w > 0 && q.dst.h > 0)) return;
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
        // A copy larger than its part of the picture costs more than the
        // picture (a level's backdrop drawn at 4/3 took 6.5 MB): such a
        // picture is mapped from its own pixels, which samples alike and
        // redraws any part exactly.
        if (keepsFrame() && enlarges(w, h, q.src) && recordTurned(tex, c, uv, color, blend)) return;
        if (keepsFrame() && (scaled || flip != SDL_FLIP_NONE) && w > 0 && h > 0) {
            if (SDL_Texture* sized = scaledCopy(tex, t, &q.src, w, h, flip)) {
                q.drawable = sized;
                q.drawnSrc = {0, 0, w, h};
                q.drawnFlip = SDL_FLIP_NONE;
                scaled = false;
            }
        }
        // Scaled or mirrored with no copy of that size yet (its first frame,
        // or a picture whose size changes every frame, as a dialog zooming
        // in): mapped from its own pixels by our drawing, which redraws any
        // part exactly and is drawn in bands. SDL scaled it on the frame's
        // own thread, and as it could not be drawn in part, all damage
        // touching it grew to cover it.
        if (keepsFrame() && (scaled || flip != SDL_FLIP_NONE) && q.drawnFlip < 0 && recordTurned(tex, c, uv, color, blend))
            return;
        // A mirrored copy is scaled whole before it is clipped. Which way it
        // is drawn is part of what is drawn: the ways differ in rounding.
        q.exact = !scaled || flip != SDL_FLIP_NONE;
        q.viaCopy = q.drawnFlip >= 0;
        record(q);
        return;
    }
    // A picture stored turned in its sheet, shown upright (its texture axes
    // swapped against the frame's): from its second frame on it is copied
    // from a turned copy of its drawn size, as cheap as any plain copy.
    if (tex && keepsFrame() && upright(c) && turnedUpright(uv) && drawTurnedCopy(tex, c, uv, color, blend))
        return;
    // Turned pictures on the software frame are mapped by our own drawing:
    // SDL's triangles cost many times as much, sample without filtering and
    // draw garbage where a large one reaches far past the frame's edges.
    if (tex && frameSurface_ && recordTurned(tex, c, uv, color, blend)) return;
    // SDL's software renderer draws two triangles that form an upright
    // rectangle as a plain copy, which loses a picture stored turned by 90
    // degrees (its texture axes swapped against the quad's). Such quads go
    // as four triangles around the centre, which it rasterises faithfully.
    // Large quads go in pieces small enough for its texture coordinates.
    Vec2 du = uv[1] - uv[0];
    const bool turned = std::fabs(du.y) > std::fabs(du.x);
    Vec2 f0 = toTarget(c[0]);
    float fw = (toTarget(c[1]) - f0).length(), fh = (toTarget(c[2]) - f0).length();
    int cols = tex ? std::max(1, static_cast<int>(std::ceil(fw / kTexturedPiece))) : 1;
    int rows = tex ? std::max(1, static_cast<int>(std::ceil(fh / kTexturedPiece))) : 1;
    if (!(cols * rows <= 4096)) cols = rows = 1;  // a position out of all reason: nothing sensible to cut
    auto at = [](const Vec2 q[4], float a, float b) { return q[0] + (q[1] - q[0]) * a + (q[2] - q[0]) * b; };
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    v.reserve(static_cast<size_t>(cols * rows) * (turned ? 5 : 4));
    idx.reserve(static_cast<size_t>(cols * rows) * (turned ? 12 : 6));
    static const int fan[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    static const int pair[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            const float a0 = static_cast<float>(i) / cols, a1 = static_cast<float>(i + 1) / cols;
            const float b0 = static_cast<float>(j) / rows, b1 = static_cast<float>(j + 1) / rows;
            const float as[4] = {a0, a1, a0, a1}, bs[4] = {b0, b0, b1, b1};
            const int base = static_cast<int>(v.size());
            for (int k = 0; k < 4; ++k) v.push_back({at(c, as[k], bs[k]), color, at(uv, as[k], bs[k])});
            if (turned) {
                v.push_back({(v[base].position + v[base + 3].position) * 0.5f, color,
                             (v[base].texCoord + v[base + 3].texCoord) * 0.5f});
                for (int k : fan) idx.push_back(base + k);
            } else {
                for (int k : pair) idx.push_back(base + k);
            }
        }
    drawTriangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), blend);
}

bool Renderer::drawTurnedCopy(const Texture* tex, const Vec2 c[4], const Vec2 uv[4], Color4B color, BlendMode blend) {
    SDL_Texture* t = tex->drawableFor(sdl_, generation_, keepsFrame());
    if (!t) return false;
    Vec2 f0 = toTarget(c[0]), f1 = toTarget(c[1]), f2 = toTarget(c[2]);
    // The pixels whose centres it covers, as its triangles would: the pieces
    // of a scale-nine picture then meet without a gap.
    const auto [x0, x1] = centresCovered(std::min(f0.x, f1.x), std::max(f0.x, f1.x));
    const auto [y0, y1] = centresCovered(std::min(f0.y, f2.y), std::max(f0.y, f2.y));
    if (!(x1 > x0 && y1 > y0 && x1 - x0 < 65536 && y1 - y0 < 65536 && std::fabs(x0) < 1e7f && std::fabs(y0) < 1e7f))
        return false;
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // v runs along the frame's x (c[0] to c[1]), u along its y (c[0] to c[2]).
    const bool vRightward = (uv[1].y > uv[0].y) == (f1.x > f0.x);
    const bool uDownward = (uv[2].x > uv[0].x) == (f2.y > f0.y);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float u0 = std::min(uv[0].x, uv[2].x), u1 = std::max(uv[0].x, uv[2].x);
    const float v0 = std::min(uv[0].y, uv[1].y), v1 = std::max(uv[0].y, uv[1].y);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return false;
    if (enlarges(w, h, src)) return false;
    const int turn = kTurned | (vRightward ? 1 : 0) | (uDownward ? 2 : 0);
    SDL_Texture* copy = scaledCopy(tex, t, &src, w, h, turn);
    if (!copy) return false;
    Command q;
    q.kind = Command::Kind::Copy;
    q.blend = blend;
    q.flip = static_cast<uint8_t>(turn);
    q.src = src;
    q.dst = dst;
    q.color = {color.r, color.g, color.b, color.a};
    q.drawable = copy;
    q.drawnSrc = {0, 0, w, h};
    q.drawnFlip = SDL_FLIP_NONE;
    q.texSerial = tex->serial();
    q.texVersion = tex->version();
    q.opaque = tex->isOpaque() && blend == BlendMode::Normal && color.a == 255;
    q.bounds = outward(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    q.viaCopy = true;
    record(q);
    return true;
}

bool Renderer::recordTurned(const Texture* tex, const Vec2 c[4], const Vec2 uv[4], Color4B color, BlendMode blend) {
    detail::TexturedQuad q;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toTarget(c[i]);
        q.x[i] = p.x, q.y[i] = p.y, q.u[i] = uv[i].x * tw, q.v[i] = uv[i].y * th;
    }
    if (!detail::isAffine(q)) return false;
    auto [x0, x1] = std::minmax({q.x[0], q.x[1], q.x[2], q.x[3]});
    auto [y0, y1] = std::minmax({q.y[0], q.y[1], q.y[2], q.y[3]});
    // A picture turned by quarter turns (or stored so in its sheet) covers
    // an upright rectangle: placed on the whole pixels whose centres it
    // covers, as an upright copy is, it shows the same pixels, as sharp, and
    // meets its neighbours without a gap.
    auto along = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    bool level = along(q.y[0], q.y[1]) && along(q.y[2], q.y[3]) && along(q.x[0], q.x[2]) && along(q.x[1], q.x[3]);
    bool onSide = along(q.x[0], q.x[1]) && along(q.x[2], q.x[3]) && along(q.y[0], q.y[2]) && along(q.y[1], q.y[3]);
    if (level || onSide) {
        const auto [left, right] = centresCovered(x0, x1);
        const auto [top, bottom] = centresCovered(y0, y1);
        const float w = right - left, h = bottom - top;
        if (!(w > 0 && h > 0)) return true;
        for (int i = 0; i < 4; ++i) {
            q.x[i] = q.x[i] - x0 < (x1 - x0) / 2 ? left : left + w;
            q.y[i] = q.y[i] - y0 < (y1 - y0) / 2 ? top : top + h;
        }
        x0 = left, x1 = left + w, y0 = top, y1 = top + h;
    }
    Command cmd;
    cmd.kind = Command::Kind::Quad;
    cmd.blend = blend;
    cmd.drawable = tex->drawableFor(sdl_, generation_, keepsFrame());
    if (!cmd.drawable) return true;
    cmd.texSerial = tex->serial();
    cmd.texVersion = tex->version();
    PixelRect part = detail::sampledPart(q, tex->width(), tex->height());
    cmd.src = {part.x, part.y, part.w, part.h};
    cmd.color = {color.r, color.g, color.b, color.a};
    auto& verts = current_->vertices;
    cmd.vertexBegin = static_cast<int>(verts.size());
    cmd.vertexCount = 4;
    for (int i = 0; i < 4; ++i) verts.push_back({{q.x[i], q.y[i]}, cmd.color, {q.u[i], q.v[i]}});
    cmd.bounds = outward(x0, y0, x1, y1);
    if (level || onSide) {
        // Every pixel of its rectangle shows the picture; an opaque one
        // hides what lies under it, which then need not be cleared.
        cmd.dst = {x0, y0, x1 - x0, y1 - y0};
        cmd.opaque = tex->isOpaque() && blend == BlendMode::Normal && color.a == 255;
    }
    record(cmd);
    return true;
}

void Renderer::pushClipRect(const Rect& d) {
    Vec2 a = toTarget(d.origin);
    Vec2 b = toTarget({d.maxX(), d.maxY()});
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
    if (!keepsFrame() || invalid_ || now.frame != before.frame || !(now.clear == before.clear)) {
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
        // Something came or went. The two lists are walked side by side
        // between their common start and end; where they differ, a command
        // found a few places on in one list means those it passes came or
        // went there. Every command left unmatched damages where it lies:
        // a pixel outside all of them is drawn by the same commands in the
        // same order as before. Damaging all between the common start and
        // end drew the whole frame again when one bubble of a falling board
        // went, with everything drawn over it.
        constexpr size_t kLookAhead = 8;
        size_t tail = 0;
        while (tail < n - head && now.same(b.size() - 1 - tail, before, a.size() - 1 - tail)) ++tail;
        const size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
        size_t i = head, j = head;
        while (i < aEnd && j < bEnd) {
            if (now.same(j, before, i)) {
                ++i, ++j;
                continue;
            }
            bool synced = false;
            for (size_t k = 1; k <= kLookAhead && !synced; ++k) {
                if (j + k < bEnd && now.same(j + k, before, i)) {
                    for (; k > 0; --k, ++j) damage.add(b[j].bounds);  // came
                    synced = true;
                } else if (i + k < aEnd && now.same(j, before, i + k)) {
                    for (; k > 0; --k, ++i) damage.add(a[i].bounds);  // went
                    synced = true;
                }
            }
            if (!synced) {
                damage.add(a[i++].bounds);
                damage.add(b[j++].bounds);
            }
        }
        for (; i < aEnd; ++i) damage.add(a[i].bounds);
        for (; j < bEnd; ++j) damage.add(b[j].bounds);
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
