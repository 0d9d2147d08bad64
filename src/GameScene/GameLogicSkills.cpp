// Skills and in-level boosters. The skills come later; the report
// counters are here, and the firing of the skill bubbles beside a shot.
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"

namespace {

// Until the skills are built, a skill that goes off takes only its own
// bubble, counted as a removal, so that its turn still ends in a drop.
void takeSkillBubbleAlone(GameLogicObject& g, int row, int col) {
    g.addRemoveCount("skill");
    g.directRemove(g.getBubble(row, col));
    if (auto layer = g.layer())
        delayCall(0.14f, [&g] { g.decRemoveCount("skill"); }, layer);
    else
        g.decRemoveCount("skill");
}

}  // namespace

void GameLogicObject::chargeSkill(int) {}
void GameLogicObject::fillSkill(const std::string&) {}
void GameLogicObject::changeShootBubbleToSkillBubble(int) {}
void GameLogicObject::explodeSkillBubbles() {
    // A recorded skill bubble that is gone or already going is skipped.
    auto cells = hitSkillBubbleTable;
    hitSkillBubbleTable.clear();
    for (Cell c : cells) {
        BubblePtr b = getBubble(c);
        if (b && !b->removed && b->type == BubbleType::SKILL_BUBBLE) processSkillBubble(c.row, c.col);
    }
}

void GameLogicObject::fireRemove(int row, int col, int, float, float) { takeSkillBubbleAlone(*this, row, col); }
void GameLogicObject::windRemove(int row, int col) { takeSkillBubbleAlone(*this, row, col); }
void GameLogicObject::iceRemove(int row, int col) { takeSkillBubbleAlone(*this, row, col); }
void GameLogicObject::flashRemove(int row, int col) { takeSkillBubbleAlone(*this, row, col); }
void GameLogicObject::fireRemoveBubble(int, int, float, float, int) {}
void GameLogicObject::skillRemoveBubble(int, int) {}
// Until the egg's blast is built, the egg goes alone.
void GameLogicObject::dragonEggRemove(int row, int col) { directRemove(getBubble(row, col)); }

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
