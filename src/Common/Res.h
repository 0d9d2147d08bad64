/*
 * Gathers the file paths of layouts, fonts and audio, and the bit masks that decide which level
 * bodies touch, so callers use a constant instead of a literal. Being inline, each constant is one
 * object shared by every source file that includes the header. The strings are built during static
 * initialisation, while the masks are compile-time values. Nothing here checks that a path exists,
 * so renaming an asset means changing its string too. The masks work only as a set: changing one
 * bit can alter several pairs of bodies.
 */
#pragma once
// Resource names by role, and the physics masks of a level's bodies.

#include <cstdint>
#include <string>

namespace Res {

// Layouts.
inline const std::string SwitchLoadingSceneUI_csb = "LoadingScene/SwitchLoadingScene.csb";
inline const std::string GameSceneTopUI_csb = "GameScene/TopUI.csb";
inline const std::string GameSceneBottomUI_csb = "GameScene/BottomUI.csb";
inline const std::string GameSceneLauncher_csb = "GameScene/Launcher.csb";
inline const std::string WorldSceneSettingWidget_csb = "Common/SettingWidget.csb";
inline const std::string WorldSceneSettingWidgetArch_csb = "Common/SettingWidgetArch.csb";
inline const std::string WorldSceneMapBtn_csb = "WorldScene/MapButtons.csb";

// Fonts.
inline const std::string GameScoreFont = "Fonts/zhandoufenshu.fnt";
// Same file as GameScoreFont under its own name, so pointing one elsewhere leaves the other alone.
inline const std::string BucketScoreFont = "Fonts/zhandoufenshu.fnt";
inline const std::string InfoFont = "Fonts/narkisim.fnt";

// Music.
inline const std::string MainBg = "Music/background_map.mp3";
inline const std::string StarModeMusic = "Music/background_normalmode.mp3";
inline const std::string PetModeMusic = "Music/background_savemode.mp3";
inline const std::string GameWinMusic = "Music/game_win.mp3";
inline const std::string GameFailMusic = "Music/game_fail.mp3";
// The underscore before the extension is part of the path.
inline const std::string RewardShootMusic = "Music/reward_shoot_music_.mp3";
inline const std::string StoryBgMusic = "Music/story_danger.mp3";

// The sound of every button.
inline const std::string CLICK_EFFECT = "Sound/click_generic.mp3";

// Sound effects.
inline const std::string ShootBubbleEffect = "Sound/shoot_ball.mp3";
inline const std::string SwitchBubbleEffect = "Sound/ball_swipe.mp3";
inline const std::string AddScoreHitEffect1 = "Sound/combo1.mp3";
inline const std::string HitBucket2Effect = "Sound/ball_enter_bucket_2.mp3";
inline const std::string HitBubbleEffect1 = "Sound/ball_match_1.mp3";
inline const std::string AttachBubbleEffect = "Sound/attach_bubble.mp3";
inline const std::string CollectStarEffect = "Sound/star_gui_counter_pling.mp3";
inline const std::string PetSavedEffect = "Sound/cat_rescue.mp3";
inline const std::string WindEffect = "Sound/blocker_cloud.mp3";
inline const std::string FlashEffect = "Sound/lightning.mp3";
inline const std::string FireEffect = "Sound/fire_skill.mp3";
inline const std::string IceEffect = "Sound/icefrozen.mp3";
inline const std::string ColorBubbleEffect = "Sound/color_bubble.mp3";
inline const std::string DragonBubbleEffect = "Sound/phoenix.mp3";
inline const std::string HitAddBubbleEffect = "Sound/extraBubbleHelper_hit.mp3";
inline const std::string HitDecBubbleEffect = "Sound/hit_dec_bubble.mp3";
inline const std::string ChainBreakEffect = "Sound/padlock_explosion.mp3";
inline const std::string IceBreakEffect = "Sound/icebreak.mp3";
inline const std::string IronBreakEffect = "Sound/ironballbreak.mp3";
inline const std::string CrystalBreakEffect = "Sound/crystalballbreak.mp3";
inline const std::string VaryBubbleChangeEffect = "Sound/update_vary_bubble.mp3";
inline const std::string Get1StarEffect = "Sound/get_star1.mp3";
inline const std::string Get2StarEffect = "Sound/get_star2.mp3";
inline const std::string Get3StarEffect = "Sound/get_star3.mp3";
// Shares its file with HitAddBubbleEffect: replacing the mp3 changes both sounds, changing this
// string only one.
inline const std::string LevelOpenEffect = "Sound/extraBubbleHelper_hit.mp3";
inline const std::string ColorBubbleExplodeEffect = "Sound/goldenbubble_map.mp3";
inline const std::string BoosterUnlockEffect = "Sound/potion_appear.mp3";
inline const std::string SkillReadyEffect = "Sound/skill_ready.mp3";
inline const std::string BubbleChangeEffect = "Sound/skill_bubble_appear.mp3";
// Capitals count in these paths, since Android looks up packaged files case-sensitively.
inline const std::string WinStarEffect1 = "Sound/WinStar1.mp3";
inline const std::string WinStarEffect2 = "Sound/WinStar2.mp3";
inline const std::string WinStarEffect3 = "Sound/WinStar3.mp3";
inline const std::string DeathBubbleEffect = "Sound/death_bubble.mp3";
inline const std::string CloudBubbleEffect = "Sound/affair_cloudball.mp3";
inline const std::string SkillFlyEffect = "Sound/affair_skill.mp3";
inline const std::string GameWinEffect = "Sound/game_win_effect.mp3";
inline const std::string BubbleExplodeEffect = "Sound/bubble_explode_effect.mp3";
inline const std::string SpinEffect = "Sound/Spinner_Final.mp3";
inline const std::string EmptySkillEffect = "Sound/hit_empty_skill.mp3";
inline const std::string BoosterReceiveEffect = "Sound/booster_receive.mp3";
inline const std::string ShowRewardEffect = "Sound/show_reward.mp3";
inline const std::string ExtraScoreEffect = "Sound/extra_score.mp3";
inline const std::string GiftBubbleEffect = "Sound/gift_ball.mp3";
inline const std::string SmokeEffect = "Sound/smoke.mp3";
inline const std::string SpikeBubbleEffect = "Sound/spike.mp3";
inline const std::string EneStreakEffect = "Sound/end_streak.mp3";
inline const std::string StreakWinEffect = "Sound/streak_win.mp3";
inline const std::string CannonShootEffect = "Sound/cannon_shoot.mp3";
inline const std::string IgniteEffect = "Sound/ignite.mp3";
inline const std::string HideBubbleEffect = "Sound/GhostBall.mp3";
inline const std::string PhoenixLightEffect = "Sound/PhoenixHL.mp3";

// Physics masks of a level. Two bodies collide when the category of each
// meets the collision mask of the other; a contact is reported when the
// category of each meets the contact-test mask of the other.
inline constexpr uint32_t generalBubble_CategoryBitmask = 1;
// Category 1 is in no mask of this list, and 2 and 4 are in no category, so these bodies neither
// collide with nor report contact with any body listed here.
inline constexpr uint32_t generalBubble_CollisionBitmask = 2;
inline constexpr uint32_t generalBubble_ContactTestBitmask = 4;
// 2048 + 128: the 128 meets the bucket, peg and elastic collision masks, the 2048 those of the
// edge box and the contact-test masks 2336 and 3592.
inline constexpr uint32_t dropBubble_CategoryBitmask = 2176;
// 1024 + 64: 1024 meets the edge box, 64 the bucket, peg and elastic sprite. Neither bit is in
// 2176, so two dropped bubbles pass through each other.
inline constexpr uint32_t dropBubble_CollisionBitmask = 1088;
// 512 + 256 + 32: 512 meets the edge box, 256 the category 320; 32 matches no category here.
inline constexpr uint32_t dropBubble_ContactTestBitmask = 800;
// 256 + 64: dropped bubbles collide through the 64 and report contact through the 256, so both
// bits are needed.
inline constexpr uint32_t bucket_CategoryBitmask = 320;
// Of the categories here only dropBubble holds 128, so nothing else in this list collides with a
// bucket.
inline constexpr uint32_t bucket_CollisionBitmask = 128;
// 2048 + 256 + 32. With a dropped bubble, 2176 & 2336 = 2048 and 320 & 800 = 256, both nonzero, so
// the contact is reported. With the edge box, 320 & 3592 = 0, so none is.
inline constexpr uint32_t bucket_ContactTestBitmask = 2336;
inline constexpr uint32_t bucketPeg_CategoryBitmask = 320;
// Collides just as a bucket does, but the list holds no contact-test mask for the peg.
inline constexpr uint32_t bucketPeg_CollisionBitmask = 128;
// 2048 + 1024 + 512 + 8: a dropped bubble collides through 1024 and reports contact through 512.
inline constexpr uint32_t edgeBox_CategoryBitmask = 3592;
inline constexpr uint32_t edgeBox_CollisionBitmask = 3592;
inline constexpr uint32_t edgeBox_ContactTestBitmask = 3592;
// The same three values as the bucket, so a contact handler cannot tell the two apart by category.
inline constexpr uint32_t elasticSprite_CategoryBitmask = 320;
inline constexpr uint32_t elasticSprite_CollisionBitmask = 128;
inline constexpr uint32_t elasticSprite_ContactTestBitmask = 2336;

}  // namespace Res
