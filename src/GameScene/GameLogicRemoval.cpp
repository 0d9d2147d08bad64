// Removal by kind and points: every bubble that leaves the board other than
// by falling goes through here. The kind decides the points and the effect
// on the level; then the pop plays and, when the caller counted the
// removal, the pending-removal count comes down.
//
// A counted removal lowers removeCount exactly once, whatever happens to
// its bubble meanwhile: the delayed steps that carry a count run on the
// level layer (which lives as long as the level), never on the bubble,
// whose actions may be stopped or which may leave the board first.

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/Res.h"
#include "GameScene/BubbleKinds.h"
#include "GameScene/Effects.h"
#include "GameScene/GameAnim.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/Label.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/TextureCache.h"

using namespace GameConfig;

namespace {

// The way a bubble leaves decides its points: by a skill, carrying a star
// (and not by a skill), or otherwise.
enum class Way { Plain, Skill, Star };

int removalPoints(const Bubble& b, Way way) {
    const BubbleKind& k = kindOf(b.type);
    return way == Way::Skill ? k.skillPoints : way == Way::Star ? k.starPoints : k.removalPoints;
}

}  // namespace

bool GameLogicObject::isRemoveableBubble(const Bubble& b) const { return isRemovable(b); }
bool GameLogicObject::isMoveableBubble(const Bubble& b) const { return isMovable(b); }
bool GameLogicObject::isFlashableBubble(const Bubble& b) const { return isFlashable(b); }

void GameLogicObject::removeBubble(const BubblePtr& bubble, float delay, bool iceWhole) {
    if (!bubble || bubble->removed || !removableNow(*bubble)) return;
    addRemoveCount("removeBubble");
    bubble->removed = true;
    auto layer = this->layer();
    if (!layer) return;
    // Even a delay of 0 waits for the next frame, so that every member of a
    // group is counted before the first one can bring the count back to 0.
    delayCall(delay, [this, bubble, iceWhole] { doRemoveBubble(bubble, iceWhole, true, "removeBubble", true); },
              layer);
}

void GameLogicObject::doRemoveBubble(const BubblePtr& bubble, bool iceWhole, bool lowerCount,
                                     const std::string& callerTag, bool neighboursReact) {
    if (!bubble || !removableNow(*bubble)) {
        if (lowerCount) decRemoveCount(callerTag);
        return;
    }
    Bubble& b = *bubble;
    const bool bySkill = b.skillRemove;
    const bool withStar = b.star != nullptr;
    const Way way = bySkill ? Way::Skill : withStar ? Way::Star : Way::Plain;
    const engine::Vec2 at = b.getPosition();

    auto charge = [&] {
        if (!skillUsed) chargeSkill(b.color);
    };
    auto collectStar = [&] {
        if (!b.star) return;
        engine::Vec2 p = layerPosition(at);
        // The star leaves the board: the one that flies to the goal is
        // another picture.
        b.takeStar();
        GameAnim::collectStar(p.x, p.y);
        PlayEffect(Res::CollectStarEffect);
    };
    auto neighbours = [&] {
        if (!neighboursReact) return;
        removeNearbyCrystals(b.row, b.col, b.color);
        removeNearbyGiftBubbles(b.row, b.col, b.color);
    };

    switch (b.type) {
        case BubbleType::BUBBLE:
        case BubbleType::VARY_BUBBLE:
            if (way == Way::Plain) charge();
            collectStar();
            neighbours();
            break;
        case BubbleType::ADD_BUBBLE:
            if (way == Way::Plain) charge();
            collectStar();
            neighbours();
            checkBubbleNum();
            {
                engine::Vec2 p = layerPosition(at);
                GameAnim::ShowAddBallEffect(p.x, p.y);
            }
            ballNum += 2;
            PlayEffect(Res::HitAddBubbleEffect);
            break;
        case BubbleType::DEC_BUBBLE:
            if (way == Way::Plain) charge();
            collectStar();
            neighbours();
            {
                engine::Vec2 p = layerPosition(at);
                GameAnim::ShowDecBallEffect(p.x, p.y);
            }
            takeTwoBubbles();
            PlayEffect(Res::HitDecBubbleEffect);
            break;
        case BubbleType::CHARGE_SKILL_BUBBLE:
            collectStar();
            neighbours();
            // A charge bubble's colour is its skill's index (fillSkill
            // ignores any other).
            if (way != Way::Star) fillSkill(b.color);
            PlayEffect(Res::HitAddBubbleEffect);
            break;
        case BubbleType::ANIMAL_BUBBLE:
            neighbours();
            if (!bySkill) charge();
            playParticleBurst(bubbleNode, "Particle/shine2.plist", at, BubbleZOrder + 10);
            {
                engine::Vec2 p = layerPosition(at);
                GameAnim::collectAnimal(p.x, p.y);
            }
            PlayEffect(Res::PetSavedEffect);
            break;
        case BubbleType::ICE_BUBBLE:
            if (!iceWhole) {
                meltIce(bubble, lowerCount);
                return;
            }
            collectStar();
            break;
        case BubbleType::LOCK_BUBBLE:
            collectStar();
            playParticleBurst(bubbleNode, "Particle/suolian.plist", at, BubbleZOrder + 10);
            PlayEffect(Res::ChainBreakEffect);
            break;
        case BubbleType::CRYSTAL_BUBBLE:
        case BubbleType::SWITCH_BUBBLE:
            collectStar();
            if (b.type == BubbleType::SWITCH_BUBBLE) b.showSwitchBubbleBreakEffect();
            break;
        case BubbleType::CLOUD_BUBBLE:
        case BubbleType::COLOR_CLOUD_BUBBLE:
            if (!bySkill) charge();
            collectStar();
            playParticleBurst(bubbleNode, "Particle/yunqiu.plist", at, BubbleZOrder + 10);
            if (b.type == BubbleType::CLOUD_BUBBLE) PlayEffect(Res::CloudBubbleEffect);
            if (b.cloud) {
                b.cloud->removeFromParent();
                b.cloud.reset();
            }
            break;
        case BubbleType::MASK_BUBBLE:
        case BubbleType::HIDE_BUBBLE:
            if (!bySkill) charge();
            collectStar();
            neighbours();
            if (b.type == BubbleType::MASK_BUBBLE) b.showMaskBubbleBreakEffect();
            break;
        case BubbleType::SMOKE_BUBBLE:
            b.showSmokeBubbleBreakEffect();
            if (b.smoke) {
                b.smoke->removeFromParent();
                b.smoke.reset();
            }
            break;
        case BubbleType::DEATH_BUBBLE:
            hitDeathBubble = true;
            if (!deathBubbleEmitter && bubbleNode) {
                // The death smoke stays for the rest of the level (a continue
                // takes it away, and the next hit makes it again).
                auto smoke = makeParticles("Particle/siwangyan.plist");
                if (auto tex = engine::TextureCache::instance().addImage("Particle/siwangyan.png")) smoke->setTexture(tex);
                smoke->setPosition(at);
                bubbleNode->addChild(smoke, BubbleZOrder + 10);
                deathBubbleEmitter = smoke;
                PlayEffect(Res::DeathBubbleEffect);
            }
            break;
        case BubbleType::EMPTY_SKILL_BUBBLE:
            emptyAllSkills();
            break;
        case BubbleType::SKILL_BUBBLE:
            collectStar();
            // The skill takes the bubble away itself. A counted caller still
            // gets its count back: the skill has counted its own steps by
            // now, so this cannot end the turn under it.
            processSkillBubble(b.row, b.col);
            if (lowerCount) decRemoveCount(callerTag);
            return;
        default: break;  // gifts, the rainbow and the phoenix egg: nothing of their own
    }

    const int points = removalPoints(b, way);
    b.removed = true;
    clearCell(bubble);
    std::function<void()> then;
    if (lowerCount) then = [this, callerTag] { decRemoveCount(callerTag); };
    showBubbleRemoveEffect(bubble, points, std::move(then), callerTag);
    addScore(points);
}

void GameLogicObject::meltIce(const BubblePtr& bubble, bool lowerCount) {
    bubble->removeIce();
    bubble->showRemoveLight();
    bubble->removed = false;
    if (!iceBreakEffectPlayed) {
        iceBreakEffectPlayed = true;
        PlayEffect(Res::IceBreakEffect);
    }
    if (lowerCount) decRemoveCount("removeBubble");
}

void GameLogicObject::takeTwoBubbles() {
    ballNum -= 2;
    auto drop = [](BubblePtr& b) {
        if (!b) return;
        b->removeFromParent();
        b.reset();
    };
    if (ballNum <= 0) {
        ballNum = 0;
        drop(readyBubble);
        drop(shootBubbleList[0]);
        drop(shootBubbleList[1]);
    } else if (ballNum == 1) {
        drop(shootBubbleList[0]);
        if (threeBallUsed) drop(shootBubbleList[1]);
    } else if (ballNum == 2) {
        if (threeBallUsed) drop(shootBubbleList[1]);
    }
}

void GameLogicObject::checkBubbleNum() {
    if (ballNum == 0) {
        createShootBubble();
        createWaitBubble();
    } else if (ballNum == 1) {
        createWaitBubble();
    }
}

void GameLogicObject::directRemove(const BubblePtr& bubble) {
    if (!bubble) return;
    bubble->removed = true;
    clearCell(bubble);
    showBubbleRemoveEffect(bubble, SkillRemoveScore, {}, "directRemove");
}

void GameLogicObject::clearCell(const BubblePtr& bubble) {
    if (bubble->row < 1 || bubble->row >= static_cast<int>(bubbleTable.size())) return;
    auto& row = bubbleTable[static_cast<size_t>(bubble->row)];
    if (bubble->col < 1 || bubble->col >= static_cast<int>(row.size())) return;
    if (row[static_cast<size_t>(bubble->col)] == bubble) row[static_cast<size_t>(bubble->col)].reset();
}

void GameLogicObject::stopHitMove(Bubble& b, bool scroll) {
    if (!b.hitMove) return;
    b.hitMove = false;
    if (scroll) {
        decreaseBubbleMoveCount();
    } else if (bubbleHitMoveCount > 0) {
        --bubbleHitMoveCount;
    }
}

void GameLogicObject::showBubbleRemoveEffect(const BubblePtr& bubble, int points, std::function<void()> then,
                                             const std::string& callerTag) {
    if (!bubble) return;
    stopHitMove(*bubble, true);
    const engine::Vec2 at = bubble->getPosition();
    if (bubbleNode) {
        auto pop = engine::Sprite::createWithSpriteFrameName("deaf_01.png");
        pop->setPosition(at);
        bubbleNode->addChild(pop, BubbleZOrder + 1);
        if (auto anim = engine::AnimationCache::instance().getAnimation("BubbleRemove"))
            pop->runAction(engine::Sequence::create({engine::Animate::create(anim), engine::RemoveSelf::create()}));
        else
            pop->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::RemoveSelf::create()}));
    }
    // The count comes down 0.14 s into the pop, as the bubble vanishes.
    if (auto layer = this->layer(); layer && then) delayCall(0.14f, std::move(then), layer);
    const bool label = callerTag != "dragonEggRemove";
    std::weak_ptr<Bubble> weak = bubble;
    bubble->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.06f, 1.12f),
         engine::Spawn::create({engine::ScaleTo::create(0.08f, 0.2f), engine::FadeOut::create(0.08f)}),
         engine::Hide::create(), engine::DelayTime::create(0.2f), engine::CallFunc::create([this, weak, points, label] {
             if (auto b = weak.lock(); b && label) showBubbleScore(b->getPosition(), points);
         }),
         engine::RemoveSelf::create()}));
}

void GameLogicObject::showBubbleScore(engine::Vec2 boardPos, int points) {
    auto layer = this->layer();
    if (!layer) return;
    auto label = engine::Label::createWithBMFont(Res::GameScoreFont, std::to_string(points));
    // Side by side, two labels would read as one long number: every other
    // half-cell along the row stands a little higher.
    const float stagger = static_cast<int>(std::floor(boardPos.x / BubbleRadius)) % 4 >= 2 ? 24.f : 0.f;
    label->setPosition(boardPos.x, boardPos.y + stagger + (bubbleNode ? bubbleNode->getPositionY() : 0));
    label->setScale(0.16f);
    layer->addChild(label, BubbleZOrder + 1);
    label->runAction(engine::Sequence::create(
        {std::static_pointer_cast<engine::FiniteTimeAction>(Action::getBubbleRemoveScoreAction()),
         engine::RemoveSelf::create()}));
}

void GameLogicObject::removeNearbyCrystals(int row, int col, int color) {
    if (color < 1 || color > MAX_COLOR) return;
    for (Neighbour n : kMatchOrder) {
        BubblePtr c = getNeighbour({row, col}, n);
        if (!c || c->type != BubbleType::CRYSTAL_BUBBLE) continue;
        int points = c->skillRemove ? CrystalBubbleScore : CrystalBubbleScore * (1 + combo);
        c->showRemoveCrystalEffect();
        PlayEffect(Res::CrystalBreakEffect);
        showBubbleScore(c->getPosition(), points);
        addScore(points);
        c->changeCrystalBubbleToStandardBubble(color);
    }
}

void GameLogicObject::removeNearbyGiftBubbles(int row, int col, int color) {
    if (color < 1 || color > MAX_COLOR) return;
    bool opened = false;
    for (Neighbour n : kMatchOrder) {
        BubblePtr g = getNeighbour({row, col}, n);
        if (!g || g->type != BubbleType::GIFT_BUBBLE) continue;
        generateRandomGift(g);
        opened = true;
    }
    if (opened) PlayEffect(Res::GiftBubbleEffect);
}

void GameLogicObject::generateRandomGift(const BubblePtr& gift) {
    if (!gift) return;
    int points = gift->skillRemove ? GiftBubbleScore : GiftBubbleScore * (1 + combo);
    gift->showRemoveGiftBubbleEffect();
    showBubbleScore(gift->getPosition(), points);
    addScore(points);
    gift->GenerateRandomGift(skillList);
}

void GameLogicObject::setGoalNum() {
    if (collectingCount > 0) --collectingCount;
    ++goalNum;
    view().setGoalNum(goalNum);
    checkGameWin();
}
