#pragma once
// The player's progress over the levels: the list in memory (gLevelList),
// kept between runs in the level record "LevelData", plus four progress
// logs ("Passed", "Star", "Locked", "HighScore").
//
// The level record holds one entry per level won, appended at its first
// win: the level, the passed flag 1, the stars and the score joined by "-",
// entries joined by "|" ("1-1-3-870|2-1-2-640"). It is read by position:
// the i-th entry describes level i (levels open one after the other, so they
// are first won in level order). An empty or non-numeric part reads as
// nothing; a negative number splits at its minus sign, so a score of -1
// reads as an empty part.
//
// The logs hold entries of a level and a value joined by "-", appended at
// every change and never rewritten. A replay that improves a level appends
// its better stars or score to "Star" or "HighScore"; the same call also
// writes the better value into that level's entry of the level record, in
// place, so the next start shows the best result.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/GameSaver.h"

struct LevelRow {
    bool passed = false;
    int star = 0;            // 0 to 3
    bool locked = true;
    long long highScore = -1;  // -1 none (new install); 0 for a level without an entry once loaded
    std::optional<bool> scoreUploaded;  // absent counts as false
};

// Rows 1 to LEVEL_TOTAL (row 0 is unused).
class LevelList {
public:
    bool has(int level) const { return level >= 1 && level < static_cast<int>(rows_.size()); }
    LevelRow& operator[](int level) { return rows_[level]; }
    const LevelRow& operator[](int level) const { return rows_[level]; }
    int size() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
    void resize(int levels) { rows_.assign(levels + 1, LevelRow{}); }
    void clear() { rows_.clear(); }

private:
    std::vector<LevelRow> rows_;
};

extern LevelList gLevelList;

// One parsed entry of the level record.
struct LevelRecordEntry {
    std::optional<double> passed;
    std::optional<double> star;
    std::optional<double> highScore;
    bool hasEntry = false;
};

class LevelManager {
public:
    // Rows 1 to LEVEL_TOTAL with a new install's defaults: not passed, no
    // stars, locked, no high score. OPEN_ALL_LEVEL opens rows 2 and above.
    static void initLevelList();
    // Rebuilds the rows from the level record and sets StarNum of UserData
    // (in memory only).
    static void loadLevelList();
    // The old key layout ("L<n>Passed" ...), for levels 1 to currentLevel;
    // passed levels are appended to the level record.
    static void loadLevelListFromXml(int currentLevel);

    // Appends one entry to the level record and flushes unless told to leave
    // the flush to the saves that complete it. The fourth and sixth values
    // are not stored.
    static void RecordLevel(int level, int passed, int stars, int fourth, long long score, int sixth,
                            SkipFlush skipFlush = JF::FLUSH_DATA);
    static void LevelDataTidy();
    static LevelRecordEntry GetLevelDataByLevel(int level);

    // Appends "level-value" to the named log and flushes (unless told to
    // skip the flush). For "Star" and "HighScore" a better value also
    // replaces the one in the level's entry of the level record.
    static void SaveInt(std::string_view log, double value, int level, SkipFlush skipFlush = JF::FLUSH_DATA);
    // The value of the level's first entry in the log; without one the
    // local database's answer, -1.
    static double SelectInt(std::string_view log, int level);
    // Does nothing, and waits for a caller: the record only grows.
    static void DeleteData() {}

    // Rewrites the level record from the rows 1 to lastPassed, in level
    // order (a restored progress).
    static void rewriteLevelRecord(int lastPassed);

    // Waits for a caller: the build reads the parsed record itself.
    static const std::vector<LevelRecordEntry>& levelDataList() { return levelDataList_; }
    static void reset();

private:
    static void keepBetterInRecord(int level, int part, double value);
    static std::vector<LevelRecordEntry> levelDataList_;
};
