/*
 * Puts a scaled black layer under a touch listener whose swallowing is fixed at creation, and
 * passes each ended touch to the callback.
 */
#include "MaskLayer.h"

#include "engine/core/Input.h"

std::shared_ptr<MaskLayer> MaskLayer::create(uint8_t alpha, bool swallow, std::function<void()> onTouchEnded) {
    auto mask = std::make_shared<MaskLayer>(alpha, swallow);
    mask->build(std::move(onTouchEnded));
    return mask;
}

MaskLayer::MaskLayer(uint8_t alpha, bool swallow) : alpha_(alpha), swallow_(swallow) {}

void MaskLayer::build(std::function<void()> onTouchEnded) {
    auto black = engine::ColorLayer::create({0, 0, 0, alpha_});
    black->setScale(1.5f);
    addChild(black);

    auto listener = engine::TouchListener::create();
    listener->swallowTouches = swallow_;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    listener->onTouchEnded = [onTouchEnded = std::move(onTouchEnded)](const engine::Touch&) {
        // create's default callback is empty, and calling an empty std::function throws, so it is
        // tested first.
        if (onTouchEnded) onTouchEnded();
    };
    addTouchListener(listener);
}
