// Skills and in-level boosters. The skills come later; the report
// counters are here.
#include "GameScene/GameLogic.h"

void GameLogicObject::chargeSkill(int) {}
void GameLogicObject::fillSkill(const std::string&) {}
void GameLogicObject::changeShootBubbleToSkillBubble(int) {}
void GameLogicObject::explodeSkillBubbles() {}
void GameLogicObject::fireRemove(int, int, int, float, float) {}
void GameLogicObject::windRemove(int, int) {}
void GameLogicObject::iceRemove(int, int) {}
void GameLogicObject::flashRemove(int, int) {}
void GameLogicObject::fireRemoveBubble(int, int, float, float, int) {}
void GameLogicObject::skillRemoveBubble(int, int) {}
void GameLogicObject::dragonEggRemove(int, int) {}

void GameLogicObject::addBooster_usage(int slot) {
    if (slot >= 1 && slot <= 12 && booster_usage[static_cast<size_t>(slot)] < 9) ++booster_usage[static_cast<size_t>(slot)];
}

void GameLogicObject::addBooster_purchase(int slot) {
    if (slot >= 1 && slot <= 12 && booster_purchase[static_cast<size_t>(slot)] < 9)
        ++booster_purchase[static_cast<size_t>(slot)];
}

bool GameLogicObject::hasThornNearBy(int, int) const { return false; }
void GameLogicObject::createSmoke(int, int, int, bool) {}
void GameLogicObject::removeSmokeFromBubble(int, int) {}
