/*
 * Fills the two key tables and the small typed tables with their built-in values. Both objects
 * start empty, and reset() has to run before their keys mean anything. Each reset() first clears
 * its keys and then writes the full set, so calling it again also discards what was changed at run
 * time. ConfigTable::reset() has two further effects: it draws two random waiting times and passes
 * the log level to Log.
 */
#include "Conf/Config.h"

#include "Lib/Log.h"
#include "Lib/Settings.h"
#include "engine/sys/Random.h"

ConfigTable Config;
AdConfigTable AdConfig;

// The tables are built by the loading sequence (and by tests), not at
// program start: the random draws must follow the seeding of the generator.
ConfigTable::ConfigTable() = default;
AdConfigTable::AdConfigTable() = default;

void ConfigTable::reset() {
    // Also drops keys that were added at run time and are not written below.
    clear();
    auto& c = *this;
    // Build switches and the log level.
    c["SAVE_DATA"] = true;
    c["UPLOAD_DATA"] = false;
    c["RESTORE_DATA"] = true;
    c["DISPLAY_AD"] = true;
    c["SILENCE"] = false;
    c["LOG_LEVEL"] = 1;
    c["START_LEVEL"] = 0;
    c["NO_LIFE"] = false;
    c["UNLIMITED_DIAMOND"] = false;
    c["NO_DIAMOND"] = false;
    c["OPEN_ALL_LEVEL"] = false;
    c["CHECK_LEVEL"] = false;
    c["PROCESS_LEVEL"] = false;
    c["SHOW_STORY"] = false;
    c["SHOW_ALL_BOOSTER"] = false;
    c["BOSS_KEY"] = false;
    c["TEST_SPIN"] = false;
    c["SHOW_FACEBOOK_ID"] = false;
    c["SHOW_TEST_LEVEL"] = false;
    c["TEST_DIAMOND"] = false;
    c["FREE_PURCHASE"] = false;
    c["PhysicsWorldDEBUGDRAW_ALL"] = false;
    c["TEST_MODE"] = false;

    // Identity. The keys are settings supplied with the build, never shown.
    c["GameVersion"] = "1.1.0";
    c["PackageName"] = "com.qarn.Sunfizz";
    c["BundleID"] = "com.qarn.Sunfizz";
    c["TEA_KEY"] = Settings::get("TEA_KEY", "");
    c["FacebookAppID"] = Settings::get("FacebookAppID", "");
    c["LifeGraphObjectID"] = Settings::get("LifeGraphObjectID", "");

    // New player and lives.
    c["USER_INIT_GOLD"] = 30;
    c["USER_INIT_LEVEL"] = 1;
    c["USER_INIT_LIFE"] = 5;
    c["USER_INIT_LIFE_TOTAL"] = 5;
    c["INIT_MAP_X"] = 0;
    c["INIT_MAP_Y"] = 0;
    c["LIFE_TOTAL"] = 5;
    c["LIFE_RECOVER_TM"] = 1800;
    // The same constant that levelTotal() falls back to, so the level count is the same before and
    // after this call. The table of GameModes is sized by it.
    c["LEVEL_TOTAL"] = kLevelTotal;

    // Feature start levels.
    c["LOTTERY_START_LEVEL"] = 1;
    c["GEMTASK_START_LEVEL"] = 5;
    c["ONSALE_START_LEVEL"] = 5;
    c["VIDEO_AD_START_LEVEL"] = 18;
    c["CROSS_PROMOTION_START_LEVEL"] = 15;
    c["ENABLE_RETURN_MAP_PROMOTION"] = true;
    c["NO_LIFE_PROMOTION"] = false;
    c["SUPER_STREAK_START_LEVEL"] = 30;

    // Events, waits and daily caps.
    c["FRESHMANSALE_TM"] = 10800;
    c["ONSALE_TM"] = 10800;
    c["SUPER_STREAK_TM"] = 172800;
    // A whole number of days at 86400 seconds each; a draw of 3 gives 259200. It is drawn once
    // here, so every read sees the same wait until the next reset.
    c["SUPER_STREAK_WAIT_TM"] = 86400 * static_cast<int>(engine::Random::range(3, 4));
    c["SUPER_STREAK_MAX"] = 3;
    c["FRESHGEMTASK_TM"] = 259200;
    c["EPISODE_UNLOCK_TM"] = 86400;
    c["LOTTERY_DAILY_CAP"] = 5;
    c["LOTTERY_REWARD_VIDEO_AD_CDTM"] = 86400;
    c["LIFEUSEUP_REWARD_VIDEO_AD_CDTM"] = 1800;
    c["MINE_REWARD_VIDEO_AD_CDTM"] = 180;
    c["REWARD_BOOSTER_VIDEO_DAILY_CAP"] = 5;
    c["RECALL_REWARD_CHECK_NETWORK_TIME"] = true;
    c["FACEBOOK_FORCE_LOGOUT_TIME"] = 1543397575;

    // Prices and rewards.
    c["PURCHASE_CONTINUE_PRICE"] = 12;
    c["PURCHASE_CONTINUE_DISCOUNT_PRICE"] = 10;
    c["UnlockPrice"] = 15;
    c["CONNECT_FACEBOOK_DIAMOND"] = 10;
    c["UPDATE_FACEBOOK_REWARD_NUMBER"] = 10;

    // Level and board.
    c["MAX_ROW"] = 100;
    c["BUBBLE_COLOR"] = 5;
    c["GRAVITY"] = -980;
    c["EDGEBOX_TAG"] = 3;
    // This and the tray count below equal the number of entries in kStartBoosters of
    // BoosterConfig.h; keep them in step when a start booster is added.
    c["StartBoosterNum"] = 2;
    c["StartBoosterTrayNum"] = 2;

    // Drawing order and map geometry.
    c["UI_ZORDER"] = 100;
    c["GAME_UI_Z"] = 100;
    // Lies between GAME_UI_Z (100) and DLG_Z (200), so under a common parent the mask covers the
    // game UI and stays below the dialogs. Keep that order when changing any of the three.
    c["UI_BLACK_MASK_Z"] = 120;
    c["DLG_Z"] = 200;
    c["SETTING_Z"] = 5;
    c["BLACK_MASK_ALPHA"] = 120;
    c["MAP_WIDTH"] = 720;
    c["MAP_HEIGHT"] = 27960;
    c["FIRST_MAP_HEIGHT"] = 620;
    c["COMMON_MAP_HEIGHT"] = 720;
    c["MAP_FRAME"] = 40;
    c["MAP_MAX_FRAME"] = 100;
    c["MAP_PRELOAD_FRAME"] = 3;

    // Keys nothing depends on, kept because the table holds them.
    c["ShowUnityAd"] = true;
    c["TMP_CHANGE_ACTIVE"] = false;
    c["PAY_TYPE"] = 1;
    c["EpisodeUnlockTM"] = 86400;
    c["ENABLE_ICON_PROMOTION"] = true;
    // The second random draw of this function. With a fixed seed, swapping the two draws or adding
    // one before them changes the values that come out.
    c["ONSALE_WAIT_TM"] = 86400 * static_cast<int>(engine::Random::range(1, 3));
    c["BUY_ONE_LIFE_PRICE"] = 2;
    c["DESIGN_WIDTH"] = 720;
    c["DESIGN_HEIGHT"] = 1280;
    c["MAX_WIDTH"] = 960;
    c["STAGE_BUBBLE_MOVE_TIME"] = 10;
    c["SHOOT_BUBBLE_TAG"] = 1;
    c["TOP_LINE_TAG"] = 2;
    c["BALL_TAG"] = 4;
    c["RANK_DLG_OFFSET"] = -192;
    c["RANK_DLG_OFFSET1"] = 50;
    c["OnSaleType"] = 4;

    // The last row is the reason DiamondNum is a Value: it holds a text where the other five hold
    // a number, so code granting diamonds must tell the two apart.
    Shop = {
        {"Diamond1", 10, 1, "$0.99", "buydiamond_001"},
        {"Diamond2", 32, 3, "$2.99", "buydiamond_002"},
        {"Diamond3", 200, 5, "$3.99", "buydiamond_003"},
        {"Diamond4", 120, 10, "$9.99", "buydiamond_004"},
        {"Diamond5", 650, 50, "$49.99", "buydiamond_006"},
        {"Diamond6", "No Banner", 30, "30", "buydiamond_006"},
    };
    // Lists the keys of RecallReward below in ascending order. The two are written separately, so
    // a day added to one must be added to the other.
    RecallRewardDays = {5, 7, 9, 12, 15, 25};
    RecallReward = {{5, 10}, {7, 20}, {9, 30}, {12, 40}, {15, 50}, {25, 60}};
    // Held as a set for isHardLevel(), so order and repeats in this list do not matter.
    HardLevels = {18,  29,  39,  53,  60,  63,  75,  90,  98,  110, 114, 127, 140, 145, 155, 163, 175,
                  180, 189, 194, 205, 210, 223, 238, 245, 252, 256, 267, 275, 285, 292, 300, 305, 312,
                  320, 328, 333, 340, 345, 349, 353, 359, 363, 368, 373, 377, 381, 385, 390, 395, 400,
                  405, 408, 414, 419, 425, 429, 435, 440, 446, 454, 456, 457, 461, 467, 471, 474, 480,
                  482, 484, 488, 490, 493, 495, 499, 504, 509, 513, 518, 520, 521, 525, 541, 547, 551,
                  557, 559, 562, 568, 570, 579, 581, 582, 583, 586, 588, 590, 595, 597, 599};
    RateLevels = {11,  46,  61,  76,  91,  106, 121, 136, 151, 166, 181, 196, 211, 226, 241, 256, 271, 286,
                  300, 316, 331, 346, 361, 376, 391, 406, 421, 436, 456, 476, 496, 516, 536, 556, 576, 596};
    // Differs from RateLevels only near the start: this list has 26 and lacks 61.
    IosRateLevels = {11,  26,  46,  76,  91,  106, 121, 136, 151, 166, 181, 196, 211, 226, 241, 256, 271, 286,
                     300, 316, 331, 346, 361, 376, 391, 406, 421, 436, 456, 476, 496, 516, 536, 556, 576, 596};
    // The "zuanshi" rows hold 96 of the 100 percent (88 + 7 + 1) and the "wuxiantili" rows the
    // other 4. Raising one row means lowering another. The two rows with 0 are listed but have no
    // share in the draw.
    LotteryGift = {
        {"xin_wuxiantili.png", 5, 2, "wuxiantili"},  {"sc_zuanshi_135.png", 1, 88, "zuanshi"},
        {"xin_wuxiantili.png", 10, 1, "wuxiantili"}, {"sc_zuanshi_135.png", 3, 7, "zuanshi"},
        {"xin_wuxiantili.png", 15, 1, "wuxiantili"}, {"sc_zuanshi_135.png", 10, 1, "zuanshi"},
        {"xin_wuxiantili.png", 60, 0, "wuxiantili"}, {"sc_zuanshi_135.png", 50, 0, "zuanshi"},
    };
    // The other tables are assigned whole, but this one is appended to; without the clear, a
    // second reset would leave 36 rows instead of 18.
    TaskConfig.clear();
    // One row for every fifth level, from 5 (i = 1) to 90 (i = 18), with the same number in its
    // description.
    for (int i = 1; i <= 18; ++i)
        TaskConfig.push_back({5 * i, "Level " + std::to_string(5 * i) + " passes the award", "Diamond rewards", 1,
                              "chengjiutubiao_tongguanka", "gemtaskzuanshi"});
    // Price and ShowPrice are independent: Sale1 has 1.5 beside "$1.49". A price change has to
    // touch both.
    SuperSale = {
        {"Sale1", 75, 80, 1.5, "$1.49", 15},
        {"Sale2", 50, 40, 3, "$2.99", 15},
        {"Sale3", 90, 44, 5, "$4.99", 15},
        {"Sale4", 200, 50, 10, "$9.99", 15},
    };
    // Has to follow the assignment of LOG_LEVEL, since clear() has removed the earlier value.
    Log::setLevel(c.integer("LOG_LEVEL"));
}

// Draws nothing at random and reads nothing from Config, so it can run before or after the other
// reset.
void AdConfigTable::reset() {
    clear();
    auto& a = *this;
    a["EnableCrossPromotion"] = false;
    a["CrossPromotionAppName_Android"] = "com.dovecrest.game.trailknot";
    a["CrossPromotionAppName_IOS"] = "Quillbarrow";
    a["AdStartLevel"] = 20;
    a["NumberOfLotteryChancePerDay"] = 5;
    a["EnterGamePromotionProbability"] = 33;
    a["GameFailInterstitialProbability"] = 70;
    a["GameWinInterstitialProbability1"] = 0;
    a["GameWinInterstitialProbability2"] = 50;
    a["GameWinInterstitialProbability3"] = 100;
}
