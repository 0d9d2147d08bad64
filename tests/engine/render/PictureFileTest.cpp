// Pictures read from files: every PNG colour type arrives as 8-bit RGBA,
// and a damaged file is an error, not a crash or a half picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "Fixtures.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A 2 x 1 PNG of the given colour type and depth from raw rows.
void writeRaw(const std::string& path, int type, int depth, const std::vector<uint8_t>& row,
              const std::vector<png_color>& palette = {}, const std::vector<png_byte>& alphas = {}) {
    // The assertion leaves only this helper, which has to return void for it to compile; the
    // calling test carries on.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas belong to the header chunks, so both must be set before
    // png_write_info puts those ahead of the row.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // One alpha for each palette entry, counted from entry 0; entries past the end of the list
    // stay opaque.
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_write_info(png, info);
    // The picture is one row high, so a single call writes it all. Samples of 16 bits go in high
    // byte first, as PNG stores them.
    png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

TEST(PictureFiles, EveryColourTypeArrivesAsRgba) {
    std::string dir = testsupport::freshDir("pictures");
    struct Case {
        const char* what;
        int type, depth;
        std::vector<uint8_t> row;
        Color4B first, second;
        std::vector<png_color> palette = {};
        std::vector<png_byte> alphas = {};
    };
    // Grey is repeated in red, green and blue, and 16 bits come down to 8: 0x80, 0 gives 128 and
    // 0xFF, 0xFF gives 255. In the palette case the row {1, 0} shows blue first, opaque because
    // the one alpha covers entry 0 only, then red with alpha 0.
    const Case cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40, 50, 60, 70, 255}, {10, 20, 30, 40}, {50, 60, 70, 255}},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 255}, {40, 50, 60, 255}},
        {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x80, 0, 0xFF, 0xFF, 0x20, 0, 0, 0},
         {128, 128, 128, 255}, {32, 32, 32, 0}},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {0, 0, 255, 255}, {255, 0, 0, 0},
         {{255, 0, 0}, {0, 0, 255}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir + "p.png";
        writeRaw(path, c.type, c.depth, c.row, c.palette, c.alphas);
        std::string error;
        auto t = Texture::loadFromFile(path, &error);
        // Fatal, because the checks below dereference the texture.
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(t->pixelAt(0, 0), c.first);
        EXPECT_EQ(t->pixelAt(1, 0), c.second);
    }
}

TEST(PictureFiles, ADamagedFileIsAnErrorWithAReason) {
    std::string dir = testsupport::freshDir("pictures");
    testsupport::writePng(dir + "whole.png", 64, 64, testsupport::solid({9, 9, 9, 255}));
    std::ifstream in(dir + "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* what;
        std::string content;
    };
    // The first 8 bytes are the whole PNG signature, so a loader that checked nothing more would
    // accept that case.
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"only the signature", bytes.substr(0, 8)},
        {"not a picture", "this is text, not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is loaded. Opening it also empties what the case before wrote.
        std::ofstream(dir + "bad.png", std::ios::binary) << c.content;
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Texture::loadFromFile(dir + "bad.png", &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(Texture::loadFromFile(dir + "missing.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
