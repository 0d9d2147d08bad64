// The special bubbles' own turn: vary bubbles take new colours, smoke clouds
// come and go, switches, masks and hidden bubbles swap their state, and
// cannons light their fuse on one turn and fire on the next. Both passes run
// once per turn, when its removals are over (the landing or the drop calls
// them, always vary first); never for the bonus shots after a win.
//
// A state is decided at once and shown over the next 0.4 to 1.2 s. What a
// later rule must wait for (the vary colours, behind changingColor) is
// applied by delayed calls on the level layer, which lives as long as the
// level, so that no stopped animation can leave the board refusing shots.
#include <array>

#include "Common/Action.h"
#include "Common/Res.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/sys/Random.h"

using namespace GameConfig;

namespace {

constexpr float kVaryCoverFade = 0.4f;
constexpr float kCannonTurn = 0.32f;  // the barrel's turn before the shot sounds
constexpr float kCannonBubbleHidden = 0.4f;
constexpr float kSwitchSoundDelay = 0.4f;
constexpr uint8_t kSmokeReturnOpacity = 60;

// A colour from 1 to colorNum other than `old`, each equally likely. A
// level of one colour has no other to give: the colour stays.
int otherColour(int old, int colorNum) {
    if (colorNum <= 0) return old;
    const bool oldInRange = old >= 1 && old <= colorNum;
    const int choices = oldInRange ? colorNum - 1 : colorNum;
    if (choices <= 0) return old;
    int c = static_cast<int>(engine::Random::range(1, choices));
    return oldInRange && c >= old ? c + 1 : c;
}

// Vary kinds 301 to 305 have a fixed colour and 309 a bag colour, each
// changing on its own; 310 and above are groups that change together.
constexpr int kVaryGroupStart = VARY_BUBBLE_START + 9;
bool isVaryGroup(int key) { return key >= kVaryGroupStart && key <= VARY_BUBBLE_END; }

// The cannon's directions in the order it tries them, with the name its
// barrel turns to.
struct CannonShot {
    CannonDirection direction;
    Neighbour neighbour;
};
constexpr std::array<CannonShot, 6> kCannonOrder = {{
    {CannonDirection::Left, Neighbour::Left},
    {CannonDirection::DownLeft, Neighbour::LeftDown},
    {CannonDirection::DownRight, Neighbour::RightDown},
    {CannonDirection::Right, Neighbour::Right},
    {CannonDirection::UpLeft, Neighbour::LeftUp},
    {CannonDirection::UpRight, Neighbour::RightUp},
}};

}  // namespace

void GameLogicObject::updateVaryBubbleColor() {
    if (gameWin) return;
    const int colorNum = levelData.ColorNum;
    for (auto& [key, colour] : groupColorTable)
        if (isVaryGroup(key)) colour = otherColour(colour, colorNum);

    bool changed = false;
    for (int r = 1; r <= std::min(currentRowTotal, rowTableCount()); ++r) {
        for (int c = 1; c <= getColNum(r); ++c) {
            BubblePtr b = getBubble(r, c);
            if (!b || b->type != BubbleType::VARY_BUBBLE) continue;
            const int kind = static_cast<int>(b->flag % 10000);
            auto group = groupColorTable.find(kind);
            const int next = isVaryGroup(kind) && group != groupColorTable.end()
                                 ? group->second
                                 : otherColour(b->color, colorNum);
            if (next == b->color) continue;
            changed = true;
            bubbleColorSet.insert(next);
            // The old colour holds for every rule until the cover is up.
            changingColor = true;
            if (!b->cover) {
                auto cover = engine::Sprite::createWithSpriteFrameName("wenhao_fugai.png");
                cover->setPosition(BubbleRadius, BubbleRadius);
                b->addChild(cover, 1);
                b->cover = cover;
            }
            b->cover->stopAllActions();
            b->cover->setOpacity(0);
            b->cover->runAction(engine::Sequence::create(
                {engine::FadeIn::create(kVaryCoverFade), engine::FadeOut::create(kVaryCoverFade)}));
            std::weak_ptr<Bubble> weak = b;
            after(kVaryCoverFade, [this, weak, next] {
                changingColor = false;
                if (auto bubble = weak.lock(); bubble && bubble->type == BubbleType::VARY_BUBBLE)
                    bubble->changeVaryBubbleColor(next);
            });
        }
    }
    if (changed) PlayEffect(Res::VaryBubbleChangeEffect);
}

void GameLogicObject::updateSpecialBubbles() {
    if (gameWin) return;
    bool smokeChanged = false, switchChanged = false, hideChanged = false;
    for (int r = 1; r <= std::min(lvTotalRowNum, rowTableCount()); ++r) {
        for (int c = 1; c <= getColNum(r); ++c) {
            BubblePtr b = getBubble(r, c);
            if (!b) continue;
            switch (b->type) {
                case BubbleType::SMOKE_BUBBLE: {
                    if (!b->smoke) createSmoke(r, c, b->smokeWidth, b->smokeEnable);
                    auto& cloud = b->smoke;
                    cloud->stopAllActions();
                    if (b->smokeEnable) {
                        b->smokeEnable = false;
                        cloud->runAction(engine::Spawn::create(
                            {engine::FadeOut::create(1.2f), engine::ScaleTo::create(0.72f, 0)}));
                    } else {
                        b->smokeEnable = true;
                        cloud->setOpacity(kSmokeReturnOpacity);
                        cloud->runAction(engine::Sequence::create(
                            {engine::Spawn::create({engine::FadeIn::create(0.72f), engine::ScaleTo::create(0.72f, 1)}),
                             engine::CallFunc::create([weak = std::weak_ptr<engine::Node>(cloud)] {
                                 if (auto n = weak.lock()) n->runAction(Action::getSmokeAction());
                             })}));
                    }
                    smokeChanged = true;
                    break;
                }
                case BubbleType::SWITCH_BUBBLE:
                    b->SwitchStatus();
                    switchChanged = true;
                    break;
                case BubbleType::MASK_BUBBLE: b->SwitchMaskStatus(); break;
                case BubbleType::HIDE_BUBBLE:
                    b->SwitchHideStatus();
                    hideChanged = true;
                    break;
                case BubbleType::CANNON_BUBBLE: UpdateCannon(b); break;
                default: break;
            }
        }
    }

    // The fuse loops from the turn a fuse is lit to the next turn without
    // one; a loop still running is stopped first, so that none is left over.
    if (displayIgniteEffect) {
        displayIgniteEffect = false;
        StopEffect(igniteEffectId);
        igniteEffectId = PlayEffect(Res::IgniteEffect, true);
    } else if (igniteEffectId) {
        StopEffect(igniteEffectId);
        igniteEffectId.reset();
    }
    if (displayCannonShootEffect) {
        displayCannonShootEffect = false;
        after(kCannonTurn, [] { PlayEffect(Res::CannonShootEffect); });
    }
    if (smokeChanged) PlayEffect(Res::SmokeEffect);
    if (switchChanged) after(kSwitchSoundDelay, [] { PlayEffect(Res::SpikeBubbleEffect); });
    if (hideChanged) PlayEffect(Res::HideBubbleEffect);
}

void GameLogicObject::UpdateCannon(const BubblePtr& cannon) {
    if (!cannon) return;
    if (!cannon->ignited) {
        cannon->ignited = true;
        cannon->AddIgnite();
        displayIgniteEffect = true;
        return;
    }
    cannon->RemoveIgnite();
    cannon->ignited = false;
    for (const CannonShot& shot : kCannonOrder) {
        Cell target = Board::neighbour({cannon->row, cannon->col}, shot.neighbour);
        // A cell below the last row table is free too: the bubble opens it.
        if (!Board::isInGrid(target) || getBubble(target)) continue;
        cannon->ShootBubble(shot.direction);
        BubblePtr made = createBubble(BUBBLE_RANDOM_FLAG, target.row, target.col, BubbleZOrder);
        // It counts for every rule at once, and shows once the barrel has
        // turned and fired.
        made->setVisible(false);
        std::weak_ptr<Bubble> weak = made;
        after(kCannonBubbleHidden, [weak] {
            if (auto b = weak.lock()) b->setVisible(true);
        });
        displayCannonShootEffect = true;
        return;
    }
}

BubblePtr GameLogicObject::createBubble(long long code, int row, int col, int z) {
    engine::Vec2 centre = Board::cellCentre({row, col});
    // The cell's place in the board node, wherever the board has scrolled.
    float y = getTopBubbleY() - static_cast<float>(row - 1) * GameConfig::RowPitch -
              (bubbleNode ? bubbleNode->getPositionY() : 0);
    auto b = makeBubble(code, row, col, bubbleNode, z, {centre.x, y});
    if (row > rowTableCount()) {
        ensureRow(row);
        currentRowTotal = row;
    }
    setBubble(row, col, b);
    return b;
}

// --- smoke clouds ------------------------------------------------------------------

void GameLogicObject::initSmoke() {
    for (int r = 1; r <= std::min(lvTotalRowNum, rowTableCount()); ++r)
        for (int c = 1; c <= getColNum(r); ++c)
            if (BubblePtr b = getBubble(r, c); b && b->type == BubbleType::SMOKE_BUBBLE)
                createSmoke(r, c, b->smokeWidth, b->smokeEnable);
}

void GameLogicObject::createSmoke(int row, int col, int width, bool enabled) {
    BubblePtr b = getBubble(row, col);
    if (!b || !bubbleNode) return;
    removeSmokeFromBubble(row, col);
    auto cloud = engine::Sprite::createWithSpriteFrameName(width == 1 ? "smoke2.png" : "smoke1.png");
    cloud->setPosition(b->getPosition());
    // Above every bubble: the cloud hides what lies beneath it.
    bubbleNode->addChild(cloud, BubbleZOrder + 101);
    if (enabled) {
        cloud->setOpacity(255);
        cloud->runAction(Action::getSmokeAction());
    } else {
        cloud->setOpacity(0);
        cloud->setScale(0);
    }
    b->smoke = cloud;
}

void GameLogicObject::removeSmokeFromBubble(int row, int col) {
    BubblePtr b = getBubble(row, col);
    if (!b || !b->smoke) return;
    b->smoke->removeFromParent();
    b->smoke.reset();
}
