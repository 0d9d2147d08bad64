/*
 * Keeps a table of marker nodes by friend id and sets each above a level button of the current
 * map. place() works in a fixed order: drop the marker if the level has no button, drop it if it
 * hangs on another map, build one if none is left, then position it. The table is file-wide and
 * can outlast a map node, which is why the marker's parent is compared with the current map.
 */
#include "WorldScene/UserNode.h"

#include <map>

#include "Facebook/FriendPicture.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/UILoader.h"
#include "WorldScene/Map.h"
#include "engine/ui/LayoutLoader.h"

namespace {

const char* const kLayout = "WorldScene/UserNode.csb";
constexpr int kMarkerZ = 12;
constexpr float kRise = 80, kPictureSide = 40;

// By friend id. A marker whose map is gone (a map built anew) is made again.
std::map<std::string, std::shared_ptr<engine::Node>> gMarkers;

// Detaches the node, then erases its entry. The iterator is dead afterwards, so place() resets its
// own to end() before going on.
void take(std::map<std::string, std::shared_ptr<engine::Node>>::iterator it) {
    if (it->second) it->second->removeFromParent();
    gMarkers.erase(it);
}

}  // namespace

void UserNode::place(const std::string& friendId, int level, const std::string& url) {
    auto map = Map::instance();
    if (!map) return;
    auto button = map->lvBtnList.find(level);
    auto found = gMarkers.find(friendId);
    if (level <= 0 || button == map->lvBtnList.end()) {
        if (found != gMarkers.end()) take(found);
        return;
    }
    if (found != gMarkers.end() && found->second && found->second->getParent() != map.get()) {
        take(found);
        found = gMarkers.end();
    }
    std::shared_ptr<engine::Node> marker = found == gMarkers.end() ? nullptr : found->second;
    if (!marker) {
        marker = engine::ui::loadLayout(kLayout);
        marker->setAnchorPoint({0.5f, 0.5f});
        marker->setName("FriendMarker");
        if (auto image = UILoader::seekNodeByName(marker, "ImageNode")) {
            image->setScale(isAndroid() ? 0.85f : 1.4f);
            FriendPicture::show(image, friendId, url, kPictureSide);
        }
        map->addChild(marker, kMarkerZ);
        gMarkers[friendId] = marker;
    }
    // Reached by new and kept markers alike: a button at (300, 500) puts the marker at (300, 580).
    marker->setPosition(button->second->getPosition() + engine::Vec2{0, kRise});
}

void UserNode::removeAll() {
    for (auto& [id, marker] : gMarkers)
        if (marker) marker->removeFromParent();
    gMarkers.clear();
}

std::shared_ptr<engine::Node> UserNode::markerOf(const std::string& friendId) {
    auto found = gMarkers.find(friendId);
    return found == gMarkers.end() ? nullptr : found->second;
}
