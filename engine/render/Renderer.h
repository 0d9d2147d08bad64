#pragma once
// Draws triangles in design space onto the frame through the view. One
// renderer exists at a time: over a window, or over a software picture for
// headless runs and screenshots. Nodes call it from their draw().
//
// A frame is recorded first and drawn at endFrame(). A frame recorded the
// same as the one before is not drawn at all; on a target that keeps its
// pixels between frames (the software picture) only the rectangles where
// the two recordings differ are drawn again, and whatever lies under them
// is drawn there once more, clipped, so a still background costs nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Damage.h"

// SDL's handles, declared here so that only engine sources include SDL.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture;
class View;

enum class BlendMode { Normal, Additive };

struct Vertex2D {
    Vec2 position;  // design space
    Color4B color;  // multiplies the texture's colour
    Vec2 texCoord;  // 0..1 of the texture
};

class Renderer {
public:
    // Takes an SDL renderer it does not own. `frameSurface`: the
    // surface a software renderer draws into, which plain copies are then
    // blended onto directly. Such a target keeps what was drawn until it is
    // drawn over, so a frame can be drawn in part; without one every frame
    // that changed is drawn whole.
    Renderer(SDL_Renderer* sdlRenderer, const View* view, SDL_Surface* frameSurface = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void beginFrame(Color4B clear);
    // Draws what changed since the last frame (see lastFrameDrawn).
    void endFrame();

    // tex may be null for untextured (solid) triangles. A texture drawn must
    // live until endFrame(), which draws the recording.
    void drawTriangles(const Texture* tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::Normal);
    // Corners in design space in the order bottom-left, bottom-right,
    // top-left, top-right, with their texture coordinates.
    void drawQuad(const Texture* tex, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                  BlendMode blend = BlendMode::Normal);

    // Axis-aligned clipping in design space; nested clips intersect.
    void pushClipRect(const Rect& designRect);
    void popClipRect();

    // Offscreen layers for stencil clipping: drawing between pushLayer and
    // popLayerMasked lands on a transparent layer, which is then drawn onto
    // what lies below, kept only where the stencil (drawn by drawStencil)
    // covers it, or only where it does not when inverted. A stencil pixel
    // counts when its alpha exceeds alphaThreshold (0..1; 1 means any
    // non-transparent pixel).
    void pushLayer();
    void popLayerMasked(const std::function<void()>& drawStencil, bool inverted, float alphaThreshold);

    // Target pixels per frame pixel: a window shown smaller than the frame
    // is drawn at its own size, which costs the fewer pixels it shows. The
    // frame's geometry (the view) stays as it is. Changing it draws the next
    // frame whole.
    void setDrawScale(float scale);
    float drawScale() const { return drawScale_; }

    // The next frame is drawn whole, changed or not: the target lost its
    // pixels (a window's back buffer) or was drawn on by someone else.
    void invalidate() { invalid_ = true; }
    // Whether the last endFrame() drew anything, and where (frame pixels,
    // origin top-left). Still frames draw nothing.
    bool lastFrameDrawn() const { return !lastDamage_.empty(); }
    const Damage& lastDamage() const { return lastDamage_; }

    // The frame as RGBA rows top to bottom.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool savePNG(const std::string& path);

    // Bytes held by the copies of pictures made for drawing them (scaled,
    // turned, framed) and by the offscreen layers of stencil clips.
    size_t copiesHeld() const;
    // Identifies this renderer for textures' drawable copies.
    unsigned generation() const { return generation_; }
    // The generation of the renderer alive now, 0 when none.
    static unsigned liveGeneration();

private:
    struct Command;
    struct Recording;
    void record(Command c);
    bool recordTurned(const Texture* tex, const Vec2 corners[4], const Vec2 uv[4], Color4B color, BlendMode blend);
    PixelRect currentClip(bool& clipped) const;
    Damage findDamage();
    void drawRegion(const PixelRect& region);
    size_t runLayer(size_t begin, const PixelRect& region, int depth, SDL_Texture* target);
    void runDraw(const Command& c, const PixelRect& region, SDL_Texture* target);
    // Our own drawing onto the frame, split in bands (detail/Bands.h).
    struct BandItem;
    bool bandItem(const Command& c, const PixelRect& region, BandItem& out);
    void drawBandItem(const BandItem& item, const PixelRect& band);
    size_t drawInBands(size_t begin, const PixelRect& region);
    std::vector<BandItem> bandItems_;
    bool blendOntoFrame(const Command& c, const PixelRect& clip);
    void drawTurned(const Command& c, const PixelRect& clip, SDL_Texture* target);
    SDL_Texture* layerTexture(int depth);
    void composeMasked(SDL_Texture* content, SDL_Texture* stencil, const Command& pop, const PixelRect& area,
                       SDL_Texture* target);
    void fill(const PixelRect& r, Color4B c);
    // A part of a picture at the size it is drawn, mirrored by `flip`, or,
    // with kTurned, turned from its storage in a sheet (flip's bit 0: v
    // grows rightward, bit 1: u grows downward); null while it is not made.
    SDL_Texture* scaledCopy(const Texture* tex, SDL_Texture* drawable, const void* src, int w, int h, int flip);
    static constexpr int kTurned = 4;
    bool drawTurnedCopy(const Texture* tex, const Vec2 c[4], const Vec2 uv[4], Color4B color, BlendMode blend);
    void dropOldScaledCopies();

    // A design point in the target's pixels.
    Vec2 toTarget(Vec2 design) const;
    // The target's size in pixels.
    Size targetSize() const;

    // Whether the target keeps what was drawn (see the constructor).
    bool keepsFrame() const { return frameSurface_ != nullptr; }

    SDL_Renderer* sdl_;
    const View* view_;
    SDL_Surface* frameSurface_;
    unsigned generation_;
    bool invalid_ = true;
    float drawScale_ = 1;
    Damage lastDamage_;
    std::unique_ptr<Recording> current_, previous_;
    std::vector<PixelRect> clips_;   // in pixels, y down
    std::vector<size_t> openLayers_;  // commands that opened the layers being recorded
    // Offscreen layers by nesting depth, kept between frames while recent
    // frames use them: each is a picture of the whole target.
    std::vector<SDL_Texture*> layerPool_;
    std::vector<unsigned long long> layerUsed_;  // the frame each was last used in
    // Parts of pictures scaled or mirrored to the size they are drawn at, so
    // that drawing them is a plain copy: fast, and the same pixels whether
    // drawn whole or in part. Kept while recent frames use them.
    struct ScaledCopy;
    std::vector<ScaledCopy> scaled_;
    struct ScaledKey {
        unsigned long long serial;
        unsigned version;
        int x, y, sw, sh, w, h, flip;
        bool operator==(const ScaledKey&) const = default;
    };
    std::vector<ScaledKey> seenNow_, seenBefore_;  // sizes asked for, this frame and the last
    // Parts of pictures drawn turned, each framed by its edge pixels once
    // (see detail/AffineBlit.h), kept while recent frames use them.
    struct FramedCopy;
    std::vector<FramedCopy> framed_;
    size_t lastFramed_ = 0;
    const FramedCopy* framedCopy(const Command& c, const void* pixels, int width, int height, int pitch);
    unsigned long long frameNumber_ = 0;
    std::vector<uint32_t> scratch_;  // a picture scaled for one draw
};

}  // namespace engine
