#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/Renderer.h"
#include "engine/sys/Log.h"

namespace engine {

Texture::Texture(int w, int h, std::vector<uint8_t> rgba) : width_(w), height_(h), pixels_(std::move(rgba)) {}

Texture::~Texture() { dropDrawable(); }

void Texture::dropDrawable() const {
    // A renderer destroys its textures with it; only a live one's are ours to free.
    if (drawable_ && drawableGeneration_ == Renderer::liveGeneration())
        SDL_DestroyTexture(static_cast<SDL_Texture*>(drawable_));
    drawable_ = nullptr;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log::warn("texture: %dx%d picture with %zu bytes refused", width, height, rgba.size());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba)));
}

std::shared_ptr<Texture> Texture::fromSurface(void* s) {
    auto* surface = static_cast<SDL_Surface*>(s);
    if (!surface) return nullptr;
    // Pictures decoded as RGBA already (most PNGs) skip the conversion copy.
    bool native = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = native ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        log::warn("texture: cannot convert picture: %s", SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto t = std::shared_ptr<Texture>(new Texture(rgba->w, rgba->h, std::move(px)));
    if (!native) SDL_FreeSurface(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::loadFromFile(const std::string& path, std::string* error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        if (error) *error = IMG_GetError();
        else log::warn("texture: cannot load '%s': %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    dropDrawable();
    grey_.reset();
    silhouette_.reset();
}

const Texture& Texture::greyVariant() const {
    if (!grey_) {
        std::vector<uint8_t> px = pixels_;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            auto l = static_cast<uint8_t>((px[i] * 77 + px[i + 1] * 151 + px[i + 2] * 28) >> 8);
            px[i] = px[i + 1] = px[i + 2] = l;
        }
        grey_.reset(new Texture(width_, height_, std::move(px)));
    }
    return *grey_;
}

const Texture& Texture::silhouetteVariant() const {
    if (!silhouette_) {
        std::vector<uint8_t> px = pixels_;
        for (size_t i = 0; i + 3 < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 0;
        silhouette_.reset(new Texture(width_, height_, std::move(px)));
    }
    return *silhouette_;
}

void* Texture::drawableFor(void* r, unsigned generation) const {
    if (drawable_ && drawableGeneration_ == generation) return drawable_;
    if (drawable_ && drawableGeneration_ != generation) drawable_ = nullptr;  // its renderer is gone
    if (width_ == 0 || height_ == 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(static_cast<SDL_Renderer*>(r), s);
    SDL_FreeSurface(s);
    if (!t) {
        log::warn("texture: cannot upload %dx%d picture: %s", width_, height_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    drawable_ = t;
    drawableGeneration_ = generation;
    return drawable_;
}

}  // namespace engine
