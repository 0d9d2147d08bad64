#pragma once
// The diamond balance the shop's dialogs show over the level's top bar.
// On the map the top bar shows the balance already, so the badge pops up
// only in the level, once the dialog has slid in.

#include <functional>
#include <memory>

namespace engine {
class Node;
}

namespace ShopBalanceBadge {

// Hidden until the dialog has arrived, and never in the way of a touch.
void prepare(const std::shared_ptr<engine::Node>& badge);

// What the dialog's arrival runs: the badge pops up when in the level.
std::function<void()> onArrival(std::shared_ptr<engine::Node> badge, bool inLevel);

}  // namespace ShopBalanceBadge
