#pragma once
// One bubble, wherever it is: in the grid (a child of the board node, with
// its row and column), in the launcher (a child of the level layer, row and
// column -1), flying as the shot, falling after a drop, or flying as a
// bonus shot after a win. It is made from a bubble code, decoded at once
// into its kind, colour, look and extra state, and it carries the marks the
// board rules set while they search, remove and drop. The node it is added
// to owns it; the rules hold it in the grid and the launcher fields.
//
// Colour draws (code 9, new group colours) come from the level's colour bag
// in GameLogic; the rules decide when each operation here runs.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "GameScene/BubbleCode.h"
#include "GameScene/PhysicsTag.h"
#include "engine/resources/Sprite.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

// The directions a cannon fires in, in the order of their recoil angle
// (k x 60 degrees counter-clockwise from +x for the recoil).
enum class CannonDirection { Left, DownLeft, DownRight, Right, UpRight, UpLeft };

class Bubble : public engine::Sprite, public PhysicsTagged {
public:
    // Adds a new bubble to `parent` at z order `z` and (x, y), then decodes
    // `code` (above 0 and valid: the level file was checked when it was
    // read; an invalid code here is a programmer error, logged, and gives a
    // plain bubble from the bag). Colours from the bag are drawn from the
    // level's state in GameLogic.
    static std::shared_ptr<Bubble> create(long long code, int row, int col,
                                          const std::shared_ptr<engine::Node>& parent, int z, float x, float y);

    // A colour from the level's colour bag (GameLogic.countColorSet, refilled
    // from bubbleColorSet): every colour once before any comes again.
    static int getRandomColorFromRestColorSet();

    // --- recolourings and kind changes -------------------------------------
    // The flash skill's recolouring (looks by type; a cloud keeps its look).
    // The engine's tint, setColor(Color3B), stays reachable beside it.
    void setColor(int c);
    using engine::Sprite::setColor;
    void changeVaryBubbleColor(int c);
    void changeCrystalBubbleToStandardBubble(int c);
    // Ice goes: a plain bubble of its colour, the ice burst 0.16 s later.
    void removeIce();
    // The per-turn switches: the state changes at once, the look follows.
    void SwitchStatus();
    void SwitchHideStatus();
    void SwitchMaskStatus();
    // The ready bubble's booster looks.
    void setColorBubble();
    void clearColorBubbleEffect();
    // The goal star it carries, under it and on its face, leaves the board.
    void takeStar();
    void setDragonBubble();
    void setStandardBubbleImg();
    // A gift turns into its content in place.
    void GenerateRandomGift();
    // A chain piece loses its chain and becomes a plain bubble.
    void removeChain();
    // The cannon's looks.
    void ShootBubble(CannonDirection direction);
    void AddIgnite();
    void RemoveIgnite();

    // --- physics -------------------------------------------------------------
    // Falling off the board: a dynamic body with a random push; answers true.
    bool drop();
    void setVelocity(float vx, float vy);
    // The body of a bonus shot after a win.
    void setRewardShootBubble();

    // --- burst effects (on the bubble's parent, at its position) --------------
    void showRemoveLight();
    void showRemoveCrystalEffect();
    void showSwitchBubbleBreakEffect();
    void showSmokeBubbleBreakEffect();
    void showMaskBubbleBreakEffect();
    void showRemoveGiftBubbleEffect();
    // prefix + i + ".plist" with the picture prefix + i + ".png", i from
    // first to last, on `parent` at z and (x, y), each removed when done.
    static void showCombineParticle(const std::string& prefix, int first, int last,
                                    const std::shared_ptr<engine::Node>& parent, int z, float x, float y);
    // Takes the bubble off its parent.
    void removeBubble();

    // --- fields --------------------------------------------------------------
    long long flag = 0;  // the code it was made from
    int row = -1, col = -1;
    int zOrder = 0;
    float posX = 0, posY = 0;  // its place in the node it was first added to, and where it snapped
    BubbleType type = BubbleType::BUBBLE;
    int color = NO_COLOR;
    int originColor = NO_COLOR;
    std::string skill;                // "fire", "flash", "ice" or "wind" for skill bubbles
    std::string maskStatus;           // "On" closed, "Off" open, for masked bubbles
    engine::SpritePtr maskImg;
    std::string hideStatus = "Off";   // "On": faded; aim and flight pass through it
    int switchStatus = 0;             // 1 open, 2 closed
    int smokeWidth = 0;
    bool smokeEnable = false;
    std::shared_ptr<engine::Node> smoke;  // the smoke cloud of a smoke bubble (on the board node)
    std::shared_ptr<engine::Node> cover;  // the question mark of a vary bubble, once it changed
    engine::SpritePtr cloud;              // a colour cloud's overlay (on the bubble's parent)
    std::optional<int> lockGroup;
    engine::SpritePtr chainSprite, lockSprite;
    engine::SpritePtr cannonSprite, cannonSmokeSprite, igniter;
    bool ignited = false;
    std::shared_ptr<engine::SkeletonAnimation> catAnim;
    std::shared_ptr<engine::ParticleSystem> colorBubbleEmitter;
    engine::SpritePtr star;       // the star a row-1 bubble of a "Star" level carries (under it)
    engine::SpritePtr starBadge;  // that star shown on its face (a child), so the goal reads at a glance
    bool removed = false;    // its removal has started
    bool alive = true;       // still on the board (false once dropped)
    bool passed = false;     // reached by the connectivity search
    bool searched = false;
    int searchRound = 0;
    bool hitMove = false, hitMoveSearched = false;
    float removeDelayTM = 0;
    bool skillRemove = false;

private:
    void decode(long long code);
    // The decoding steps, one per family of kinds.
    void CreateColorBubble(const BubbleCode& c, const char* prefix);
    void CreateAnimalColorBubble(const BubbleCode& c);
    void createSkillBubble(int skillIndex);
    void CreateMaskBubble(const BubbleCode& c);
    void CreateHideBubble(const BubbleCode& c);
    void CreateColorCloudBubble(const BubbleCode& c);
    void CreateSpecialBubble(BubbleType t, const char* frame);
    void CreateSmokeBubble(const BubbleCode& c);
    void CreateSwitchBubble(const BubbleCode& c);
    void CreateCannonBubble();
    void CreateChain(const BubbleCode& c);

    int colorOf(const BubbleCode& c) const;
    void burst(const std::string& plist, float scale = 1);
    std::weak_ptr<engine::Node> parentWhenMade_;
};

using BubblePtr = std::shared_ptr<Bubble>;

// The push of a falling bubble: 200 and 20 times the unit vector from the
// point (x + dx, y + dy) toward the bubble at (x, y). With both offsets 0
// there is no direction, and no push.
engine::Vec2 dropVelocity(float dx, float dy);
