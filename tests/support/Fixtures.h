#pragma once
// Small fixtures made at test time: pictures and text files written from code.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "LogCapture.h"

namespace testsupport {

// A fresh directory for this test, inside the build tree (absolute path,
// ending in '/'). It is emptied when asked for again and kept after the run,
// so a failure's files can be looked at.
std::string freshDir(const std::string& name);
void writeText(const std::string& path, const std::string& text);
// A PNG whose pixel (x, y), origin top-left, is colour(x, y).
void writePng(const std::string& path, int w, int h, const std::function<engine::Color4B(int, int)>& colour);

}  // namespace testsupport

namespace testsupport {

// One frame of a sheet made by writeSheet: the upright picture w x h,
// stored turned clockwise when `rotated`, trimmed out of `sourceSize`
// (default: w x h) with its centre moved by `offset` (y up).
struct SheetFrame {
    std::string name;
    int w = 0, h = 0;
    std::function<engine::Color4B(int, int)> colour;
    bool rotated = false;
    engine::Vec2 offset = {};
    engine::Size sourceSize = {};
};

// Writes <dir><stem>.png and <dir><stem>.plist (format 2), frames side by
// side; answers the plist's path.
std::string writeSheet(const std::string& dir, const std::string& stem, const std::vector<SheetFrame>& frames);

// A picture of one colour.
inline std::function<engine::Color4B(int, int)> solid(engine::Color4B c) {
    return [c](int, int) { return c; };
}

}  // namespace testsupport
