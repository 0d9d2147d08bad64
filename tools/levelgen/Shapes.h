#pragma once
// The figures a board is built from and the colour patterns laid over them.
// Every figure is symmetric about the board's vertical centre line and hangs
// from the top row; the patterns follow the figure's geometry (bands, rings,
// chevrons, mirrored patches), so a board reads as designed, not as noise.

#include <string>
#include <vector>

#include "Board.h"
#include "Rng.h"

namespace levelgen {

using Mask = std::vector<std::vector<bool>>;  // [row][col], 1-based, rows + 1 by 13

// The names a design may use.
const std::vector<std::string>& shapeNames();
const std::vector<std::string>& patternNames();

// The cells of a figure `rows` rows high; only cells that hang from the top
// row are kept. Throws on an unknown name.
Mask shapeMask(const std::string& shape, int rows, Rng& rng);

// Colours every masked cell of the board as plain bubbles with a pattern
// index 0 to colours - 1 (mapped to colours by the caller); `patch` is the
// size of the colour areas the pattern aims at, `noise` the share of cells
// that break the pattern (in mirrored pairs).
std::vector<std::vector<int>> patternIndex(const std::string& pattern, const Mask& mask, int colours, double patch,
                                           double noise, Rng& rng);

// Keeps only the masked cells that are connected to the top row.
void keepHanging(Mask& mask);

}  // namespace levelgen
