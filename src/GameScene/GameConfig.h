#pragma once
// The constants of level play: board geometry, speeds, delays, points,
// physics tags and z orders. Nothing changes them at run time. Distances are
// design units, y up; speeds per frame unless they say per second.

namespace GameConfig {

// --- board geometry (positions in the board node) ----------------------------
inline constexpr float BubbleDiameter = 60;
inline constexpr float BubbleRadius = 30;
// Vertical overlap of two rows: the row pitch is 60 - 6 = 54.
inline constexpr float BubbleRowOffect = 6;
inline constexpr float RowPitch = BubbleDiameter - BubbleRowOffect;
inline constexpr int MaxCol = 12;
// Rows the board shows without scrolling; row 12 stands at BubbleStartPos.
inline constexpr int MaxRow = 12;
inline constexpr float BubbleStartPos = 580;
// Centres of row 1 on the unscrolled board.
inline constexpr float BubbleTopLinePos = BubbleStartPos + RowPitch * (MaxRow - 1);
inline constexpr float BubbleFriction = 0.2f;
// The walls the aim and the shot bounce off: a centre stays one radius
// inside the 720-wide screen.
inline constexpr float LeftWall = BubbleRadius;
inline constexpr float RightWall = 720 - BubbleRadius;

// --- speeds, durations and delays ---------------------------------------------
inline constexpr float BUBBLE_SHOOT_SPEED = 24;             // per frame
inline constexpr float GUIDELINE_SIM_SPEED = 30;            // aim simulation step
inline constexpr float GUIDE_LINE_POINT_SHOOT_SPEED = 1.5f;  // per frame
inline constexpr float GUIDE_LINE_GAP = 60;
inline constexpr int GuidelinePointNum = 50;                // dots per pool
inline constexpr float BubbleMoveBackSpeed = 360;           // per second
inline constexpr float RewardShootSpeed = 1200;             // per second
inline constexpr float SwitchBubbleSpeed = 0.16f;           // seconds
inline constexpr float BUBBLE_REMOVE_DELAY_BASE = 0.032f;   // seconds per ring
inline constexpr float CHAIN_REMOVE_DELAY_BASE = 0.1f;      // seconds per ring
inline constexpr float MOVE_DISTANCE_PLUS = 14;

// --- launcher scales ----------------------------------------------------------
inline constexpr float WaitBubble1Scale = 0.92f;
inline constexpr float WaitBubble2Scale = 0.75f;

// --- points -------------------------------------------------------------------
inline constexpr int StandardBubbleScore = 10;
inline constexpr int IceBubbleScore = 30;
inline constexpr int VaryBubbleScore = 30;
inline constexpr int AddBubbleScore = 20;
inline constexpr int DecBubbleScore = 20;
inline constexpr int AnimalBubbleScore = 500;
inline constexpr int LockBubbleScore = 100;
inline constexpr int ChainBubbleScore = 100;
inline constexpr int CrystalBubbleScore = 30;
inline constexpr int GiftBubbleScore = 30;
inline constexpr int SmokeBubbleScore = 30;
inline constexpr int CloudBubbleScore = 50;
inline constexpr int SwitchBubbleScore = 50;
inline constexpr int MaskBubbleScore = 50;
inline constexpr int HideBubbleScore = 50;
inline constexpr int StarBubbleScore = 500;
inline constexpr int SkillRemoveScore = 250;
// Multiplies the three star thresholds on the score bar.
inline constexpr double SCORE_BAR_OFFSET = 1;

// --- z orders -----------------------------------------------------------------
// The board node in the level layer, and the board bubbles inside it.
inline constexpr int BubbleZOrder = 10;

// --- physics tags (the contact rules of the level scene) ----------------------
// A falling bubble or a bonus shot; two such bodies never make a contact.
inline constexpr int DROP_BUBBLE_TAG = 6;
// The bucket slots are tagged 101 to 105: a tag above 100 is a slot.
inline constexpr int BUCKET_TAG = 100;

}  // namespace GameConfig

// --- bubble kinds: the last four digits of a bubble code -----------------------
// Each coloured range is 100 wide; the colour offset is kind - start + 1.
inline constexpr int STANDARD_BUBBLE_START = 1, STANDARD_BUBBLE_END = 100;
inline constexpr int ANIMAL_BUBBLE_START = 101, ANIMAL_BUBBLE_END = 200;
inline constexpr int ICE_BUBBLE_START = 201, ICE_BUBBLE_END = 300;
inline constexpr int VARY_BUBBLE_START = 301, VARY_BUBBLE_END = 400;
inline constexpr int ADD_BUBBLE_START = 401, ADD_BUBBLE_END = 500;
inline constexpr int DEC_BUBBLE_START = 501, DEC_BUBBLE_END = 600;
inline constexpr int CHARGE_SKILL_BUBBLE_START = 601, CHARGE_SKILL_BUBBLE_END = 700;
inline constexpr int SKILL_BUBBLE_START = 701, SKILL_BUBBLE_END = 800;
inline constexpr int MASK_ON_BUBBLE_START = 801, MASK_ON_BUBBLE_END = 900;
inline constexpr int MASK_OFF_BUBBLE_START = 901, MASK_OFF_BUBBLE_END = 1000;
inline constexpr int HIDE_ON_BUBBLE_START = 1001, HIDE_ON_BUBBLE_END = 1100;
inline constexpr int HIDE_OFF_BUBBLE_START = 1101, HIDE_OFF_BUBBLE_END = 1200;
inline constexpr int COLOR_CLOUD_BUBBLE_START = 1201, COLOR_CLOUD_BUBBLE_END = 1300;
// The special kinds: 5000 + 1000 t + 100 h + s, s below.
inline constexpr int SPECIAL_BUBBLE_START = 5000, SPECIAL_BUBBLE_END = 9999;
inline constexpr int IRON_BUBBLE = 5001;
inline constexpr int CRYSTAL_BUBBLE = 5002;
inline constexpr int THORN_BUBBLE = 5003;
inline constexpr int DEATH_BUBBLE = 5004;
inline constexpr int CLOUD_BUBBLE = 5005;
inline constexpr int EMPTY_SKILL_BUBBLE = 5006;
inline constexpr int GIFT_BUBBLE = 5007;
inline constexpr int SMOKE_BUBBLE = 5008;
inline constexpr int SWITCH_BUBBLE = 5009;
inline constexpr int CANNON_BUBBLE = 5010;
// The code of a plain bubble of a colour drawn from the colour bag.
inline constexpr int BUBBLE_RANDOM_FLAG = 9;
