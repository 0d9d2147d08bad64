/*
 * Turns PNG and JPEG data into RGBA pictures, four bytes per pixel, and moves their pixels between
 * memory and SDL textures as drawing needs them. The loaders end in fromPixels or fromSurface, and
 * drawableFor later uploads the result for one renderer generation. A readable upload frees the
 * memory copy and lists the picture in a shared set; the next read of its pixels brings them back
 * from the drawable. reclaimPixels has to run for a generation while its renderer still lives,
 * since afterwards such pixels have no other copy.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <unordered_set>

#include "engine/render/Renderer.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
// Pictures may be decoded on worker threads, so the serials are atomic.
std::atomic<unsigned long long> gNextSerial{1};
// Pictures whose pixels live only in a drawable (game thread only).
std::unordered_set<const Texture*>& released() {
    // Holds bare pointers without ownership, so a picture has to take itself out before it is
    // destroyed.
    static std::unordered_set<const Texture*> set;
    return set;
}
}  // namespace

// Takes the buffer as it is, without a size check, so callers pass exactly w * h * 4 bytes. Each
// object gets its own serial, which setPixels leaves alone while it raises version_.
Texture::Texture(int w, int h, std::vector<uint8_t> rgba)
    : width_(w), height_(h), serial_(gNextSerial++), pixels_(std::move(rgba)) {}

// Leaves the set first, so that a later reclaimPixels cannot meet a dangling pointer.
Texture::~Texture() {
    if (released_) released().erase(this);
    dropDrawable();
}

void Texture::dropDrawable() const {
    // A renderer destroys its textures with it; only a live one's are ours to free.
    if (drawable_ && drawableGeneration_ == Renderer::liveGeneration())
        SDL_DestroyTexture(static_cast<SDL_Texture*>(drawable_));
    // Cleared even when nothing was freed, so a pointer from a dead renderer is not used again.
    drawable_ = nullptr;
}

// Undoes a release: pixels_ is filled again from the drawable, which stays cached for drawing.
// From then on the picture lives in both places until its drawable is made anew. Does nothing when
// the pixels were not released.
void Texture::restorePixels() const {
    if (!released_) return;
    // The mark goes before the lock is tried, so a failure is logged once and not repeated. The
    // picture then keeps its size but is all zero bytes, that is, transparent black.
    released_ = false;
    released().erase(this);
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    void* p = nullptr;
    int pitch = 0;
    auto* t = static_cast<SDL_Texture*>(drawable_);
    if (!t || SDL_LockTexture(t, nullptr, &p, &pitch) != 0) {
        log::error("texture: the %dx%d picture's pixels are lost: %s", width_, height_, SDL_GetError());
        return;
    }
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_ARGB8888, p, pitch, SDL_PIXELFORMAT_RGBA32, pixels_.data(),
                      width_ * 4);
    SDL_UnlockTexture(t);
}

void Texture::reclaimPixels(unsigned generation) {
    // Collected first because restorePixels erases from the set, which would invalidate the
    // iterator of a loop running over it.
    std::vector<const Texture*> mine;
    for (const Texture* t : released())
        if (t->drawableGeneration_ == generation) mine.push_back(t);
    for (const Texture* t : mine) t->restorePixels();
}

const std::vector<uint8_t>& Texture::pixels() const {
    restorePixels();
    return pixels_;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Negative sides are refused before the casts, which would turn them into huge values. A 0x0
    // picture with no bytes passes, though drawableFor gives no drawable for it.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log::warn("texture: %dx%d picture with %zu bytes refused", width, height, rgba.size());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba)));
}

// The caller keeps ownership of the surface; only a converted copy is freed here. Null gives null.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* s) {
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
    // Copied row by row because a surface's pitch may be larger than w * 4, while pixels_ has no
    // padding between rows.
    for (int y = 0; y < rgba->h; ++y)
        memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto t = std::shared_ptr<Texture>(new Texture(rgba->w, rgba->h, std::move(px)));
    if (!native) SDL_FreeSurface(rgba);
    return t;
}

namespace {
// Error state for one decode. libpng does not allow its error handler to return, so fail stores
// the message and jumps back to the setjmp in readPng. The object lives in decodePng's frame, so
// the message survives the jump. Warnings are dropped.
struct PngRead {
    std::string error;
    static void fail(png_structp png, png_const_charp message) {
        static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
        png_longjmp(png, 1);
    }
    static void warn(png_structp, png_const_charp) {}
};

// The part of decoding that libpng may leave by longjmp on a damaged file:
// it holds no object of its own, the buffers belong to the caller.
bool readPng(png_structp png, png_infop info, FILE* f, std::vector<uint8_t>& px, std::vector<png_bytep>& rows,
             png_uint_32& w, png_uint_32& h) {
    // Every libpng error below, including the png_error calls made here, comes back to this line
    // and ends in false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_read_info(png, info);
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    // Checked before the buffer is sized: at the limit, 16384 x 16384 x 4 is already 1 GiB.
    if (w > 16384 || h > 16384) png_error(png, "picture too large");
    png_set_expand(png);  // palette and low grey depths to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte to pictures that have no alpha; existing alpha is kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations requested above, so they must all come before it, and the row
    // size tested next is that of the converted rows. A mismatch would make libpng write past the
    // row pointers set up below.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected pixel layout");
    px.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = px.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// PNGs are decoded straight into the picture's own buffer, as RGBA of 8 bits
// whatever their colour type; nothing when the file is not a readable PNG.
std::shared_ptr<Texture> decodePng(FILE* f, std::string& error) {
    PngRead state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngRead::fail, PngRead::warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Serves both failures: with png null it does nothing, otherwise it frees the read struct.
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return nullptr;
    }
    std::vector<uint8_t> px;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
    bool ok = readPng(png, info, f, px, rows, w, h);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = state.error.empty() ? "damaged picture" : state.error;
        return nullptr;
    }
    return Texture::fromPixels(static_cast<int>(w), static_cast<int>(h), std::move(px));
}
}  // namespace

// The content decides the decoder, not the file name, and a damaged PNG is not tried again with
// SDL_image. On failure the reason goes to error if given, otherwise to the log; on success error
// is left untouched.
std::shared_ptr<Texture> Texture::loadFromFile(const std::string& path, std::string* error) {
    std::string why;
    std::shared_ptr<Texture> t;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        png_byte sig[8] = {};
        bool png = fread(sig, 1, 8, f) == 8 && png_sig_cmp(sig, 0, 8) == 0;
        if (png) {
            // The signature test consumed eight bytes that libpng expects to read itself.
            rewind(f);
            t = decodePng(f, why);
        }
        fclose(f);
        if (!png) {
            // Other formats (a downloaded JPEG) go through SDL_image.
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                t = fromSurface(s);
                SDL_FreeSurface(s);
            } else {
                why = IMG_GetError();
            }
        }
    } else {
        why = "cannot open the file";
    }
    if (!t) {
        if (error) *error = why;
        else log::warn("texture: cannot load '%s': %s", path.c_str(), why.c_str());
    }
    return t;
}

namespace {
// Both read big-endian numbers, as PNG and JPEG store them: bytes 0x01 0x2C give 300.
unsigned be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
unsigned long be32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// Width and height from a JPEG's frame header; false when the segments do
// not lead to one.
bool jpegSize(const unsigned char* b, size_t n, unsigned long& w, unsigned long& h) {
    // Starts behind the two-byte start marker that the caller has already checked.
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        const unsigned marker = b[i + 1];
        // A marker may be preceded by extra 0xFF fill bytes; step over one at a time.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field behind them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            i += 2;
            continue;
        }
        const unsigned len = be16(b + i + 2);
        if (len < 2) return false;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return false;
            h = be16(b + i + 5);
            w = be16(b + i + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20.
        i += 2 + len;
    }
    return false;
}
}  // namespace

// Reads the size from the header and checks it against maxSide before any decoder runs, so a small
// file claiming a huge picture costs no pixel buffer. With maxSide zero or negative no picture
// fits. Errors are reported as in loadFromFile.
std::shared_ptr<Texture> Texture::decodeFromMemory(std::string_view bytes, int maxSide, std::string* error) {
    std::string why;
    std::shared_ptr<Texture> t;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const unsigned long limit = maxSide > 0 ? static_cast<unsigned long>(maxSide) : 0;
    auto fits = [&](unsigned long w, unsigned long h) {
        if (w == 0 || h == 0) why = "damaged picture";
        else if (w > limit || h > limit) why = "picture too large";
        return why.empty();
    };
    if (n >= 8 && png_sig_cmp(b, 0, 8) == 0) {
        // Width and height sit at bytes 16 and 20, behind the signature and the first chunk's
        // length and type, so 24 bytes are needed to read both.
        if (n < 24) {
            why = "damaged picture";
        } else if (fits(be32(b + 16), be32(b + 20))) {
            if (FILE* f = fmemopen(const_cast<char*>(bytes.data()), n, "rb")) {
                t = decodePng(f, why);
                fclose(f);
            } else {
                why = "cannot read the picture";
            }
        }
    } else if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        unsigned long w = 0, h = 0;
        if (!jpegSize(b, n, w, h)) {
            why = "damaged picture";
        } else if (fits(w, h)) {
            // The JPEG decoder itself: SDL_image's typed load tries every
            // format's own test first, so bytes that only start like a JPEG
            // would reach the other decoders (its SVG reader among them).
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(n));
            SDL_Surface* s = rw ? IMG_LoadJPG_RW(rw) : nullptr;
            // The JPEG loader leaves the stream open, so it is closed here whether or not decoding
            // worked.
            if (rw) SDL_RWclose(rw);
            if (s) {
                t = fromSurface(s);
                SDL_FreeSurface(s);
            } else {
                why = IMG_GetError();
            }
        }
    } else {
        why = "not a PNG or JPEG picture";
    }
    if (!t) {
        // A failed surface conversion returns null without setting a reason.
        if (why.empty()) why = "damaged picture";
        if (error) *error = why;
        else log::warn("texture: cannot decode a picture of %zu bytes: %s", n, why.c_str());
    }
    return t;
}

// Points outside the picture read as transparent black. Inside, a released picture is first
// brought back to memory. In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    restorePixels();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A buffer of the wrong size is ignored and the old picture stays. Otherwise the drawable and both
// variants are dropped, to be rebuilt on demand, so references from greyVariant or
// silhouetteVariant must not be kept across this call.
void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return;
    // The old pixels are about to be replaced, so the release is cancelled without reading them
    // back.
    if (released_) {
        released_ = false;
        released().erase(this);
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    dropDrawable();
    grey_.reset();
    silhouette_.reset();
}

// Built on first use and kept until setPixels. The variant is a full Texture with its own serial
// and drawable. Building it reads pixels(), which restores a released picture.
const Texture& Texture::greyVariant() const {
    if (!grey_) {
        std::vector<uint8_t> px = pixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            // The weights add up to 256, so the shift keeps the full range: white stays 255, and
            // pure red gives 255 * 77 >> 8 = 76.
            auto l = static_cast<uint8_t>((px[i] * 77 + px[i + 1] * 151 + px[i + 2] * 28) >> 8);
            px[i] = px[i + 1] = px[i + 2] = l;
        }
        grey_.reset(new Texture(width_, height_, std::move(px)));
    }
    return *grey_;
}

const Texture& Texture::silhouetteVariant() const {
    if (!silhouette_) {
        std::vector<uint8_t> px = pixels();
        // Alpha is left as it was, so the black shape keeps its soft edges.
        for (size_t i = 0; i + 3 < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 0;
        silhouette_.reset(new Texture(width_, height_, std::move(px)));
    }
    return *silhouette_;
}

// Returns the cached drawable while the generation matches, whatever readable says; otherwise
// uploads anew. A failed upload is not cached, so the next call tries again.
SDL_Texture* Texture::drawableFor(SDL_Renderer* r, unsigned generation, bool readable) const {
    if (drawable_ && drawableGeneration_ == generation) return drawable_;
    if (drawable_ && drawableGeneration_ != generation) drawable_ = nullptr;  // its renderer is gone
    // Also catches a picture still released from an earlier generation: its pixels_ is empty, so
    // there is nothing to upload.
    if (width_ == 0 || height_ == 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) return nullptr;
    auto* renderer = static_cast<SDL_Renderer*>(r);
    opaque_ = true;
    // Stops at the first alpha below 255. It has to run before the release below empties pixels_.
    for (size_t i = 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
    SDL_Texture* t = nullptr;
    if (readable) {
        // The software renderer's own format, which its blitters are fastest
        // at; a streaming texture's pixels can be read back by locking it.
        t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        void* p = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &p, &pitch) == 0) {
            SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4,
                              SDL_PIXELFORMAT_ARGB8888, p, pitch);
            SDL_UnlockTexture(t);
        } else if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                                   height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32)) {
        // The surface only borrows pixels_, and the texture gets its own copy, so freeing the
        // surface leaves both intact.
        t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
    }
    if (!t) {
        log::warn("texture: cannot upload %dx%d picture: %s", width_, height_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Scaled pictures are filtered: the renderer's own scaling then matches
    // its scaled copies (see Renderer) and the GPU renderers' look.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    drawable_ = t;
    drawableGeneration_ = generation;
    if (readable) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity; a 1024x1024 picture frees 4 MiB. It comes after the upload has succeeded, so a
        // failure leaves the pixels in place.
        std::vector<uint8_t>().swap(pixels_);
        released_ = true;
        released().insert(this);
    }
    return drawable_;
}

}  // namespace engine
