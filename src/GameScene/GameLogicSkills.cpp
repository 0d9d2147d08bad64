// Skills and in-level boosters: the bottles' counts, arming the ready
// bubble, the blasts of the four skills and of the phoenix egg, and the
// level's booster report counters.
//
// Every blast schedules its removals through removeCount: each step raises
// it at once and lowers it when it is done, after the step's own removal,
// so that a skill bubble set off by the step (a chain) has counted its own
// steps first; the lowering that brings the count to 0 starts the drop.
// The steps run as delayed calls on the level layer, which lives as long as
// the level; the pictures are only looks and may go at any time.
#include <algorithm>
#include <cmath>

#include "Common/Analytics.h"
#include "Common/Res.h"
#include "Conf/BoosterConfig.h"
#include "GameScene/Effects.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/TextureCache.h"

using namespace GameConfig;

namespace {

constexpr float kFireBurn = 0.6f;     // a flame's animation, 10 frames of 0.06 s
constexpr float kFireRingTwo = 0.18f;  // the outer ring starts later
constexpr float kWindRowStep = 0.06f;
constexpr float kIceCentre = 1.0f;
constexpr float kIceCellStep = 0.05f;
constexpr float kFlashMatch = 0.6f;
constexpr float kEggRowStep = 0.08f;
// Above the board node (z 10) and the kittens (11) in the level layer.
constexpr int kSkillPictureZ = BubbleZOrder + 2;

// The report slots of the skills by skill index: fire 5, flash 8, ice 7,
// wind 6.
constexpr int kSkillSlot[] = {0, 5, 8, 7, 6};

// The levels whose first full bottle starts the skill's lesson.
constexpr int kSkillLessonLevels[] = {5, 8, 14, 16};
// A loaded skill's spark waits, then flies to the ready bubble; the armed
// bubble settles before the next shot.
constexpr float kSparkWait = 0.1f, kSparkFlight = 0.4f, kArmedSettle = 0.2f;
constexpr int kSkillParticleZ = 500;
constexpr int kSkillPrice = 4;  // analytics only

// A picture of a blast: it waits hidden for `delay`, plays its animation
// once and goes; without the animation it goes at once after the wait.
struct Picture {
    std::string frame, anim;
    engine::Vec2 at;
    float delay = 0;
    float scale = 1;
    float rotation = 0;
    engine::Vec2 anchor{0.5f, 0.5f};
};

void playPicture(const std::shared_ptr<engine::Node>& parent, const Picture& p) {
    if (!parent) return;
    auto picture = engine::Sprite::createWithSpriteFrameName(p.frame);
    picture->setAnchorPoint(p.anchor);
    picture->setPosition(p.at);
    picture->setScale(p.scale);
    picture->setRotation(p.rotation);
    parent->addChild(picture, kSkillPictureZ);
    std::vector<engine::FiniteActionPtr> steps;
    if (p.delay > 0) {
        picture->setVisible(false);
        steps.push_back(engine::DelayTime::create(p.delay));
        steps.push_back(engine::Show::create());
    }
    if (auto animation = engine::AnimationCache::instance().getAnimation(p.anim))
        steps.push_back(engine::Animate::create(animation));
    steps.push_back(engine::RemoveSelf::create());
    picture->runAction(engine::Sequence::create(steps));
}

// The 12 cells two steps from the fire's cell, taken from its ring.
std::vector<Cell> fireRingTwo(Cell centre) {
    auto n = [](Cell c, Neighbour d) { return Board::neighbour(c, d); };
    Cell lu = n(centre, Neighbour::LeftUp), ld = n(centre, Neighbour::LeftDown);
    Cell ru = n(centre, Neighbour::RightUp), rd = n(centre, Neighbour::RightDown);
    Cell l = n(centre, Neighbour::Left), r = n(centre, Neighbour::Right);
    return {n(lu, Neighbour::LeftUp),    n(lu, Neighbour::Left),   n(lu, Neighbour::RightUp),
            n(ld, Neighbour::LeftDown),  n(ld, Neighbour::Left),   n(ld, Neighbour::RightDown),
            n(ru, Neighbour::RightUp),   n(ru, Neighbour::Right),  n(rd, Neighbour::RightDown),
            n(rd, Neighbour::Right),     n(l, Neighbour::Left),    n(r, Neighbour::Right)};
}

bool hidden(const Bubble& b) { return b.hideStatus == "On"; }

}  // namespace

void GameLogicObject::after(float seconds, std::function<void()> fn) {
    if (auto lay = layer()) delayCall(seconds, std::move(fn), lay);
    else fn();
}

// --- charging and arming ------------------------------------------------------------

void GameLogicObject::chargeSkill(int color) {
    if (color < 1 || color > 4 || skillUsed) return;
    SkillBottle& bottle = skillBottles[static_cast<size_t>(color - 1)];
    if (!bottle.charged) ++bottle.currBubbleCount;
    updateSkillBottles();
}

void GameLogicObject::updateSkillBottles() {
    for (int i = 1; i <= 4; ++i) {
        SkillBottle& bottle = skillBottles[static_cast<size_t>(i - 1)];
        if (!bottle.active || bottle.charged) continue;
        // A level needs at least one bubble per bottle (the level file is
        // refused otherwise); no need below 1 is ever divided by.
        if (bottle.currBubbleCount < bottle.chargeNeedNum) {
            bottle.percent = 100.0 * bottle.currBubbleCount / bottle.chargeNeedNum;
            view().showBottleFill(i, bottle.percent);
            continue;
        }
        bottle.percent = 100;
        bottle.currBubbleCount = 0;
        bottle.charged = true;
        view().showBottleFill(i, bottle.percent);
        // The lesson waits for a player's tap on the bottle: only a view
        // that presents gives it.
        if (!firstCharge || !view().presents() || !teachesSkillOnFirstFill(level)) continue;
        firstCharge = false;
        disableTouchForSkillTeach();
        const bool rightSide = i == 2 || i == 3;
        engine::Vec2 at = view().bottlePosition(i) + engine::Vec2{rightSide ? -120.f : 120.f, -20};
        doTextTeach(true, at, rightSide ? "right" : "left");
    }
}

bool GameLogicObject::teachesSkillOnFirstFill(int level) {
    return std::find(std::begin(kSkillLessonLevels), std::end(kSkillLessonLevels), level) != std::end(kSkillLessonLevels);
}

void GameLogicObject::fillSkill(int skill) {
    if (skill < 1 || skill > 4) return;
    SkillBottle& bottle = skillBottles[static_cast<size_t>(skill - 1)];
    view().fillSkill(skill);
    addBooster_purchase(kSkillSlot[skill]);
    bottle.currBubbleCount = 0;
    bottle.charged = true;
    bottle.percent = 100;
}

void GameLogicObject::emptyAllSkills() {
    for (SkillBottle& bottle : skillBottles) {
        bottle.charged = false;
        bottle.currBubbleCount = 0;
        bottle.percent = 0;
    }
    view().emptyAllSkills();
}

bool GameLogicObject::tapSkillBottle(int skill) {
    if (skill < 1 || skill > 4) return false;
    teachText = false;
    teaching = false;
    processTeach();
    if (ballNum <= 0) return false;
    if (skillBottles[static_cast<size_t>(skill - 1)].charged) {
        loadSkill(skill);
        return false;
    }
    enableTouchForSkillTeach();
    processTeach();
    return true;
}

void GameLogicObject::loadSkill(int skill) {
    SkillBottle& bottle = skillBottles[static_cast<size_t>(skill - 1)];
    Analytics::recUseBooster(std::string(kSkillIds[static_cast<size_t>(skill)]), 1, kSkillPrice);
    bottle.charged = false;
    bottle.percent = 0;
    btnSkillUsed = true;
    changingSkillBubble = true;
    ++useSkillNum;
    const engine::Vec2 ready = readyBubblePos;
    view().launchSkill(skill, ready, kSparkWait, kSparkFlight);
    // The arming waits for the spark's flight, on the level layer, so that
    // a spark gone early cannot leave the launcher waiting for ever.
    after(kSparkWait + kSparkFlight, [this, skill, ready] {
        playParticleBurst(layer(), "Particle/fst_jineng_light.plist", ready, kSkillParticleZ, 1,
                          "Particle/fst_jineng_light_" + std::to_string(skill) + ".png");
        changeShootBubbleToSkillBubble(400 + skill);
        enableTouchForSkillTeach();
        view().updateReadyBubbleBg(skill);
        after(kArmedSettle, [this] { changingSkillBubble = false; });
    });
}

void GameLogicObject::changeShootBubbleToSkillBubble(int buttonTag) {
    const int skill = buttonTag - 400;
    if (skill < 1 || skill > 4 || !readyBubble) return;
    Bubble& b = *readyBubble;
    b.type = BubbleType::SKILL_BUBBLE;
    b.color = NO_COLOR;
    b.skill = skillName(skill);
    auto animation = engine::AnimationCache::instance().getAnimation(skillStandbyAnim(skill));
    if (skill == 2) {
        if (animation) b.runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    } else {
        // Fire, ice and wind stand over the bubble.
        auto standby = engine::Sprite::create();
        engine::Size s = b.getContentSize();
        standby->setPosition(s.width / 2, s.height / 2);
        b.addChild(standby, 2);
        if (animation) standby->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    updateGuideLinePoints(skill);
    addBooster_usage(kSkillSlot[skill]);
    PlayEffect(Res::BubbleChangeEffect);
}

// --- the blasts ---------------------------------------------------------------------

void GameLogicObject::explodeSkillBubbles() {
    // A recorded skill bubble that is gone or already going is skipped.
    auto cells = hitSkillBubbleTable;
    hitSkillBubbleTable.clear();
    for (Cell c : cells) {
        BubblePtr b = getBubble(c);
        if (b && !b->removed && b->type == BubbleType::SKILL_BUBBLE) processSkillBubble(c.row, c.col);
    }
}

void GameLogicObject::skillRemoveBubble(int row, int col) {
    BubblePtr b = getBubble(row, col);
    if (!b || b->removed || hidden(*b)) return;
    if (b->type == BubbleType::SKILL_BUBBLE) {
        processSkillBubble(row, col);
        return;
    }
    if (b->type == BubbleType::GIFT_BUBBLE) {
        generateRandomGift(b);
        return;
    }
    if (!removableNow(*b)) return;
    if (b->type == BubbleType::LOCK_BUBBLE) removeChain(b);
    b->skillRemove = true;
    doRemoveBubble(b, true, false, "skillRemoveBubble", false);
}

void GameLogicObject::fireRemove(int row, int col, float x, float y) {
    BubblePtr fire = getBubble(row, col);
    addRemoveCount("fireRemove");
    if (fire) fire->type = BubbleType::BUBBLE;
    after(kFireBurn, [this, row, col] {
        if (BubblePtr b = getBubble(row, col); b && !b->removed) doRemoveBubble(b, true, false, "fireRemove", true);
        decRemoveCount("fireRemove");
    });
    for (Neighbour n : kHazardOrder) {
        Cell c = Board::neighbour({row, col}, n);
        fireRemoveBubble(c.row, c.col, x, y, 1);
    }
    for (Cell c : fireRingTwo({row, col})) fireRemoveBubble(c.row, c.col, x, y, 2);
}

void GameLogicObject::fireRemoveBubble(int row, int col, float x, float y, int ring) {
    addRemoveCount("fireRemoveBubble");
    const float delay = ring == 2 ? kFireRingTwo : 0;
    const engine::Vec2 cell = layerPosition(Board::cellCentre({row, col}));
    // The flame stands on its base in the cell and points away from the
    // fire (rotation is clockwise from up).
    const float angle = static_cast<float>(std::atan2(cell.x - x, cell.y - y) * 180 / M_PI);
    playPicture(layer(), {.frame = "huo_shifang_01.png", .anim = "FireSkillUse", .at = cell, .delay = delay,
                          .scale = 0.6f, .rotation = angle, .anchor = {0.5f, 0.2f}});
    after(delay + kFireBurn, [this, row, col] {
        skillRemoveBubble(row, col);
        decRemoveCount("fireRemoveBubble");
    });
}

void GameLogicObject::windRemove(int row, int col) {
    if (BubblePtr wind = getBubble(row, col); wind && !hidden(*wind))
        doRemoveBubble(wind, true, false, "windRemove", true);
    const bool wide = isWideRow(row);
    for (int i = row + 1; i >= row - 6; --i) {
        addRemoveCount("windRemove");
        after(static_cast<float>(row + 2 - i) * kWindRowStep, [this, i, col, wide, sameParity = isWideRow(i) == wide] {
            if (i >= 1) {
                skillRemoveBubble(i, col);
                // The stripe straddles the wind's column in the rows of the
                // other width.
                if (!sameParity) skillRemoveBubble(i, wide ? col - 1 : col + 1);
            }
            decRemoveCount("windRemove");
        });
    }
    const engine::Vec2 at = layerPosition(Board::cellCentre({row, col}));
    playPicture(layer(), {.frame = "feng_shifang_01.png", .anim = "WindSkillUse", .at = at + engine::Vec2{0, 180},
                          .scale = 2});
}

void GameLogicObject::iceRemove(int row, int col) {
    BubblePtr ice = getBubble(row, col);
    if (ice) {
        ice->type = BubbleType::BUBBLE;
        ice->removed = true;
    }
    addRemoveCount("iceRemove");
    std::weak_ptr<Bubble> weakIce = ice;
    after(kIceCentre, [this, weakIce] {
        if (auto b = weakIce.lock(); b && !hidden(*b)) directRemove(b);
        decRemoveCount("iceRemove");
    });
    auto reach = [&](int c) {
        BubblePtr b = getBubble(row, c);
        if (!b || hidden(*b)) return;
        const int d = std::abs(c - col);
        const float delay = static_cast<float>(d + 1) * kIceCellStep;
        addRemoveCount("iceRemove");
        const engine::Vec2 at = layerPosition(b->getPosition());
        playPicture(layer(), {.frame = "bing_shifang_01.png", .anim = "IceSkillUse", .at = at + engine::Vec2{2, -25},
                              .delay = delay, .rotation = 90});
        after(delay, [this, row, c] {
            skillRemoveBubble(row, c);
            decRemoveCount("iceRemove");
        });
    };
    for (int c = col + 1; c <= MaxCol; ++c) reach(c);
    for (int c = col - 1; c >= 1; --c) reach(c);
}

void GameLogicObject::flashRemove(int row, int col) {
    BubblePtr flash = getBubble(row, col);
    if (flash)
        playPicture(layer(), {.frame = "flash_shifang_01.png", .anim = "FlashSkillUse",
                              .at = layerPosition(flash->getPosition()), .scale = 2});
    addRemoveCount("flashRemove");
    for (Neighbour n : kMatchOrder) {
        Cell first = Board::neighbour({row, col}, n);
        for (Cell c : {first, Board::neighbour(first, n)}) {
            BubblePtr b = getBubble(c);
            if (!b || b->removed) continue;
            if (b->type == BubbleType::SKILL_BUBBLE) {
                processSkillBubble(c.row, c.col);
            } else if (isFlashableBubble(*b)) {
                b->skillRemove = true;
                // An ice bubble takes the colour but keeps its ice, which
                // the match then breaks.
                b->setColor(2);
            }
        }
    }
    std::weak_ptr<Bubble> weakFlash = flash;
    after(kFlashMatch, [this, row, col, weakFlash] {
        removeMatchBubbles(row, col, 2, 3);
        if (auto b = weakFlash.lock(); b && !b->removed && getBubble(row, col) == b) directRemove(b);
        decRemoveCount("flashRemove");
    });
}

void GameLogicObject::dragonEggRemove(int row, int col) {
    PlayEffect(Res::DragonBubbleEffect);
    auto holdsShown = [this](int r) {
        for (int c = 1; c <= getColNum(r); ++c)
            if (BubblePtr b = getBubble(r, c); b && !hidden(*b)) return true;
        return false;
    };
    int bottom = 0;
    for (int r = row + 4; r >= 1; --r)
        if (holdsShown(r)) {
            bottom = r;
            break;
        }
    directRemove(getBubble(row, col));
    for (int r = bottom; r >= std::max(1, row - 4); --r) {
        for (int c = 1; c <= getColNum(r); ++c) {
            BubblePtr b = getBubble(r, c);
            if (!b || hidden(*b)) continue;
            addRemoveCount("dragonEggRemove");
            // Even the bottom row's "at once" waits for the next frame, so
            // that every cell is counted before the first comes back.
            after(static_cast<float>(bottom - r) * kEggRowStep, [this, r, c] {
                BubblePtr now = getBubble(r, c);
                if (now && !hidden(*now) && !now->removed && isRemoveableBubble(*now)) {
                    if (now->type == BubbleType::SKILL_BUBBLE) {
                        // It fires instead, and its blast takes it away.
                        doRemoveBubble(now, true, false, "dragonEggRemove", false);
                    } else if (now->type == BubbleType::LOCK_BUBBLE) {
                        removeChain(now);
                        now->removed = true;
                        doRemoveBubble(now, true, false, "skillRemoveBubble", false);
                    } else if (!(now->type == BubbleType::BUBBLE && now->lockGroup)) {
                        now->removed = true;
                        doRemoveBubble(now, true, false, "dragonEggRemove", false);
                    }
                }
                decRemoveCount("dragonEggRemove");
            });
        }
    }
    // The phoenix rises from below the band, trailing fire.
    if (auto lay = layer()) {
        const float startY = layerPosition(Board::cellCentre({std::max(bottom, row), col})).y - 200;
        auto phoenix = engine::Sprite::createWithSpriteFrameName("fenghuang_00009.png");
        phoenix->setPosition(360, startY);
        lay->addChild(phoenix, kSkillPictureZ);
        for (const char* trail : {"Particle/phoenix/fenghuangtuowei.plist", "Particle/phoenix/fenghuangtuowei2.plist"}) {
            if (auto p = makeParticles(trail)) {
                std::string png = std::string(trail).substr(0, std::string(trail).size() - 6) + ".png";
                if (auto tex = engine::TextureCache::instance().addImage(png)) p->setTexture(tex);
                engine::Size s = phoenix->getContentSize();
                p->setPosition(s.width / 2, s.height / 3);
                phoenix->addChild(p, -1);
            }
        }
        std::vector<engine::FiniteActionPtr> flight{engine::MoveBy::create(3, {0, 1000})};
        if (auto anim = engine::AnimationCache::instance().getAnimation("Phoenix"))
            phoenix->runAction(engine::Repeat::create(engine::Animate::create(anim), 4));
        flight.push_back(engine::RemoveSelf::create());
        phoenix->runAction(engine::Sequence::create(flight));
    }
}

// --- report counters and cell helpers -----------------------------------------------

void GameLogicObject::addBooster_usage(int slot) {
    if (slot >= 1 && slot <= 12 && booster_usage[static_cast<size_t>(slot)] < 9) ++booster_usage[static_cast<size_t>(slot)];
}

void GameLogicObject::addBooster_purchase(int slot) {
    if (slot >= 1 && slot <= 12 && booster_purchase[static_cast<size_t>(slot)] < 9)
        ++booster_purchase[static_cast<size_t>(slot)];
}

bool GameLogicObject::hasThornNearBy(int row, int col) const {
    for (Neighbour n : kHazardOrder) {
        BubblePtr b = getNeighbour({row, col}, n);
        if (!b) continue;
        if (b->type == BubbleType::THORN_BUBBLE) return true;
        if (b->type == BubbleType::SWITCH_BUBBLE && b->switchStatus == 1) return true;
    }
    return false;
}
