/*
 * Hides a badge and makes it untouchable, then hands back a callback that pops it up in a level.
 */
#include "Widgets/ShopBalanceBadge.h"

#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"

namespace ShopBalanceBadge {

void prepare(const std::shared_ptr<engine::Node>& badge) {
    if (!badge) return;
    badge->setVisible(false);
    if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(badge)) widget->setTouchEnabled(false);
}

std::function<void()> onArrival(std::shared_ptr<engine::Node> badge, bool inLevel) {
    return [badge = std::move(badge), inLevel] {
        if (!badge || !inLevel) return;
        badge->setVisible(true);
        // Starting at 0.8, it overshoots to 1.05 and settles at 1, 0.2 s in all.
        badge->setScale(0.8f);
        badge->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.08f, 1.05f), engine::ScaleTo::create(0.12f, 1.f)}));
    };
}

}  // namespace ShopBalanceBadge
