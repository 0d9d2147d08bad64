#pragma once
// The loading screen's work on the player's data, one function per step.
// The loading screen calls them in its step list; each is short.

// What the record step found.
struct PlayerRecordLoad {
    // No saved record was there (or the developer switch SAVE_DATA is off):
    // a new record was made, and the start takes one step more.
    bool firstRun = true;
    // The level the map opens on (gCurrentLevel): 1 for a new record.
    int currentLevel = 1;
};

// Builds the level list, then creates a new player record or loads the saved
// one with its level progress. With a saved record it also does the work of
// afterPlayerRecord in the same call.
PlayerRecordLoad loadPlayerRecord();
// The prize wheel's daily count back to 0 when its window is over, and one
// more login (a step of its own on a first run).
void afterPlayerRecord();
// The developer switches of Config that change the record in memory:
// NO_LIFE, UNLIMITED_DIAMOND, START_LEVEL, then NO_DIAMOND. currentLevel is
// gCurrentLevel; START_LEVEL moves it with Level.
void applyDeveloperSwitches(int& currentLevel);
// Brings saves of older versions up to date: a passed level whose next
// level is still locked, a sale of an older kind, the old "GoldBall" stock.
void updateNewFeatureUForOldVersionUsers();
// Counts consecutive login days (Attendence) by local calendar dates.
void calculateAttendence();

// The sprite sheets and frame animations of steps 8 to 13, those not loaded
// yet, at once: for a level entered without the loading screen (the level
// bot, the tests of the level scene).
void loadLevelArt();
