/*
 * Holds the tables of pictures, sheets, animations and sounds that the loading code walks through.
 * Each table is a static local, built on the first call and handed out by constant reference, so
 * callers may keep references to its entries. The position of an inner list decides which loading
 * step takes it, while animation rows carry their step number themselves. Two small helpers spell
 * out numbered file names and glue lists together.
 */
#include "LoadingScene/LoadingLists.h"

#include "Common/Res.h"

namespace LoadingLists {

namespace {
// Both ends are included and the numbers get no leading zeros: the stem "Particle/tong_baoxing"
// with 1 and 3 gives "Particle/tong_baoxing1.png", then 2 and 3. When first is above last the
// result is empty.
std::vector<std::string> numbered(const std::string& stem, int first, int last, const std::string& ext = ".png") {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) v.push_back(stem + std::to_string(i) + ext);
    return v;
}

// Appends the lists in the order given, since a fold over the comma operator runs from left to
// right. The names are copied, so lists passed in stay as they were, and duplicates are kept.
template <class... L>
std::vector<std::string> join(L&&... lists) {
    std::vector<std::string> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}
}  // namespace

// The loading screen makes one step of each inner list, so adding or removing a list here shifts
// the number of every later step. That would part the steps from the numbers 10 to 13 written in
// the animation rows and change the count the progress is measured against. Adding a picture to an
// existing list changes neither.
const std::vector<std::vector<std::string>>& particleImages() {
    // The four lists hold 13, 17, 10 and 16 pictures. The loading screen stops at the first
    // picture it cannot load, so each name here must exist.
    static const std::vector<std::vector<std::string>> lists = {
        {"Particle/guangdian1.png", "Particle/bingqiu.png", "Particle/xx2.png", "Particle/guangquan4.png",
         "Particle/shuijing.png", "Particle/shine_wucai.png", "Particle/suolian.png", "Particle/shine_jinshu.png",
         "Particle/shine_pengzhuang.png", "Particle/shine_baoxing3.png", "Particle/siwangyan.png",
         "Particle/jinengjihuo_1.png", "Particle/jinengjihuo_2.png"},
        join(std::vector<std::string>{"Particle/jinengjihuo_3.png", "Particle/jinengjihuo_4.png",
                                      "Particle/tong_light.png"},
             numbered("Particle/fst_jineng_light_", 1, 4),
             std::vector<std::string>{"Particle/yunqiu.png", "Particle/light.png"},
             numbered("Particle/tong_baoxing", 1, 3),
             std::vector<std::string>{"Particle/mianjuqiu_baoxing.png", "Particle/tpq_huohua.png",
                                      "Particle/snow_lan.png", "Particle/Bingxue.png", "Particle/baoquan.png"}),
        join(numbered("Particle/test/switch_bubble/bianxingqiusuikuai", 1, 5),
             numbered("Particle/bubble_smoke/bubble_smoke_suikuai", 0, 4)),
        join(numbered("Particle/mask/bubble_2_off_posui", 0, 4), numbered("Particle/gift_bubble/bubble_giftball_posui", 0, 5),
             std::vector<std::string>{"Particle/phoenix/3xiaolizi_1.png", "Particle/phoenix/fenghuangtuowei.png",
                                      "Particle/lv_open.png", "Particle/phoenix/fenghuangdi.png",
                                      "Particle/ice_skill/snow.png"}),
    };
    return lists;
}

// Each sheet is a loading step of its own on the loading screen, in this order, whereas
// loadLevelArt() takes them all in one call.
const std::vector<Sheet>& sheets() {
    static const std::vector<Sheet> list = {
        {"Tex/gamesceneui.plist", "Tex/gamesceneui.png"},
        {"Tex/stageui.plist", "Tex/stageui.png"},
    };
    return list;
}

// Rows are chosen by their step field, not by their position, so several can share a step: 10, 11
// and 13 have seven rows each and 12 has one. A row with a step outside 10 to 13 would be passed
// over by the loading screen but still loaded by loadLevelArt().
const std::vector<AnimRow>& animations() {
    // The pattern takes the frame number from first to last, both included. The Phoenix row runs
    // from 9 to 19, so it asks for 11 frames, beginning with "fenghuang_00009.png". The mask rows
    // use %d and so have no leading zero: "mask_blue_1.png". The number of digits must match the
    // frame names inside the sheet, because the loading screen refuses an animation with fewer
    // frames than the range promises.
    static const std::vector<AnimRow> rows = {
        {10, "Anim/Skills/FireSkillStandby.plist", "Anim/Skills/FireSkillStandby.png", "huo_daiji_%02d.png", "FireSkillStandby", 1, 15, 0.06f},
        {10, "Anim/Skills/WindSkillStandby.plist", "Anim/Skills/WindSkillStandby.png", "feng_daiji_%02d.png", "WindSkillStandby", 1, 15, 0.06f},
        {10, "Anim/Skills/IceSkillStandby.plist", "Anim/Skills/IceSkillStandby.png", "bing_daiji_%02d.png", "IceSkillStandby", 1, 15, 0.06f},
        {10, "Anim/Skills/FlashSkillStandby.plist", "Anim/Skills/FlashSkillStandby.png", "shandian_daiji_%02d.png", "FlashSkillStandby", 1, 16, 0.06f},
        {10, "Anim/Skills/FireSkillUse.plist", "Anim/Skills/FireSkillUse.png", "huo_shifang_%02d.png", "FireSkillUse", 1, 10, 0.06f},
        {10, "Anim/Skills/WindSkillUse.plist", "Anim/Skills/WindSkillUse.png", "feng_shifang_%02d.png", "WindSkillUse", 1, 20, 0.0333f},
        {10, "Anim/Skills/IceSkillUse.plist", "Anim/Skills/IceSkillUse.png", "bing_shifang_%02d.png", "IceSkillUse", 1, 10, 0.1f},
        {11, "Anim/Skills/FlashSkillUse.plist", "Anim/Skills/FlashSkillUse.png", "flash_shifang_%02d.png", "FlashSkillUse", 1, 11, 0.06f},
        {11, "Anim/JSSD/JSSD.plist", "Anim/JSSD/JSSD.png", "jssd_%02d.png", "JSSD", 1, 12, 0.0333f},
        {11, "Anim/BubbleRemove.plist", "Anim/BubbleRemove.pvr.ccz", "deaf_%02d.png", "BubbleRemove", 1, 13, 0.0333f},
        {11, "Anim/Bottle/RedBottleFull.plist", "Anim/Bottle/RedBottleFull.png", "red_skill_full_%02d.png", "RedBottleFull", 1, 14, 0.0333f},
        {11, "Anim/Bottle/GreenBottleFull.plist", "Anim/Bottle/GreenBottleFull.png", "green_skill_full_%02d.png", "GreenBottleFull", 1, 14, 0.0333f},
        {11, "Anim/Bottle/BlueBottleFull.plist", "Anim/Bottle/BlueBottleFull.png", "blue_skill_full_%02d.png", "BlueBottleFull", 1, 14, 0.0333f},
        {11, "Anim/Bottle/YellowBottleFull.plist", "Anim/Bottle/YellowBottleFull.png", "yellow_skill_full_%02d.png", "YellowBottleFull", 1, 14, 0.0333f},
        {12, "Anim/Phoenix.plist", "Anim/Phoenix.png", "fenghuang_000%02d.png", "Phoenix", 9, 19, 0.072f},
        {13, "Anim/MaskBubble/mask_blue.plist", "Anim/MaskBubble/mask_blue.png", "mask_blue_%d.png", "blue_mask", 1, 5, 0.06f},
        {13, "Anim/MaskBubble/mask_green.plist", "Anim/MaskBubble/mask_green.png", "mask_green_%d.png", "green_mask", 1, 5, 0.06f},
        {13, "Anim/MaskBubble/mask_yellow.plist", "Anim/MaskBubble/mask_yellow.png", "mask_yellow_%d.png", "yellow_mask", 1, 5, 0.06f},
        {13, "Anim/MaskBubble/mask_pink.plist", "Anim/MaskBubble/mask_pink.png", "mask_pink_%d.png", "pink_mask", 1, 5, 0.06f},
        {13, "Anim/MaskBubble/mask_red.plist", "Anim/MaskBubble/mask_red.png", "mask_red_%d.png", "red_mask", 1, 5, 0.06f},
        {13, "Anim/CannonSmoke/cannon_smoke.plist", "Anim/CannonSmoke/cannon_smoke.png", "tpq_fashe_%d.png", "cannon_smoke", 1, 5, 0.0333f},
        {13, "Anim/Sparkle/Sparkle.plist", "Anim/Sparkle/Sparkle.png", "sparkle_%d.png", "sparkle", 1, 10, 0.06f},
    };
    return rows;
}

// As with the particle images, each inner list becomes one loading step, so the seven lists here
// are seven steps. Moving a sound from one list to another only changes when it is preloaded.
const std::vector<std::vector<std::string>>& soundEffects() {
    using namespace Res;
    // BubbleExplodeEffect stands in both the fourth and the sixth list, so its preload is asked
    // for twice.
    static const std::vector<std::vector<std::string>> lists = {
        {CLICK_EFFECT, BoosterReceiveEffect, ShowRewardEffect, HitAddBubbleEffect, IceBreakEffect, DragonBubbleEffect},
        {WindEffect, FlashEffect, FireEffect, IceEffect, CloudBubbleEffect, HideBubbleEffect},
        {ShootBubbleEffect, ColorBubbleExplodeEffect, WinStarEffect1, WinStarEffect2, WinStarEffect3, ColorBubbleEffect},
        {CrystalBreakEffect, BubbleExplodeEffect, VaryBubbleChangeEffect, HitDecBubbleEffect, IronBreakEffect,
         ChainBreakEffect},
        {CollectStarEffect, PetSavedEffect, LevelOpenEffect, SkillFlyEffect, HitBubbleEffect1, AttachBubbleEffect},
        {BubbleExplodeEffect, BoosterUnlockEffect, DeathBubbleEffect, EneStreakEffect, StreakWinEffect,
         CannonShootEffect, IgniteEffect},
        {BubbleChangeEffect, HitBucket2Effect, Get1StarEffect, Get2StarEffect, Get3StarEffect, PhoenixLightEffect},
    };
    return lists;
}

}  // namespace LoadingLists
