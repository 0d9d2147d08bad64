#pragma once
// Draws triangles in design space onto the frame through the view. One
// renderer exists at a time: over a window, or over a software picture for
// headless runs and screenshots. Nodes call it from their draw().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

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
    // Takes an SDL_Renderer* it does not own.
    Renderer(void* sdlRenderer, const View* view);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void beginFrame(Color4B clear);
    void endFrame();

    // tex may be null for untextured (solid) triangles.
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

    // The frame as RGBA rows top to bottom.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool savePNG(const std::string& path);

    int drawCallsLastFrame() const { return lastDrawCalls_; }
    // Identifies this renderer for textures' drawable copies.
    unsigned generation() const { return generation_; }
    // The generation of the renderer alive now, 0 when none.
    static unsigned liveGeneration();

private:
    struct Layer;
    void* target() const;
    void applyClip();

    void* sdl_;
    const View* view_;
    unsigned generation_;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    std::vector<Rect> clips_;  // in pixels, y down
    std::vector<std::unique_ptr<Layer>> layers_;
};

}  // namespace engine
