#include "MaskLayer.h"

#include "Common/DlgHost.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "engine/core/Input.h"

std::shared_ptr<MaskLayer> MaskLayer::create(uint8_t alpha, bool swallow) {
    auto mask = std::make_shared<MaskLayer>(alpha, swallow);
    mask->build();
    return mask;
}

MaskLayer::MaskLayer(uint8_t alpha, bool swallow) : alpha_(alpha), swallow_(swallow) {}

void MaskLayer::build() {
    auto black = engine::ColorLayer::create({0, 0, 0, alpha_});
    black->setScale(1.5f);
    addChild(black);

    auto listener = engine::TouchListener::create();
    listener->swallowTouches = swallow_;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    listener->onTouchEnded = [](const engine::Touch&) {
        auto scene = gCurrentScene.lock();
        if (scene && scene->ui) scene->ui->onMaskTouchEnded();
    };
    addTouchListener(listener);
}
