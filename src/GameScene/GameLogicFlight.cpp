// Firing, the flight of the shot, the frame update, the idle gates that
// the level's controls ask, and the arming of the rainbow and the egg.
#include "GameScene/AimPath.h"
#include "GameScene/GameLogic.h"
#include "engine/core/Actions.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SkeletonAnimation.h"

using namespace GameConfig;

void GameLogicObject::shootBubble(engine::Vec2) {
    if (changingBubble || bubblesMoving || initMoving || !canShootBubble || !guideLineOk || changingColor ||
        levelComplete || hitDeathBubble || ballNum <= 0 || removeCount > 0 || !readyBubble)
        return;
    if (readyBubble->type == BubbleType::COLOR_BUBBLE || readyBubble->type == BubbleType::DRAGON_BUBBLE) {
        teachBoosterUsed = true;
        readyBubble->clearColorBubbleEffect();
    }
    resetHighLightBubbles();
    readyBubble->alive = true;
    crystalEffectPlayed = false;
    iceBreakEffectPlayed = false;
    view().playCharacter(LevelView::Pose::Shot);
    bubbleShot = true;
    canShootBubble = false;
    shootingBubble = readyBubble;
    readyBubble.reset();
    shootBubbleBrokenCount = 0;
    skillUsed = false;
    bubbleHitMoveCount = 0;
    decreaseBubble();
    if (threeBallUsed) threeBubbleLaunch();
    else launchBubble();
    guideLineOk = false;
}

namespace {

void countDown(GameLogicObject& g, bool warn) {
    --g.ballNum;
    LevelView& view = g.view();
    if (warn) {
        if (g.ballNum > 5 && g.ballNum <= 10 && !g.moveLeft10Displayed) {
            g.moveLeft10Displayed = true;
            if (!g.levelComplete) view.warnMoveLeft(g.ballNum);
        } else if (g.ballNum <= 5 && !g.moveLeft5Displayed) {
            g.moveLeft5Displayed = true;
            if (!g.levelComplete) view.warnMoveLeft(g.ballNum);
        }
    }
    if (g.ballNum == 0) view.HideReadyBubbleBg();
    if (warn) view.setShootBubbleNum(g.ballNum);
    else view.setShootBubbleNumNoWarn(g.ballNum);
}

}  // namespace

void GameLogicObject::decreaseBubble() { countDown(*this, true); }
void GameLogicObject::decreaseBubbleNoWarn() { countDown(*this, false); }

void GameLogicObject::updateShootBubblePosition() {
    if (!bubbleShot || !shootingBubble) return;
    engine::Vec2 p = shootingBubble->getPosition();
    const float topY = getTopBubbleY();
    // A level decided in flight has no cells any more: the shot stops.
    bool arrived = levelComplete;
    if (!arrived) {
        const Cell at = cellAt(topY, p);
        arrived = (at.row == prevGuideLinePointRow && at.col == prevGuideLinePointCol) ||
                  at.row < prevGuideLinePointRow;
    }
    const engine::Vec2 u = simShootVec;
    engine::Vec2 n = stepAlong(p, u, shootBubbleBrokenCount, BUBBLE_SHOOT_SPEED);
    if (!arrived && n.y < topY + BubbleRadius) {
        shootingBubble->setPosition(n);
        // Shown beyond the wall for the frame; the next steps run mirrored.
        if (n.x <= LeftWall || n.x > RightWall) ++shootBubbleBrokenCount;
        return;
    }
    bubbleShot = false;
    attachShootBubble();
}

void GameLogicObject::updateGameLogic() {
    updateScore();
    updateShootBubblePosition();
    updateGuideLinePointPosition();
    updateSkill();
}

void GameLogicObject::updateSkill() { view().advanceBottleFills(); }

// --- idle gates -------------------------------------------------------------------

namespace {

// What every idle gate refuses.
bool boardBusy(const GameLogicObject& g) {
    return g.initMoving || !g.canShootBubble || g.changingColor || g.levelComplete || g.hitDeathBubble ||
           g.bubbleShot || g.ballNum <= 0 || g.removeCount > 0;
}

}  // namespace

bool GameLogicObject::canEnterSetting() const { return !(boardBusy(*this) || changingBubble || bubblesMoving); }
bool GameLogicObject::canEnterQuit() const { return canEnterSetting(); }
bool GameLogicObject::canUseBooster() const { return canEnterSetting(); }
bool GameLogicObject::canUseSkill() const { return !(boardBusy(*this) || !bubbleSwitchable() || btnSkillUsed); }

// --- arming -------------------------------------------------------------------------

void GameLogicObject::setColorBubble() {
    // The rainbow goes onto a bubble that is in the launcher: in flight or
    // while the launcher moves there is none to take it. A streak reward's
    // rainbow that arrives on a loaded skill (or an egg) leaves it alone.
    if (!readyBubble || !bubbleSwitchable()) return;
    colorBallUsed = true;
    readyBubble->setColorBubble();
    view().HideReadyBubbleBg();
    pointQueue = &colorBubblePointQueue;
}

void GameLogicObject::setDragonBubble() {
    if (!readyBubble || !bubbleSwitchable()) return;
    dragonEggUsed = true;
    readyBubble->setDragonBubble();
    view().HideReadyBubbleBg();
}
