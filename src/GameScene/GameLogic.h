#pragma once
// The level rules: one process-wide object, GameLogic, holding the whole
// state of the level being played. The level scene binds it (create) and
// resets it whole (initGameData) at every level start, then drives it with
// touches, frames and physics contacts. The rules tell the screen what
// happens only through the level's view (LevelView.h), which the level
// scene binds to its HUD; until then, and on a bare layer (the soak tests,
// rules tests), the view draws nothing and the same rules run.
//
// The operations call each other in a cycle (aim -> flight -> landing ->
// removal -> drop -> next shot), so the one class is split by concern over
// short files: GameLogic.cpp (binding, reset, accessors), GameLogicGrid.cpp
// (the board and its geometry), GameLogicStart.cpp (level start, input
// gates), GameLogicTeach.cpp (lessons, start boosters), GameLogicAim.cpp,
// GameLogicFlight.cpp, GameLogicLauncher.cpp, GameLogicLanding.cpp,
// GameLogicMatch.cpp, GameLogicRemoval.cpp, GameLogicDrop.cpp,
// GameLogicSpecials.cpp, GameLogicSkills.cpp, GameLogicScore.cpp and
// GameLogicWin.cpp.
//
// A turn is ruled by four counters, not by the order of callbacks:
// removeCount (removals still animating; its return to 0 starts the drop),
// bubbleHitMoveCount (ripple moves; the next shot waits for 0),
// droppingBubbleCount (falling bubbles and bonus shots; a win is recorded
// at 0) and collectingCount (kittens and stars flying to the goal; the win
// check decides only at 0). Every effect raises and lowers its counter
// exactly once.
//
// Conventions: rows and columns are 1-based; "the level layer" is the
// scene's root layer, "the board node" is bubbleNode (it only moves
// vertically); positions are design units, y up. Colours 1 to 5, -1 none.
// Skill index 1 fire, 2 flash, 3 ice, 4 wind (also its colour and the HUD
// bottle's tag - 400).

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameScene/BoardGeometry.h"
#include "GameScene/Bubble.h"
#include "GameScene/GameConfig.h"
#include "GameScene/LevelFile.h"
#include "GameScene/LevelView.h"
#include "Lib/Queue.h"
#include "engine/core/Node.h"
#include "engine/resources/Sprite.h"

namespace engine {
class Speed;
}
class Bucket;

// One dot of the guide line.
class GuideDot : public engine::Sprite {
public:
    static std::shared_ptr<GuideDot> create(const std::string& frame);
    bool used = false;    // on screen and part of the line
    int brokenCount = 0;  // wall bounces it has made
};
using GuideDotPtr = std::shared_ptr<GuideDot>;

// A pool of guide dots: first in, first out, addressed by position between
// its two ends. Positions only grow: the oldest end is `first`, the newest
// `last()`; taking the oldest and appending it again moves both on by one.
struct DotPool {
    std::deque<GuideDotPtr> dots;
    long long first = 1;

    long long last() const { return first + static_cast<long long>(dots.size()) - 1; }
    bool holds(long long pos) const { return pos >= first && pos <= last(); }
    GuideDot& at(long long pos) { return *dots[static_cast<size_t>(pos - first)]; }
    // The oldest dot out and in again at the newest end.
    GuideDot& recycle();
};

class GameLogicObject {
public:
    GameLogicObject() = default;
    GameLogicObject(const GameLogicObject&) = delete;
    GameLogicObject& operator=(const GameLogicObject&) = delete;
    GameLogicObject(GameLogicObject&&) = default;
    GameLogicObject& operator=(GameLogicObject&&) = default;

    // =========================================================================
    // Binding, reset and the grid (GameLogic.cpp, GameLogicGrid.cpp)
    // =========================================================================

    // Reseeds the random generator from the clock (the last six digits of the
    // epoch seconds read backwards) and binds the rules to the level layer,
    // with the view that draws nothing until bindView. Called once per
    // level start, before initGameData.
    GameLogicObject& create(const std::shared_ptr<engine::Node>& levelLayer);
    // Reads the level file and resets the whole level state, takes a life
    // unless lives are unlimited. False, with `loadError` set and nothing
    // else changed, when the level file is refused.
    bool initGameData(int level);
    // The reset alone: every field back to its start value, the binding kept.
    void reset();

    // The level's view: the one bound once the level's HUD is made, for as
    // long as it lives; else the view that draws nothing.
    void bindView(const std::shared_ptr<LevelView>& view) { view_ = view; }
    LevelView& view() const;
    std::shared_ptr<engine::Node> layer() const { return scene.lock(); }

    int GetLevelTotalRowNum() const;
    // Builds the board from the level's map (row-major, so colour draws are
    // dealt in that order), the stars of "Star" levels, the top line, smoke.
    void createGameBubbles();
    bool isWideRow(int row) const { return Board::isWideRow(row); }
    int getColNum(int row) const { return Board::getColNum(row); }
    // The bubble in the cell; nothing for an empty cell and for any cell
    // outside the row tables.
    BubblePtr getBubble(int row, int col) const;
    BubblePtr getBubble(Cell c) const { return getBubble(c.row, c.col); }
    // Where a cell stands in the level layer once the intro scroll has ended.
    engine::Vec2 getBubblePos(int row, int col) const;
    // The height of the centres of row 1 in the level layer (1174 + scroll).
    float getTopBubbleY() const;
    // The lowest occupied row; nothing on an empty board.
    std::optional<int> getTotalRowNum() const;
    BubblePtr getNeighbour(Cell c, Neighbour n) const { return getBubble(Board::neighbour(c, n)); }
    // Makes a bubble of that code in `parent` (Bubble::create) with the
    // colour the level deals it, and notes a cloud's cell.
    BubblePtr makeBubble(long long code, int row, int col, const std::shared_ptr<engine::Node>& parent, int z,
                         engine::Vec2 at);
    // The colour a new bubble of that code is dealt: its fixed colour, a
    // draw from the colour bag, or its group's (drawn for the group's first
    // bubble); none for a kind without colour.
    int dealColour(long long code);
    // A skill index drawn from skillList; nothing when the list is empty.
    std::optional<int> GetRandomSkill() const;
    // Makes sure row `row` has a row table (and every row above it).
    void ensureRow(int row);
    // The number of row tables (the last row that has one).
    int rowTableCount() const { return static_cast<int>(bubbleTable.size()) - 1; }

    // =========================================================================
    // Level start and input gates (GameLogicStart.cpp); lessons, start
    // boosters and streak rewards (GameLogicTeach.cpp)
    // =========================================================================

    void createBucket();
    void createRewardWords();
    // The intro scroll of a board taller than the screen, then the goal panel.
    void initMoveBubblesUp();
    void bubbleMoveSpeedUp();
    void doTeach();
    // The goal panel has gone: the board takes aims.
    void endShowGameGoal() { statusShowGameGoal = false; }
    void continueTeach();
    void processTeach();
    void doTextTeach(bool withArrow, engine::Vec2 position, const std::string& direction);
    engine::Vec2 getTeachBubblePos();
    // The text lesson on the screen, with where the lesson bubble stands.
    void showTextLesson(const TextTeachRow& lesson);
    void ProcessStartBoosters();
    void genStartBoosters();
    void createStartBooster(const std::string& item);
    void processStartBoosterGiven();
    void FillRandomSkill(const std::string& item);
    // A watched video's bubbles fly to the shots left, counted as a start
    // item: 1 up to 20 left, 2 up to 40, else 3.
    void addWatchVideoMove();
    static int videoRewardBubbles(int ballNum) { return ballNum <= 20 ? 1 : ballNum <= 40 ? 2 : 3; }
    bool StartBoostersSelected() const;
    void playMusic();
    void resetHighLightBubbles();
    // The input gates: which controls take input.
    void disableShowGameGoalTouches();
    void enableShowGameGoalTouches();
    void disableAllTouches();
    void enableAllTouches();
    void disableTouchForTextTeach();
    void enableTouchForTextTeach();
    void disableTouchForSkillTeach();
    void enableTouchForSkillTeach();
    void disableTouchForBoosterTeach();
    void enableTouchForBoosterTeach();
    void disableTouch() { toucheEnabled = false; }
    void enableTouch() { toucheEnabled = true; }
    void disableKeyboard();
    void enableKeyboard();
    void disableBoosterTouch();
    void enableBoosterTouch();
    void disableSkillTouch();
    void enableSkillTouch();
    bool isTouchEnabled() const { return toucheEnabled; }

    // =========================================================================
    // Aim and guide line (GameLogicAim.cpp)
    // =========================================================================

    // The dot pools: a normal and a long-aim pool per colour of the level,
    // and the rainbow pool; the active pool follows the ready bubble.
    void createGuideLinePoints();
    // The aim toward a touch point (level-layer coordinates as the touch
    // arrives): refuses, or lays the dots and predicts the attach cell.
    void simGuideLine(engine::Vec2 touch);
    void hideGuideLine();
    void resetGuideLine();
    // The dots flow along the path; every frame.
    void updateGuideLinePointPosition();
    // The active pool for a colour (the ready bubble's by default).
    void updateGuideLinePoints(std::optional<int> color = std::nullopt);
    void setSuperGuideLine();

    // =========================================================================
    // Flight, the frame update, idle gates, arming (GameLogicFlight.cpp)
    // =========================================================================

    // Fires the ready bubble after a valid aim; the point does not steer it.
    void shootBubble(engine::Vec2 touch);
    // Every frame: score ticker, flight, guide dots, skill bottles.
    void updateGameLogic();
    void updateShootBubblePosition();
    void updateSkill();
    void decreaseBubble();
    void decreaseBubbleNoWarn();
    bool canEnterSetting() const;
    bool canEnterQuit() const;
    bool canUseBooster() const;
    bool canUseSkill() const;
    void setColorBubble();
    void setDragonBubble();

    // =========================================================================
    // Launcher queue and colour refresh (GameLogicLauncher.cpp)
    // =========================================================================

    bool HasBubbleOrder() const;
    void createShootBubble();
    void createWaitBubble();
    void purchaseContinueCreateWaitBubble();
    void launchBubble();
    void threeBubbleLaunch();
    void rewareShootlaunchBubble();
    void rewardShootThreeBubbleLaunch();
    bool bubbleSwitchable() const;
    void switchBubble();
    void switchThreeBubble();
    // The launcher's swap button: the swap of the mode, unless bubbles move.
    void tapSwitchBubble();
    void changeToThreeBallSwitchMode();
    bool isColorInSet(int color) const { return bubbleColorSet.count(color) > 0; }
    void updateShootBubbleColor();

    // =========================================================================
    // Landing and the order of resolution (GameLogicLanding.cpp)
    // =========================================================================

    // The shot arrived: snap it into the attach cell and resolve the turn.
    void attachShootBubble();
    // Stores a bubble in a cell; a hidden bubble there leaves the board first.
    void setBubble(int row, int col, const BubblePtr& bubble);
    void resetBubbleStatus();
    void resetBubbleSearchStatus();
    bool findHitSkillBubble(int row, int col);
    bool findHitDeathBubble(int row, int col);
    bool findHitSmokeBubble(int row, int col);
    bool findHitCloudBubble(int row, int col);
    bool findHitEmptySkillBubble(int row, int col);
    void processSkillBubble(int row, int col);
    void bubblesUp();
    void addCombo();
    void doBubbleHitMove(int row, int col);

    // =========================================================================
    // Special bubbles each turn (GameLogicSpecials.cpp)
    // =========================================================================

    void updateVaryBubbleColor();
    void updateSpecialBubbles();
    void UpdateCannon(const BubblePtr& cannon);
    // Makes a bubble from a code in a cell of the board node and stores it.
    BubblePtr createBubble(long long code, int row, int col, int z);
    // The smoke clouds of the board build, and one smoke bubble's cloud.
    void initSmoke();
    void createSmoke(int row, int col, int width, bool enabled);
    void removeSmokeFromBubble(int row, int col);

    // =========================================================================
    // Matching and chain release (GameLogicMatch.cpp)
    // =========================================================================

    void removeMatchBubbles(int row, int col, int color, int minimum);
    // Whether a bubble beside a group of that colour joins it (a lock joins
    // but lets the search go no further). The level bot weighs its shots by
    // the same test.
    bool joinsColourGroup(const Bubble& b, int color) const;
    void removeChain(const BubblePtr& lock);
    int getBubbleScore(const Bubble& bubble) const;
    void showExtraScore(engine::Vec2 boardPos, int points, float delay);

    // =========================================================================
    // Removal by kind and points (GameLogicRemoval.cpp)
    // =========================================================================

    void removeBubble(const BubblePtr& bubble, float delay, bool iceWhole);
    void doRemoveBubble(const BubblePtr& bubble, bool iceWhole, bool lowerCount, const std::string& callerTag,
                        bool neighboursReact);
    void directRemove(const BubblePtr& bubble);
    void showBubbleRemoveEffect(const BubblePtr& bubble, int points, std::function<void()> then,
                                const std::string& callerTag);
    void showBubbleScore(engine::Vec2 boardPos, int points);
    void removeNearbyCrystals(int row, int col, int color);
    void removeNearbyGiftBubbles(int row, int col, int color);
    void generateRandomGift(const BubblePtr& gift);
    void checkBubbleNum();
    // A kitten or star arrived at the goal icon (called by the effects).
    void setGoalNum();
    bool isRemoveableBubble(const Bubble& b) const;
    bool isMoveableBubble(const Bubble& b) const;
    bool isFlashableBubble(const Bubble& b) const;

    // =========================================================================
    // Dropping, bucket row and board scrolling (GameLogicDrop.cpp)
    // =========================================================================

    void dropUnconnectedBubbles();
    void findConnectedBubbles(int row, int col);
    void dropBubble(const BubblePtr& bubble);
    // Scrolls the board after a turn and frees the next shot.
    void moveBubbles();
    void decreaseBubbleMoveCount();
    void updateBubbleVisibility(float margin);
    bool hasBubble() const;
    // A falling bubble touched a bucket slot (the level scene's contacts).
    // Anything but a bubble that fell from the board, or a second contact of
    // one, counts nothing.
    void processBubbleInBucket(engine::Node* bubble, engine::Node* slot);
    void showBucketScore(engine::Vec2 pos, int points, int slotTag);
    // Every frame after the physics step: a falling bubble that has stalled
    // on its way (or falls for too long) slides into the nearest slot.
    void updateFallingBubbles();

    // =========================================================================
    // Skills and in-level boosters (GameLogicSkills.cpp)
    // =========================================================================

    // The skill bottles (GameLogicBottles.cpp). A bubble of a bottle's
    // colour went: the bottle counts it, and the first full bottle of a
    // skill's lesson level starts the lesson.
    void chargeSkill(int color);
    // Bottle `skill` full at once (a bought charge, a charge-skill bubble,
    // a start booster or a streak reward); every bottle empty.
    void fillSkill(int skill);
    void emptyAllSkills();
    // A tap on bottle `skill` (the guard canUseSkill passed): ends a running
    // lesson and loads a full bottle's skill into the ready bubble. Answers
    // whether the bottle was not full, so that a charge is offered.
    bool tapSkillBottle(int skill);
    // Whether the level's first bottle to fill up starts a skill's lesson.
    static bool teachesSkillOnFirstFill(int level);
    void changeShootBubbleToSkillBubble(int buttonTag);
    void explodeSkillBubbles();
    void fireRemove(int row, int col, float x, float y);
    void windRemove(int row, int col);
    void iceRemove(int row, int col);
    void flashRemove(int row, int col);
    void fireRemoveBubble(int row, int col, float x, float y, int ring);
    void skillRemoveBubble(int row, int col);
    void dragonEggRemove(int row, int col);
    // A tap on a booster's button (GameLogicBoosters.cpp), slot 1 to 4 of
    // boosterTable: arms or cancels the rainbow or the egg, or turns the
    // long aim or the three bubbles on, against the player's stock. With
    // no stock the screen offers the booster pack.
    enum class BoosterTap { Done, OfferPack };
    BoosterTap tapBooster(int slot);
    void addBooster_usage(int slot);
    void addBooster_purchase(int slot);
    bool hasThornNearBy(int row, int col) const;

    // =========================================================================
    // Score, stars and the end of a level (GameLogicScore.cpp)
    // =========================================================================

    void addScore(long long points);
    void updateScore();
    void checkGameWin();
    void levelFail();
    // The price of the continue: the out-of-moves dialog's offer (the
    // discount while it runs, the full price once it has run out), or the
    // full price whatever the offer (the give-up-the-streak dialog).
    enum class ContinuePrice { Offer, Full };
    int continuePrice(ContinuePrice price) const;
    // 10 more bubbles for diamonds after a loss.
    void purchaseContinue(ContinuePrice price = ContinuePrice::Offer);
    // Whether 10 more bubbles could undo the loss: not when a "Pet" level
    // was lost with its goal short on a board that holds no bubbles.
    bool continueCanHelp() const;
    // The stars a score earns by the level's thresholds (at least one).
    int starsForScore(long long points) const;
    void ForceGameFail();
    void addRemoveCount(const std::string& caller);
    void decRemoveCount(const std::string& caller);
    void removeBlackMask();

    // =========================================================================
    // Win, bonus shots and recording (GameLogicWin.cpp)
    // =========================================================================

    void levelWin();
    void dropAllBubbles();
    void shootRestBubbles();
    void checkGameFinish();
    void doGameWin();
    // 1 won, 2 out of moves, 3 left by the player.
    void gameFinishRecData(int result);
    void unlockBooster();
    void facebookShareProcess();
    void ForceGameWin();

    // =========================================================================
    // State. Every field below starts at its value here at each level start.
    // =========================================================================

    // --- binding and the level ---------------------------------------------
    std::weak_ptr<engine::Node> scene;  // the level layer (kept by reset)
    std::weak_ptr<LevelView> view_;     // the bound view (kept by reset)
    int level = 0;
    LevelData levelData;
    std::string loadError;  // why the last initGameData refused its file
    std::array<std::string, 4> boosterTable = {"ColorBall", "GuideLine", "ThreeBall", "DragonEgg"};
    std::vector<int> skillList;  // the level's skills, ascending

    // --- the board ------------------------------------------------------------
    // bubbleTable[row][col], both from 1; a row exists for every row built
    // at level start and is added when a bubble is placed lower.
    std::vector<std::vector<BubblePtr>> bubbleTable;
    std::shared_ptr<engine::Node> bubbleNode;  // the board node, z 10
    std::shared_ptr<engine::Node> animNode;    // kittens on their way, z 11
    engine::SpritePtr lineSprite;              // the top line
    int lvTotalRowNum = 0;                     // the lowest occupied row, as last taken
    int currentRowTotal = 0;                   // rows the per-turn scans cover
    int moveRow = 0;                           // rows the board is scrolled up by
    int collectableBubbleNum = 0;              // bubbles the board build made
    std::set<int> bubbleColorSet;              // colours the bag is refilled from
    std::set<int> countColorSet;               // the colour bag
    std::map<int, int> groupColorTable;        // group key -> colour
    std::vector<Cell> cloudBubbleList;         // cells of the clouds made
    std::vector<Cell> passedCloudBubble;       // scratch of a connectivity search
    int findConnectedBubbleNum = 0;
    std::vector<Cell> hitSkillBubbleTable;     // skill bubbles beside the shot

    // --- the launcher ---------------------------------------------------------
    BubblePtr readyBubble;
    // Waiting 1 and waiting 2 (three-ball mode); waiting 2 may be empty.
    std::array<BubblePtr, 2> shootBubbleList;
    engine::Vec2 readyBubblePos;
    int shootCount = 1;  // one more than the bubbles dealt; indexes BubbleOrder
    int ballNum = 0;     // bubbles left to shoot
    bool threeBallUsed = false;
    bool changingBubble = false;

    // --- aim and guide line ---------------------------------------------------
    engine::Vec2 simShootVec{0, 1};  // unit aim vector of the last allowed aim
    int simCount = 0;
    int brokenLineCount = 0;
    engine::Vec2 brokenPoint;
    std::optional<int> guideLinePointRow, guideLinePointCol;  // the hit cell
    int prevGuideLinePointRow = 0, prevGuideLinePointCol = 0;  // the attach cell
    bool guideLineOk = false;
    bool showGuideLine = false;
    bool guideLineUsed = false;
    std::map<int, DotPool> pointQueueTable;  // normal pools by colour
    std::map<int, DotPool> superPointQueue;  // long-aim pools by colour
    DotPool colorBubblePointQueue;           // the rainbow pool
    DotPool* pointQueue = nullptr;           // the active pool
    long long pointQueueCount = 1;           // the lay cursor

    // --- the shot -------------------------------------------------------------
    BubblePtr shootingBubble;
    bool bubbleShot = false;
    bool canShootBubble = true;
    int shootBubbleBrokenCount = 0;

    // --- the turn -------------------------------------------------------------
    int removeCount = 0;
    int bubbleHitMoveCount = 0;
    int droppingBubbleCount = 0;
    // The bubbles that fell from the board and have not reached a slot yet,
    // with the frames they have fallen and the watch for a stall.
    struct FallingBubble {
        BubblePtr bubble;
        int frames = 0;
        float stallX = 0;
        int stallFrames = 0;
        // Sliding into `slot` after a stall: the frames left, else -1.
        int slideFrames = -1;
        std::shared_ptr<engine::Node> slot;
    };
    std::vector<FallingBubble> fallingBubbles;
    bool dropping = false;  // inside dropUnconnectedBubbles
    int collectingCount = 0;
    int combo = 0;
    bool bubbleMatched = false;
    bool changingColor = false;
    bool changingSkillBubble = false;
    bool bubblesMoving = false;
    bool bubblesMovingUp = false;
    bool initMoving = false;
    std::shared_ptr<engine::Speed> initMovingAction;
    float bubbleMoveSpeedFactor = 1;
    bool hitDeathBubble = false;
    bool hitEmptySkillBubble = false;
    std::shared_ptr<engine::Node> deathBubbleEmitter;
    bool crystalEffectPlayed = false, iceBreakEffectPlayed = false;
    bool displayIgniteEffect = false, displayCannonShootEffect = false;
    std::optional<int> igniteEffectId;

    // --- skills and boosters --------------------------------------------------
    bool skillUsed = false, btnSkillUsed = false;
    bool colorBallUsed = false, dragonEggUsed = false;
    bool teachBoosterUsed = false;
    int useSkillNum = 0;
    // The ready bubble that the rainbow or egg armed against the stock;
    // only that one is refunded when cancelled.
    std::weak_ptr<Bubble> paidRainbow_, paidEgg_;
    // The skill bottles by skill index (entry i - 1 is bottle i), set from
    // the level file at its start; the view draws them.
    struct SkillBottle {
        bool active = false;  // the level has the skill
        bool charged = false;
        int currBubbleCount = 0;
        int chargeNeedNum = 0;
        double percent = 0;  // the counted fill, 0 to 100
    };
    std::array<SkillBottle, 4> skillBottles{};
    bool firstCharge = true;  // no bottle has filled up by counting yet
    // Slots 1 to 12 (index 0 unused), each at most 9.
    std::array<int, 13> booster_usage{}, booster_purchase{};

    // --- score, stars, goal and the end ------------------------------------------
    long long score = 0, showScore = 0;
    double percent = 0, showPercent = 0;
    // The score bar's star marks, fractions of the third star's score.
    double p1 = 0, p2 = 0, p3 = 1;
    bool star1Set = false, star2Set = false, star3Set = false;
    int lvStarNum = 1;
    int goalNum = 0;
    bool levelComplete = false, gameWin = false, gameFail = false, winDropBubblesDone = false;
    bool winRecorded = false;  // doGameWin has run for this level
    bool moveLeft10Displayed = false, moveLeft5Displayed = false;
    bool purchaseTimeout = false;
    int rewardCount = 0;
    std::optional<engine::TimerId> shootRestBubblesScheduler;
    std::map<int, std::shared_ptr<engine::Node>> bucketScoreLabel;  // by slot tag
    std::shared_ptr<Bucket> bucket;
    std::shared_ptr<engine::Node> coolWord, greatWord, amazingWord;
    std::shared_ptr<engine::Node> coolScore, greatScore, amazingScore;

    // --- level start and lessons ----------------------------------------------
    bool statusShowGameGoal = true;
    bool teaching = true;
    bool teachText = false;
    bool toucheEnabled = true;
    bool doTeachDone = false;  // the lesson step runs once per level start
    engine::SpritePtr arrow;
    Queue<std::string> startBoosterQueue;
    int processingStartBoosterCount = 0;
    std::optional<engine::TimerId> startBoosterScheduler;
    int startBoosterRandomSkillColor = -1, streakRandomSkillColor = -1;

private:
    // The lesson phase's own steps (GameLogicTeach.cpp).
    // The goal panel after the intro scroll, or the lesson step at once.
    void showGameGoal();
    void giveBackStartBoosters();
    void giveBackStartBooster(const std::string& id);
    void offerVideo(bool videoBoosterTaken, bool boostersChosen);
    void makeArrow(const std::string& frame);
    void pointArrow(engine::Vec2 at, const std::string& direction);
    void showArrow(engine::Vec2 at, float rotation, const engine::ActionPtr& bob);
    // Runs fn after the delay as a delayed call on the level layer, which
    // lives as long as the level (at once without one).
    void after(float seconds, std::function<void()> fn);
    DotPool makePool(const std::string& frame);
    DotPool& poolFor(bool longAim, int color);
    // What every removal asks first: a removable kind, and not a plain
    // bubble that still carries a lock group.
    bool removableNow(const Bubble& b) const {
        return isRemoveableBubble(b) && !(b.type == BubbleType::BUBBLE && b.lockGroup);
    }
    BubblePtr dealBubble(engine::Vec2 pos, float scale, bool advanceOrder);
    void moveLauncherBubble(const BubblePtr& b, engine::Vec2 to, float scale, float seconds,
                            std::function<void()> done);
    engine::Vec2 launcherPlace(int node) const;
    void launchNormal(float seconds, bool withGlow);
    void launchThree(float seconds, bool withGlow);

    // The resolution of a shot.
    // Every bubble in the grid, row by row; cells may be emptied meanwhile.
    void forEachBoardBubble(const std::function<void(Bubble&)>& fn);
    // A point of the board node in the level layer.
    engine::Vec2 layerPosition(engine::Vec2 boardPos) const;
    // Takes the bubble out of its cell, if it is still there.
    void clearCell(const BubblePtr& bubble);
    // A bubble leaving the ripple early lowers its count once; `scroll`
    // lets the last one scroll the board as the ripple's end would.
    void stopHitMove(Bubble& b, bool scroll);
    // Removes every neighbour of that kind (the hazards beside a shot).
    bool removeHazardsBeside(int row, int col, BubbleType kind);
    // The rainbow's burst, without the drop that follows it.
    void rainbowBurst(int row, int col);
    void meltIce(const BubblePtr& bubble, bool lowerCount);
    void takeTwoBubbles();
    void slideIntoNearestSlot(FallingBubble& falling);
    // The booster taps' steps (GameLogicBoosters.cpp).
    BoosterTap tapArmingBooster(const std::string& booster);
    BoosterTap tapGuideLine();
    BoosterTap tapThreeBall();
    BoosterTap offerBoosterPack();
    void endBoosterLesson();
    void payForBooster(const std::string& booster);
    // The bottles' counts once a charge was counted; the skill's launch.
    void updateSkillBottles();
    void loadSkill(int skill);
    void scrollBoard(float distance);
};

extern GameLogicObject GameLogic;
