/*
 * Makes test input files at run time. freshDir gives a folder keyed by the running test's full
 * name, and writeText and writePng create a missing parent folder before they write. writeSheet
 * first lays the frames out in one row, then derives both the plist and the picture from the same
 * column positions, so the description and the pixels agree.
 */
#include "Fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace testsupport {

std::string freshDir(const std::string& name) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test info outside a running test, so such callers share the folder
    // "none".
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    // Inside the build tree, not the shared temporary folder: two checkouts
    // running their suites at once would otherwise write the same files.
    std::filesystem::path p = std::filesystem::path(ORBALON_TEST_BINARY_DIR) / "test-files" / test / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return std::filesystem::absolute(p).string() + "/";
}

void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

void writePng(const std::string& path, int w, int h, const std::function<engine::Color4B(int, int)>& colour) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = colour(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    // The surface borrows px instead of copying it, so px has to outlive the surface. RGBA32 means
    // the byte order r, g, b, a on either endianness, which matches the loop above.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << path;
    SDL_FreeSurface(s);
}

}  // namespace testsupport

namespace testsupport {

std::string writeSheet(const std::string& dir, const std::string& stem, const std::vector<SheetFrame>& frames) {
    int width = 0, height = 0;
    std::vector<int> xs;
    for (auto& f : frames) {
        // A rotated frame takes h columns and w rows, and one empty column follows each frame.
        // Frames of 10x4 and a rotated 6x8 start at 0 and 11, and the sheet becomes 20 wide and 6
        // high.
        xs.push_back(width);
        int sw = f.rotated ? f.h : f.w, sh = f.rotated ? f.w : f.h;
        width += sw + 1;
        height = std::max(height, sh);
    }
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        auto& f = frames[i];
        // Only the width decides whether a source size was given.
        engine::Size src = f.sourceSize.width > 0 ? f.sourceSize : engine::Size(float(f.w), float(f.h));
        char buf[512];
        snprintf(buf, sizeof buf,
                 "<key>%s</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
                 "<key>offset</key><string>{%g,%g}</string><key>rotated</key>%s"
                 "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>"
                 "<key>sourceSize</key><string>{%g,%g}</string></dict>\n",
                 f.name.c_str(), xs[i], f.w, f.h, f.offset.x, f.offset.y, f.rotated ? "<true/>" : "<false/>", f.w, f.h,
                 src.width, src.height);
        plist += buf;
    }
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
             stem + ".png</string><key>size</key><string>{" + std::to_string(width) + "," + std::to_string(height) +
             "}</string></dict></dict></plist>\n";
    writeText(dir + stem + ".plist", plist);
    // An empty frame list still gives a picture, one transparent pixel.
    writePng(dir + stem + ".png", std::max(1, width), std::max(1, height), [&](int x, int y) -> engine::Color4B {
        for (size_t i = 0; i < frames.size(); ++i) {
            auto& f = frames[i];
            int lx = x - xs[i];
            int sw = f.rotated ? f.h : f.w, sh = f.rotated ? f.w : f.h;
            // Gap columns and the rows below a shorter frame match no frame and end up
            // transparent.
            if (lx < 0 || lx >= sw || y >= sh) continue;
            // Stored turned clockwise: stored (sx, sy) shows upright (sy, h - 1 - sx).
            return f.rotated ? f.colour(y, f.h - 1 - lx) : f.colour(lx, y);
        }
        return {0, 0, 0, 0};
    });
    return dir + stem + ".plist";
}

}  // namespace testsupport
