// Sprite sheets: frames drawn from a recipe, trimmed, packed and written as a
// PNG plus an XML property list (format 2).
#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

// One picture to draw: its file or frame name, its kind, size and parameters.
struct PictureJob {
  std::string name;
  std::string kind;
  int width = 0, height = 0;
  nlohmann::json params;
  bool forceRotate = false;
};

// Expands a recipe's "frames" (or "images") array: an entry with "range": [a, b]
// becomes one picture per number, its "name" a printf pattern of the number.
// `where` names the recipe file in error messages.
std::vector<PictureJob> expandPictures(const nlohmann::json& list, const std::string& where);

Canvas renderPicture(const PictureJob& job);

struct PackedFrame {
  std::string name;
  int x = 0, y = 0;          // top-left of the stored area in the sheet
  int w = 0, h = 0;          // trimmed size, unrotated
  bool rotated = false;
  int srcW = 0, srcH = 0;    // untrimmed size
  int trimX = 0, trimY = 0;  // trimmed rect within the source, top-left origin
};

struct SheetLayout {
  int width = 0, height = 0;
  std::vector<PackedFrame> frames;
};

// Trimmed boxes in, positions out. Padding is kept between frames and at the
// edges. Throws when the frames do not fit in maxSide x maxSide.
struct PackInput {
  std::string name;
  int w, h;
  bool forceRotate = false;
};
SheetLayout packFrames(const std::vector<PackInput>& boxes, int maxSide, int padding);

// Draws, trims, packs and writes `<out>.png` and `<out>.plist`. The plist names
// `textureFileName` as its texture (the PNG's own name unless a recipe overrides it).
void buildSheet(const nlohmann::json& recipe, const std::string& where, const std::string& outStem,
                int threads);

// Reads a sheet back and draws every frame upright with its name under it.
void writeContactSheet(const std::string& plistPath, const std::string& outPng);

}  // namespace assetgen
