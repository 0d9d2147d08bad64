#pragma once
// What a renderer records of a frame: engine/render's own, shared by the
// recording (Renderer.cpp) and its drawing (RendererDraw.cpp).

#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/detail/AffineBlit.h"

namespace engine {

struct Renderer::Command {
    // Quad: a turned picture drawn by our own mapping onto the software
    // frame; its four corners are vertices (frame pixels, picture pixels).
    enum class Kind : uint8_t { Geometry, Copy, Fill, Quad, PushLayer, Stencil, PopLayer };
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
    SDL_Rect src{};   // Copy; for a Quad, the part of the picture it samples
    SDL_FRect dst{};  // Copy, Fill
    SDL_Color color{};
    // Derived, not compared: what the command may touch, whether drawing it
    // clipped gives the same pixels as drawing it whole, where its layer ends.
    PixelRect bounds;
    bool exact = true;
    size_t layerEnd = 0;
    bool opaque = false;  // nothing shows through: a plain copy (or fill) suffices, nothing under it need be cleared
    bool viaCopy = false; // drawn from a scaled copy
    SDL_Texture* drawable = nullptr;
    SDL_Rect drawnSrc{};  // what of the drawable is drawn, when it is a scaled copy
    int drawnFlip = -1;   // -1: src and flip as recorded
};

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
            case Command::Kind::Quad:
                return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
                       std::memcmp(&vertices[a.vertexBegin], &o.vertices[b.vertexBegin],
                                   sizeof(SDL_Vertex) * a.vertexCount) == 0 &&
                       (a.indexCount == 0 || std::memcmp(&indices[a.indexBegin], &o.indices[b.indexBegin],
                                                         sizeof(int) * a.indexCount) == 0);
            case Command::Kind::Copy:
                return std::memcmp(&a.src, &b.src, sizeof a.src) == 0 && std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
                       std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
            case Command::Kind::Fill:
                return std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
            default: return true;
        }
    }
};

// A part of a picture scaled or mirrored to the size it is drawn at.
struct Renderer::ScaledCopy {
    ScaledKey key{};
    SDL_Texture* texture = nullptr;
    unsigned long long lastUsed = 0;
    size_t bytes() const { return static_cast<size_t>(key.w) * key.h * 4; }
    void release() { SDL_DestroyTexture(texture); }
};

// A part of a picture framed for turned drawing (see AffineBlit).
struct Renderer::FramedCopy {
    unsigned long long serial = 0;
    unsigned version = 0;
    PixelRect part;
    detail::FramedPicture picture;
    unsigned long long lastUsed = 0;
    size_t bytes() const { return picture.bytes(); }
    void release() {}  // the picture frees itself
};

// A command of the frame made ready for drawing by our own code on any
// thread: everything it reads is in it.
struct Renderer::BandItem {
    Command::Kind kind = Command::Kind::Fill;
    PixelRect clip;  // where it may draw: its clip within the region
    detail::Tint tint;
    detail::BlendOp op = detail::BlendOp::Normal;
    // Copy: the picture's pixels, the part drawn and where.
    detail::PixelBuffer from;
    int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
    bool opaque = false;
    // Fill: the rectangle filled.
    PixelRect rect;
    // Quad: the framed picture (by its place among the framed copies) and the quad.
    size_t framed = 0;
    detail::TexturedQuad quad{};
};

namespace detail {
inline SDL_BlendMode toSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
// The handles are typed now; these stay for code that still holds a void*.
inline SDL_Renderer* R(SDL_Renderer* p) { return p; }
inline SDL_Texture* T(SDL_Texture* p) { return p; }
inline SDL_Texture* T(void* p) { return static_cast<SDL_Texture*>(p); }
}  // namespace detail

}  // namespace engine
