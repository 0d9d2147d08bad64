#pragma once
// A friend's (or the player's) social picture inside a holder node.

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace FriendPicture {

// Adds at once a drawn placeholder, `side` x `side` design units, centred in
// `holder`'s content size, and later swaps it for the picture at `url`
// scaled to the same square. The picture is kept in the texture cache under
// `friendId` (the player's own id for the player's picture), so every later
// show of that id takes it from there, whoever fetched it first. `holder` is
// held weakly: a holder gone when the picture arrives takes nothing. A
// failed, missing or broken picture leaves the placeholder.
void show(const std::shared_ptr<engine::Node>& holder, const std::string& friendId, const std::string& url,
          float side);

}  // namespace FriendPicture
