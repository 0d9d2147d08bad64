// The road of level buttons up the map, as our map button layout holds it.
#pragma once

#include <nlohmann/json.hpp>

namespace tablegen {

// The map button layout: the first levels where the first episode's art puts
// them, then one winding road up to the cloud, a lock after every 15th level
// from 45 on.
nlohmann::json designMapLayout();

}  // namespace tablegen
