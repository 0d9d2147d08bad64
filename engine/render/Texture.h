#pragma once
// A decoded picture. The pixels stay in memory (RGBA, 8 bits each, rows top
// to bottom) so that effect variants can be derived and tests can read them;
// the drawable copy for the renderer is made on first use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class Texture {
public:
    // Nothing when the file is missing or not a picture; the reason is
    // logged, or given in `error` instead when asked for.
    static std::shared_ptr<Texture> loadFromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> rgba);
    // Takes an SDL_Surface* (any format); for engine modules that decode pictures.
    static std::shared_ptr<Texture> fromSurface(void* sdlSurface);
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color4B pixelAt(int x, int y) const;
    // Replaces the pixels (same size or new size); the drawable copy follows.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // Effect variants, made once on first request.
    const Texture& greyVariant() const;
    const Texture& silhouetteVariant() const;  // black with the picture's alpha

    // The renderer's drawable copy (an SDL_Texture*); engine-internal.
    void* drawableFor(void* sdlRenderer, unsigned rendererGeneration) const;

private:
    Texture(int w, int h, std::vector<uint8_t> rgba);
    void dropDrawable() const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    mutable void* drawable_ = nullptr;
    mutable unsigned drawableGeneration_ = 0;
    mutable std::unique_ptr<Texture> grey_, silhouette_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
