#pragma once
// Whether a booster can be taken in the level being entered or played
// (gCurrentLevel): it was unlocked for good (its unlock level was won), every
// booster is shown (SHOW_ALL_BOOSTER), or the level lies past its unlock
// level. The start-booster trays and the in-level slots all ask this.

#include <string>

bool isBoosterOpen(const std::string& id);
