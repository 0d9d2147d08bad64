#pragma once
// Friends' pictures standing on the world map, each above the button of the
// level the friend has reached (layout "WorldScene/UserNode", the layout of
// the player's flag).
//
// A marker is kept per friend for the run, as a child of the map node at
// z 12 (below the player's flag): a newer ranking moves it, a friend no
// longer on a level with a button loses it, and a logout takes every marker
// off the map. Whether a marker stands does not depend on which screen
// fetched the friend's picture first.

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace UserNode {

// The friend's marker above `level`'s button plus (0, 80), its picture from
// `url` (or the picture already kept under the id). A level of 0 or below,
// or one without a button, takes the friend's marker away.
void place(const std::string& friendId, int level, const std::string& url);
// Every friend's marker off the map.
void removeAll();
// The marker standing for the friend, or nothing.
std::shared_ptr<engine::Node> markerOf(const std::string& friendId);

}  // namespace UserNode
