#pragma once
// Pictures of generated boards for a designer's eye: each cell drawn as a
// coloured disc with a mark for its kind, the way the board hangs under the
// top line. Not the game's art: a quick look before the level scene draws.

#include <string>
#include <vector>

#include "Generator.h"

namespace levelgen {

// One level, at `scale` of the design size.
void writePreview(const Level& level, const std::string& path, double scale = 0.5);
// Several levels side by side, `columns` to a row.
void writeSheet(const std::vector<const Level*>& levels, const std::string& path, int columns = 5);

}  // namespace levelgen
