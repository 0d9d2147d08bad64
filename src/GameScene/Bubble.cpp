/*
 * Turns a level code into a bubble with its picture, overlays and state, and later changes its
 * kind, animates it, drops it or bursts it. Creation places the node first and then decodes; each
 * kind's step sets the type, colour and frame, and a chain or lock may be laid over the result.
 * Later changes rewrite the same type and colour fields and swap the frame, while the originally
 * dealt colour is kept apart so that a converted bubble can turn back. Burst effects run on the
 * parent node, so they need the bubble to be still attached when they start.
 */
#include "GameScene/Bubble.h"

#include <cmath>

#include "Common/Res.h"
#include "GameScene/BubbleKinds.h"
#include "GameScene/ColorBag.h"
#include "GameScene/Effects.h"
#include "GameScene/GameConfig.h"
#include "Lib/Log.h"
#include "engine/core/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Random.h"

using namespace engine;
using namespace GameConfig;

namespace {

// Entry 0 is a filler, so skill numbers 1 to 4 index the table directly.
const char* kSkillFrames[] = {"", "huo_daiji_01.png", "shandian_daiji_01.png", "bing_daiji_01.png",
                              "feng_daiji_01.png"};

// numbered("bubble_", 3) gives "bubble_3.png"; the colour number is part of the frame's name.
std::string numbered(const char* prefix, int c) { return std::string(prefix) + std::to_string(c) + ".png"; }

constexpr uint8_t kHiddenOpacity = 80;

// A new seed for the shared generator, drawn from the generator itself, so
// that a run seeded at its start (--seed, tests) repeats itself.
void reseedRandom() { Random::seed(Random::next()); }

}  // namespace

std::shared_ptr<Bubble> Bubble::create(long long code, int color, int row, int col, const std::shared_ptr<Node>& parent,
                                       int z, float x, float y) {
    // The bubble is built in two phases: decoding needs the position, the z order and the parent,
    // so all of these are stored before decode runs. A null parent is allowed; the bubble is then
    // attached nowhere and a colour cloud gets no overlay.
    auto b = std::make_shared<Bubble>();
    b->row = row;
    b->col = col;
    b->zOrder = z;
    b->posX = x;
    b->posY = y;
    b->flag = code;
    // The colour cloud lays its overlay on the parent, so the bubble is
    // placed before it is decoded.
    if (parent) parent->addChild(b, z);
    b->setPosition(x, y);
    // Held weakly, since the parent owns the bubble and a shared pointer back would keep both
    // alive.
    b->parentWhenMade_ = parent;
    b->decode(code, color);
    return b;
}

// Picks the creation step for the code's kind. `dealt` is the colour chosen by the caller and is
// used by the coloured kinds alone. An invalid code is decoded again as a random plain bubble, so
// a bad entry in a level still yields a bubble, while `flag` keeps the code as given.
void Bubble::decode(long long code, int dealt) {
    auto decoded = decodeBubbleCode(code);
    if (!decoded.bubble) {
        Log::e("Bubble: the code %lld is not valid (%s); a plain bubble stands in", code,
               decoded.invalidReason.c_str());
        decoded = decodeBubbleCode(BUBBLE_RANDOM_FLAG);
    }
    const BubbleCode& c = *decoded.bubble;
    switch (c.kindType) {
        case BubbleType::ANIMAL_BUBBLE: CreateAnimalColorBubble(c, dealt); break;
        case BubbleType::SKILL_BUBBLE: createSkillBubble(c.skill); break;
        case BubbleType::MASK_BUBBLE: CreateMaskBubble(c, dealt); break;
        case BubbleType::HIDE_BUBBLE: CreateHideBubble(c, dealt); break;
        case BubbleType::COLOR_CLOUD_BUBBLE: CreateColorCloudBubble(c, dealt); break;
        case BubbleType::SMOKE_BUBBLE: CreateSmokeBubble(c); break;
        case BubbleType::SWITCH_BUBBLE: CreateSwitchBubble(c); break;
        case BubbleType::CANNON_BUBBLE: CreateCannonBubble(); break;
        case BubbleType::IRON_BUBBLE: CreateSpecialBubble(c.kindType, "tieqiu.png"); break;
        case BubbleType::CRYSTAL_BUBBLE: CreateSpecialBubble(c.kindType, "shuijing.png"); break;
        case BubbleType::THORN_BUBBLE: CreateSpecialBubble(c.kindType, "ciqiu.png"); break;
        case BubbleType::DEATH_BUBBLE: CreateSpecialBubble(c.kindType, "bubble_dead.png"); break;
        case BubbleType::CLOUD_BUBBLE: CreateSpecialBubble(c.kindType, "bubble_cloud.png"); break;
        case BubbleType::EMPTY_SKILL_BUBBLE: CreateSpecialBubble(c.kindType, "jinengqiu_xiaoshi.png"); break;
        case BubbleType::GIFT_BUBBLE: CreateSpecialBubble(c.kindType, "bubble_giftball.png"); break;
        // Kinds without a step of their own differ only in their frame prefix, which comes from
        // the kind table.
        default: CreateColorBubble(c, kindOf(c.kindType).framePrefix, dealt); break;
    }
    // The link comes last: it replaces the type set by the kind's step, and it is centred using
    // the size that the frame has just given the bubble.
    if (code >= 10000) CreateChain(c);
}

// --- decoding steps ---------------------------------------------------------

void Bubble::CreateColorBubble(const BubbleCode& c, const char* prefix, int dealt) {
    type = c.kindType;
    // Kinds whose rule is None ignore the dealt colour.
    color = c.colorRule == ColorRule::None ? NO_COLOR : dealt;
    // The colour to return to: setStandardBubbleImg reads it after a conversion has set `color` to
    // NO_COLOR.
    originColor = color;
    setSpriteFrame(numbered(prefix ? prefix : "bubble_", color));
}

void Bubble::CreateAnimalColorBubble(const BubbleCode& c, int dealt) {
    CreateColorBubble(c, "xiaomaoqiu_", dealt);
    catAnim = SkeletonAnimation::create("Anim/Cat/paopao.json", "Anim/Cat/paopao.atlas", 0.3f);
    catAnim->setScale(2.1f);
    // The size comes from the frame set in CreateColorBubble, so that call has to stay first.
    Size s = getContentSize();
    catAnim->setPosition(s.width / 2, s.height / 2 - 4);
    catAnim->setAnimation(0, "animation", true);
    addChild(catAnim);
}

void Bubble::createSkillBubble(int skillIndex) {
    // An index outside 1 to 4 falls back to skill 1 instead of reading past the frame table.
    if (skillIndex < 1 || skillIndex > 4) skillIndex = 1;
    type = BubbleType::SKILL_BUBBLE;
    color = NO_COLOR;
    skill = skillName(skillIndex);
    setSpriteFrame(kSkillFrames[skillIndex]);
    // Without the standby animation in the cache, the still frame remains.
    if (auto anim = AnimationCache::instance().getAnimation(skillStandbyAnim(skillIndex)))
        runAction(RepeatForever::create(Animate::create(anim)));
}

void Bubble::CreateMaskBubble(const BubbleCode& c, int dealt) {
    CreateColorBubble(c, "bubble_", dealt);
    maskStatus = c.maskOn ? "On" : "Off";
    // The overlay's name is built from `color`, which CreateColorBubble has just set. A closed
    // mask starts on frame 1 and an open one on frame 5.
    maskImg = Sprite::createWithSpriteFrameName(std::string("mask_") + colorName(color) +
                                                (c.maskOn ? "_1.png" : "_5.png"));
    Size s = getContentSize();
    maskImg->setPosition(s.width / 2, s.height / 2);
    addChild(maskImg);
}

void Bubble::CreateHideBubble(const BubbleCode& c, int dealt) {
    CreateColorBubble(c, "yinshen_", dealt);
    hideStatus = c.hideOn ? "On" : "Off";
    // A hidden bubble stays faintly visible, at opacity 80 of 255.
    if (c.hideOn) setOpacity(kHiddenOpacity);
}

void Bubble::CreateColorCloudBubble(const BubbleCode& c, int dealt) {
    CreateColorBubble(c, "bubble_", dealt);
    // The cloud is a sibling of the bubble, one z level above it, and not its child. It therefore
    // neither moves with the bubble nor leaves with it; code that moves or removes the bubble has
    // to handle `cloud` as well.
    if (auto parent = parentWhenMade_.lock()) {
        cloud = Sprite::createWithSpriteFrameName("caiyunqiu.png");
        cloud->setPosition(posX, posY);
        parent->addChild(cloud, zOrder + 1);
    }
}

void Bubble::CreateSpecialBubble(BubbleType t, const char* frame) {
    type = t;
    color = NO_COLOR;
    setSpriteFrame(frame);
}

void Bubble::CreateSmokeBubble(const BubbleCode& c) {
    CreateSpecialBubble(BubbleType::SMOKE_BUBBLE, "bubble_smoke.png");
    smokeWidth = c.smokeWidth;
    smokeEnable = c.smokeEnable;
}

void Bubble::CreateSwitchBubble(const BubbleCode& c) {
    // The status is set first because the frame chosen below depends on it: 1 is open, anything
    // else closed.
    switchStatus = c.switchStatus;
    CreateSpecialBubble(BubbleType::SWITCH_BUBBLE,
                        switchStatus == 1 ? "switch_bubble_open.png" : "switch_bubble_close.png");
}

void Bubble::CreateCannonBubble() {
    CreateSpecialBubble(BubbleType::CANNON_BUBBLE, "tupaoqiu_1.png");
    Size s = getContentSize();
    cannonSprite = Sprite::createWithSpriteFrameName("tupaoqiu_2.png");
    cannonSprite->setPosition(s.width / 2, s.height / 2);
    addChild(cannonSprite);
    cannonSmokeSprite = Sprite::createWithSpriteFrameName("tpq_fashe_1.png");
    cannonSmokeSprite->setPosition(-20, 30);
    cannonSmokeSprite->setVisible(false);
    // The smoke hangs on the barrel and not on the bubble, so it turns with the barrel when the
    // cannon aims. It stays invisible until a shot.
    cannonSprite->addChild(cannonSmokeSprite);
}

// Lays a chain (link type 1) or a lock (link type 2) over the bubble and changes its type to
// match; colour and frame stay as they were. The lock group is recorded even when there is no link
// to draw.
void Bubble::CreateChain(const BubbleCode& c) {
    lockGroup = c.lockGroup;
    if (c.linkType != 1 && c.linkType != 2) return;
    SpritePtr link;
    if (c.linkType == 1) {
        type = BubbleType::CHAIN_BUBBLE;
        link = Sprite::createWithSpriteFrameName(c.connection == 1 ? "suolian.png" : "suolianwei.png");
        // Connection 1 has a picture of its own. The others share one picture, and connection 2 is
        // its mirror image; for locks the mirrored one is connection 3.
        link->setFlippedX(c.connection == 2);
        chainSprite = link;
    } else {
        type = BubbleType::LOCK_BUBBLE;
        link = Sprite::createWithSpriteFrameName(c.connection == 1 ? "soutou_shuang.png" : "soutou_dan.png");
        link->setFlippedX(c.connection == 3);
        lockSprite = link;
    }
    Size s = getContentSize();
    link->setPosition(s.width / 2, s.height / 2);
    // Clockwise degrees: direction 2 turns the link counter-clockwise.
    if (c.direction == 2) link->setRotation(-60);
    if (c.direction == 3) link->setRotation(60);
    addChild(link);
}

// --- recolourings and kind changes -----------------------------------------------

void Bubble::setColor(int c) {
    color = c;
    // A kind without a recolour prefix keeps its picture and changes only its colour value.
    if (const char* frames = kindOf(type).recolourPrefix) setSpriteFrame(numbered(frames, c));
    // Recolouring an ice bubble also clears its skillRemove mark.
    if (type == BubbleType::ICE_BUBBLE) skillRemove = false;
}

void Bubble::changeVaryBubbleColor(int c) {
    color = c;
    // Keeps the question-mark style of frame and the bubble's type; only the colour changes.
    setSpriteFrame(numbered("wenhao_", c));
}

void Bubble::changeCrystalBubbleToStandardBubble(int c) {
    type = BubbleType::BUBBLE;
    color = c;
    // The new colour also becomes the one to return to, because a crystal is created without any
    // colour of its own.
    originColor = c;
    setSpriteFrame(numbered("bubble_", c));
}

void Bubble::removeIce() {
    type = BubbleType::BUBBLE;
    setSpriteFrame(numbered("bubble_", color));
    // The burst is carried by the parent: the bubble itself usually bursts
    // or falls within the delay.
    auto parent = getParentShared();
    if (!parent) return;
    // Position and parent are captured now, because the bubble may be gone when the delayed burst
    // plays. The parent is held weakly for the same reason.
    Vec2 at = getPosition();
    std::weak_ptr<Node> weakParent = parent;
    parent->runAction(Sequence::create({DelayTime::create(0.16f), CallFunc::create([weakParent, at] {
                                            if (auto p = weakParent.lock())
                                                playParticleBurst(p, "Particle/bingqiu.plist", at, BubbleZOrder + 10);
                                        })}));
}

void Bubble::SwitchStatus() {
    // The status flips at once, so the rules see the new state immediately. The picture follows
    // after 0.4 + 0.12 = 0.52 seconds, when the bubble has shrunk to 0.7, and the whole motion
    // takes 0.8 seconds.
    switchStatus = switchStatus == 1 ? 2 : 1;
    std::string frame = switchStatus == 1 ? "switch_bubble_open.png" : "switch_bubble_close.png";
    runAction(Sequence::create({DelayTime::create(0.4f), ScaleTo::create(0.12f, 0.7f), CallFunc::create([this, frame] {
                                    setSpriteFrame(frame);
                                }),
                                ScaleTo::create(0.12f, 1.05f), ScaleTo::create(0.16f, 1)}));
}

// The status changes at once while the fade takes 0.36 seconds, so logic must read hideStatus and
// not the opacity.
void Bubble::SwitchHideStatus() {
    if (hideStatus == "On") {
        hideStatus = "Off";
        runAction(FadeTo::create(0.36f, 255));
    } else {
        hideStatus = "On";
        runAction(FadeTo::create(0.36f, kHiddenOpacity));
    }
}

void Bubble::SwitchMaskStatus() {
    // "On" means closed, so a mask that is on now opens. The same animation serves both ways and
    // runs backwards when the mask closes.
    bool opening = maskStatus == "On";
    maskStatus = opening ? "Off" : "On";
    // The status has already changed here, so a bubble whose overlay is gone still switches for
    // the rules.
    if (!maskImg) return;
    if (auto anim = AnimationCache::instance().getAnimation(std::string(colorName(color)) + "_mask"))
        maskImg->runAction(Animate::create(anim, {.delayPerFrame = 0.04f, .reversed = !opening}));
}

void Bubble::setColorBubble() {
    type = BubbleType::COLOR_BUBBLE;
    // originColor is left alone, which lets setStandardBubbleImg undo this conversion.
    color = NO_COLOR;
    setSpriteFrame("caisezhadan60.png");
    // A repeated call keeps the running emitter instead of stacking a second one on it.
    if (!colorBubbleEmitter) {
        colorBubbleEmitter = makeParticles("Particle/shine_wucai.plist");
        if (auto tex = TextureCache::instance().addImage("Particle/shine_wucai.png")) colorBubbleEmitter->setTexture(tex);
        Size s = getContentSize();
        colorBubbleEmitter->setPosition(s.width / 2, s.height / 2);
        addChild(colorBubbleEmitter);
    }
}

void Bubble::clearColorBubbleEffect() {
    if (colorBubbleEmitter) {
        colorBubbleEmitter->removeFromParent();
        // The pointer is cleared along with the node, so that a later setColorBubble creates a new
        // emitter.
        colorBubbleEmitter.reset();
    }
}

void Bubble::takeStar() {
    // Both sprites are taken by address, so that the loop resets the members themselves and not
    // copies of them. Either may be null.
    for (auto* sprite : {&star, &starBadge}) {
        if (*sprite) (*sprite)->removeFromParent();
        sprite->reset();
    }
}

void Bubble::setDragonBubble() {
    type = BubbleType::DRAGON_BUBBLE;
    // As with the colour bubble, originColor survives, so the bubble can become a standard one
    // again.
    color = NO_COLOR;
    setSpriteFrame("fenghuangdan_xiao.png");
}

// Turns the bubble back into a plain one of its original colour, whatever it had been changed
// into, and stops the colour bubble's sparkle. A colour given later through setColor is not kept,
// since that does not touch originColor.
void Bubble::setStandardBubbleImg() {
    type = BubbleType::BUBBLE;
    color = originColor;
    setSpriteFrame(numbered("bubble_", color));
    clearColorBubbleEffect();
}

// Replaces the gift in place by one of three contents: 1 is a skill bubble, 2 a bubble that
// charges one of the level's skills, 3 a bubble that adds shots. The node, its position and its
// parent stay the same.
void Bubble::GenerateRandomGift(const std::vector<int>& skills) {
    reseedRandom();
    int content = static_cast<int>(Random::range(1, 3));
    // A level without skills has no bottle to charge: the gift is one of
    // the other two contents instead.
    if (content == 2 && skills.empty()) content = Random::range(0, 1) == 0 ? 1 : 3;
    if (content == 1) {
        createSkillBubble(static_cast<int>(Random::range(1, 4)));
    } else if (content == 2) {
        BubbleCode c;
        c.kindType = BubbleType::CHARGE_SKILL_BUBBLE;
        c.colorRule = ColorRule::Fixed;
        // For this kind the colour field carries the number of the drawn skill, which also picks
        // the frame: skill 2 shows "jinengqiu_2.png".
        c.color = drawSkill(skills);
        CreateColorBubble(c, "jinengqiu_", c.color);
    } else {
        BubbleCode c;
        c.kindType = BubbleType::ADD_BUBBLE;
        c.colorRule = ColorRule::Fixed;
        // Here the colour field holds a number from 1 to 4, which selects the "jiahao_" frame.
        c.color = static_cast<int>(Random::range(1, 4));
        CreateColorBubble(c, "jiahao_", c.color);
    }
}

void Bubble::removeChain() {
    if (chainSprite) {
        chainSprite->removeFromParent();
        chainSprite.reset();
    }
    // Colour and frame were never changed by the chain, so resetting the type is enough to make
    // this an ordinary bubble.
    type = BubbleType::BUBBLE;
    auto parent = getParentShared();
    playParticleBurst(parent, "Particle/suolian.plist", getPosition(), BubbleZOrder + 3);
    playParticleBurst(parent, "Particle/shine_jinshu.plist", getPosition(), BubbleZOrder + 3);
}

void Bubble::ShootBubble(CannonDirection direction) {
    // Only a cannon bubble has the barrel; for other kinds the call does nothing.
    if (!cannonSprite) return;
    // Barrel angles by direction, in clockwise degrees. They match the counter-clockwise angle
    // computed below: direction 4 is 240 degrees there and 120 clockwise here.
    static constexpr float kRotation[] = {0, -60, -120, -180, 120, 60};
    const int k = static_cast<int>(direction);
    Size s = getContentSize();
    Vec2 home{s.width / 2, s.height / 2};
    float a = static_cast<float>(k) * 3.14f / 3;
    // The barrel jerks 16 units along the direction's angle and returns: direction 1, at 60
    // degrees, gives an offset of about (8, 13.9).
    Vec2 recoil = home + Vec2{std::cos(a), std::sin(a)} * 16;
    std::weak_ptr<Sprite> smokeWeak = cannonSmokeSprite;
    // Runs once the barrel has finished turning. The puff shows itself, plays and hides again;
    // without its animation it is hidden straight away, so no still puff is left behind.
    auto smokeUp = CallFunc::create([smokeWeak] {
        auto puff = smokeWeak.lock();
        if (!puff) return;
        puff->setVisible(true);
        auto anim = AnimationCache::instance().getAnimation("cannon_smoke");
        if (!anim) {
            puff->setVisible(false);
            return;
        }
        puff->runAction(Sequence::create({Animate::create(anim, {.delayPerFrame = 0.045f, .restoreOriginalFrame = true}),
                                          Hide::create()}));
    });
    // The order matters: turn for 0.32 seconds, smoke, then 0.12 seconds out and 0.12 back to the
    // centre, so the barrel ends where it started, though still turned.
    cannonSprite->runAction(Sequence::create({RotateTo::create(0.32f, kRotation[k]), smokeUp,
                                              MoveTo::create(0.12f, recoil), MoveTo::create(0.12f, home)}));
}

void Bubble::AddIgnite() {
    if (!cannonSprite) return;
    // The spark is created once and afterwards only shown and hidden, so repeated calls add no
    // further sprites. As a child of the barrel it follows the barrel's rotation.
    if (!igniter) {
        igniter = Sprite::createWithSpriteFrameName("sparkle_1.png");
        igniter->setPosition(64, 56);
        cannonSprite->addChild(igniter, BubbleZOrder + 1);
        if (auto anim = AnimationCache::instance().getAnimation("sparkle"))
            igniter->runAction(RepeatForever::create(Animate::create(anim)));
    }
    igniter->setVisible(true);
}

void Bubble::RemoveIgnite() {
    // Hidden and not removed, so that AddIgnite can show it again.
    if (igniter) igniter->setVisible(false);
}

// --- physics --------------------------------------------------------------------

Vec2 dropVelocity(float dx, float dy) {
    // Gives the direction opposite to (dx, dy), stretched sideways: (30, 40) has the unit vector
    // (-0.6, -0.8) and yields (-120, -16). Horizontal speed stays within 200 and vertical speed
    // within 20.
    Vec2 u = Vec2{-dx, -dy}.normalized();  // (0, 0) when there is no direction
    return {200 * u.x, 20 * u.y};
}

// Hands the bubble over to physics with a random sideways push and spin. Iron and thorn bubbles
// bounce half as strongly as the rest.
bool Bubble::drop() {
    float restitution = (type == BubbleType::IRON_BUBBLE || type == BubbleType::THORN_BUBBLE) ? 0.4f : 0.8f;
    // The body is 5 units smaller in radius than the bubble, so neighbouring bubbles that start to
    // fall together do not overlap at their edges.
    auto body = PhysicsBody::createCircle(BubbleRadius - 5, {.density = 1, .restitution = restitution,
                                                             .friction = BubbleFriction});
    body->setCategoryBitmask(Res::dropBubble_CategoryBitmask);
    body->setCollisionBitmask(Res::dropBubble_CollisionBitmask);
    body->setContactTestBitmask(Res::dropBubble_ContactTestBitmask);
    body->setGravityEnable(true);
    reseedRandom();
    // The shift centres the draw around 0, so the bubble may go either way. Only the direction of
    // (dx, dy) counts, as dropVelocity normalises it.
    float dx = static_cast<float>(Random::range(1, 400) - 200);
    float dy = static_cast<float>(Random::range(1, 100) - 50);
    body->setVelocity(dropVelocity(dx, dy));
    float spin = static_cast<float>(Random::range(3, 4));
    body->setAngularVelocity(Random::range(0, 1) == 0 ? -spin : spin);
    setPhysicsBody(body);
    // From here on the node carries the tag of a dropped bubble; the reward shot sets the same
    // one.
    tag = DROP_BUBBLE_TAG;
    return true;
}

void Bubble::setVelocity(float vx, float vy) {
    // Without a body, before drop or setRewardShootBubble, the call has no effect.
    if (auto* body = getPhysicsBody()) body->setVelocity({vx, vy});
}

void Bubble::setRewardShootBubble() {
    // Unlike a dropped bubble, this one keeps its full radius and a restitution of 1, so it loses
    // no speed through its own bounce factor.
    auto body = PhysicsBody::createCircle(BubbleRadius, {.density = 1, .restitution = 1, .friction = BubbleFriction});
    body->setDynamic(true);
    body->setGravityEnable(true);
    body->setCategoryBitmask(Res::dropBubble_CategoryBitmask);
    // 255 sets the low eight bits, so the bubble collides with and reports contact for every
    // category among them.
    body->setCollisionBitmask(255);
    body->setContactTestBitmask(255);
    setPhysicsBody(body);
    tag = DROP_BUBBLE_TAG;
}

// --- burst effects ----------------------------------------------------------------

void Bubble::burst(const std::string& plist, float scale) {
    // The effect belongs to the parent and therefore outlasts the bubble. Play it before
    // removeBubble, while the parent and the position are still at hand.
    playParticleBurst(getParentShared(), plist, getPosition(), BubbleZOrder + 3, scale);
}

void Bubble::showRemoveLight() { burst("Particle/baoquan.plist", 0.7f); }

void Bubble::showRemoveCrystalEffect() { burst("Particle/shuijing.plist"); }

void Bubble::showCombineParticle(const std::string& prefix, int first, int last, const std::shared_ptr<Node>& parent,
                                 int z, float x, float y) {
    // Both ends are included: first 1 and last 5 play five effects at the same point, and a last
    // below first plays none.
    for (int i = first; i <= last; ++i) playParticleBurst(parent, prefix + std::to_string(i) + ".plist", {x, y}, z);
}

void Bubble::showSwitchBubbleBreakEffect() {
    showRemoveLight();
    // These shard files are numbered from 1 to 5, while the smoke, mask and gift sets run from 0
    // to 4.
    showCombineParticle("Particle/test/switch_bubble/bianxingqiusuikuai", 1, 5, getParentShared(), BubbleZOrder + 3,
                        getPositionX(), getPositionY());
}

void Bubble::showSmokeBubbleBreakEffect() {
    showRemoveLight();
    showCombineParticle("Particle/smoke_bubble/bubble_smoke_suikuai", 0, 4, getParentShared(), BubbleZOrder + 3,
                        getPositionX(), getPositionY());
}

void Bubble::showMaskBubbleBreakEffect() {
    // The overlay goes first, so that it does not cover the shards; clearing the pointer makes a
    // later SwitchMaskStatus skip the animation.
    if (maskImg) {
        maskImg->removeFromParent();
        maskImg.reset();
    }
    showRemoveLight();
    showCombineParticle("Particle/mask/bubble_2_off_posui", 0, 4, getParentShared(), BubbleZOrder + 3, getPositionX(),
                        getPositionY());
}

void Bubble::showRemoveGiftBubbleEffect() {
    showRemoveLight();
    showCombineParticle("Particle/gift_bubble/bubble_giftball_posui", 0, 4, getParentShared(), BubbleZOrder + 3,
                        getPositionX(), getPositionY());
}

// Detaches the node together with its children, such as the mask, chain and barrel. Particle
// bursts already started on the parent play on.
void Bubble::removeBubble() { removeFromParent(); }
