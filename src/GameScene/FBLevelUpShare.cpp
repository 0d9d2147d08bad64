/*
 * Words the info line and lets the first two rows trade places. The swap relies on the base class
 * having already filled the rows and hidden the unused ones.
 */
#include "GameScene/FBLevelUpShare.h"

#include "Lang/Language.h"
#include "engine/core/Actions.h"

std::shared_ptr<FBLevelUpShare> FBLevelUpShare::create(std::weak_ptr<SceneBase> scene) {
    return made<FBLevelUpShare>(std::move(scene));
}

std::string FBLevelUpShare::infoText(const std::vector<Entry>& rows, int level) const {
    return gLanguage["Level"] + " " + std::to_string(level);
}

void FBLevelUpShare::onFilled() {
    auto first = control("Row1"), second = control("Row2");
    if (!first || !second || !second->isVisible()) return;
    // The player climbs over the friend.
    if (!homesKnown_) {
        home1_ = first->getPosition();
        home2_ = second->getPosition();
        homesKnown_ = true;
    }
    const engine::Vec2 a = home1_, b = home2_;
    first->stopAllActions();
    second->stopAllActions();
    first->setPosition(a);
    second->setPosition(b);
    first->runAction(engine::MoveTo::create(0.6f, b));
    second->runAction(engine::MoveTo::create(0.6f, a));
}
