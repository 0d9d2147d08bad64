#pragma once
// A friend's (or the player's) social picture inside a holder node.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace FriendPicture {

// Adds at once a drawn placeholder, `side` x `side` design units, centred in
// `holder`'s content size, and later swaps it for the picture at `url`
// scaled to the same square. The picture is kept in the texture cache under
// cacheKey(`friendId`) (the player's own id for the player's picture), so
// every later show of that id takes it from there, whoever fetched it first.
// `holder` is
// held weakly: a holder gone when the picture arrives takes nothing. A
// failed, missing or broken picture leaves the placeholder.
//
// Only http and https addresses are fetched, within 15 s and 1 MiB, and
// only PNG and JPEG pictures of at most 1024 pixels a side are taken.
void show(const std::shared_ptr<engine::Node>& holder, const std::string& friendId, const std::string& url,
          float side);
// The texture cache's key of a friend's picture. The id comes from the
// social network; under a prefix of its own it can neither replace one of
// the game's pictures (cached under their paths) nor be answered by one.
std::string cacheKey(const std::string& friendId);
// A downloaded picture's bytes as a texture, under the limits above;
// nothing (and the reason in `why`) for anything else.
engine::TexturePtr decode(std::string_view bytes, std::string* why);
// Whether the holder shows a fetched picture (not only the placeholder).
bool hasPicture(const std::shared_ptr<engine::Node>& holder);

}  // namespace FriendPicture
