#pragma once
// A decoded picture: RGBA, 8 bits each, rows top to bottom. The drawable
// copy for the renderer is made on first use; where the renderer can give
// the pixels back (the software one), the decoded pixels are then released
// and read back from the drawable only if asked for again (effect variants,
// tests), so a picture on screen is held in memory once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"

// SDL's handles, declared here so that only engine sources include SDL.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    // Nothing when the file is missing or not a picture; the reason is
    // logged, or given in `error` instead when asked for.
    static std::shared_ptr<Texture> loadFromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> rgba);
    // A PNG or JPEG picture held in memory (a download). Its size is read
    // from its header first: a picture wider or taller than maxSide pixels
    // is refused before anything is decoded. Nothing on failure, with the
    // reason logged or given in `error`.
    static std::shared_ptr<Texture> decodeFromMemory(std::string_view bytes, int maxSide, std::string* error = nullptr);
    // Takes a surface of any format; for engine modules that decode pictures.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* sdlSurface);
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<uint8_t>& pixels() const;
    Color4B pixelAt(int x, int y) const;
    // Replaces the pixels (same size or new size); the drawable copy follows.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // Effect variants, made once on first request.
    const Texture& greyVariant() const;
    const Texture& silhouetteVariant() const;  // black with the picture's alpha

    // Which picture this is: unique for the run, and the count of changes
    // of its pixels. A renderer tells changed pictures apart by them.
    unsigned long long serial() const { return serial_; }
    unsigned version() const { return version_; }

    // The renderer's drawable copy; engine-internal. With
    // `readable`, the renderer can read the drawable back (the software
    // one), and the decoded pixels are released once it exists.
    SDL_Texture* drawableFor(SDL_Renderer* sdlRenderer, unsigned rendererGeneration, bool readable) const;
    // Before a renderer goes: pictures whose only copy is one of its
    // drawables take their pixels back.
    static void reclaimPixels(unsigned rendererGeneration);
    // True when every pixel is fully opaque; known once the drawable exists.
    bool isOpaque() const { return opaque_; }
    // False while the pixels live only in the drawable.
    bool holdsPixels() const { return !released_; }

private:
    Texture(int w, int h, std::vector<uint8_t> rgba);
    void dropDrawable() const;
    void restorePixels() const;

    int width_ = 0, height_ = 0;
    unsigned long long serial_;
    unsigned version_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    mutable bool opaque_ = false;
    mutable SDL_Texture* drawable_ = nullptr;
    mutable unsigned drawableGeneration_ = 0;
    mutable std::unique_ptr<Texture> grey_, silhouette_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
