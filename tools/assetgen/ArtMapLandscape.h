// The world map's landscape, beyond the frames the recipes name.
#pragma once

#include <string>

namespace assetgen {

// Reads the 40 frames from RES_DIR/Tex/map/images and writes the whole map,
// scaled down and stacked bottom to top in columns from left to right, with
// the level buttons and episode locks marked where the game puts them.
void writeMapPreview(const std::string& resDir, const std::string& outPng);

}  // namespace assetgen
