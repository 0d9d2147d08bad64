/*
 * Combines a saved unlock flag, a configuration switch and the current level into one answer.
 */
#include "Common/BoosterOpen.h"

#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"

bool isBoosterOpen(const std::string& id) {
    // The level test is strict: with an unlock level of 5, level 5 itself is still closed and
    // level 6 is open.
    return UserData.on(id + "Unlocked") || Config.on("SHOW_ALL_BOOSTER") ||
           gCurrentLevel > BoosterConfig::unlockLevel(id);
}
