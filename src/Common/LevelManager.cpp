/*
 * Turns the stored LevelData text into gLevelList and back. Entries are joined by '|', each as
 * level-passed-stars-score, for example 1-1-3-5200|2-1-2-4100, and an entry's position, not its
 * first number, decides which level it is read for. loadLevelList parses the text through
 * LevelDataTidy and builds the rows and the star total from it. RecordLevel appends an entry,
 * SaveInt raises a value inside one and also appends to a log of its own, and rewriteLevelRecord
 * replaces the whole text from gLevelList.
 */
#include "Common/LevelManager.h"

#include "Common/GameSaver.h"
#include "Common/SqliteManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Lib/TableUtil.h"

LevelList gLevelList;
// Index 0 holds level 1. LevelDataTidy refills it and GetLevelDataByLevel reads it.
std::vector<LevelRecordEntry> LevelManager::levelDataList_;

namespace {

std::string joinEntries(const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '|';
        out += pieces[i];
    }
    return out;
}

// The first entry goes in without a leading '|', since an empty first piece would shift the
// positions.
void append(std::string_view key, const std::string& entry, SkipFlush skipFlush = JF::FLUSH_DATA) {
    auto old = GameSaver::readString(key);
    GameSaver::saveString(key, old ? *old + "|" + entry : entry, JF::NO_UPLOAD_DATA, skipFlush);
}

}  // namespace

// Clears memory only; the stored texts stay.
void LevelManager::reset() {
    gLevelList.clear();
    levelDataList_.clear();
}

void LevelManager::initLevelList() {
    int total = Config.levelTotal();
    gLevelList.resize(total);
    bool openAll = Config.on("OPEN_ALL_LEVEL");
    for (int i = 1; i <= total; ++i) {
        LevelRow& row = gLevelList[i];
        row = LevelRow{};
        row.scoreUploaded = false;
        // Level 1 stays locked even then: the map opens it with the flag.
        if (openAll && i >= 2) row.locked = false;
    }
}

void LevelManager::LevelDataTidy() {
    levelDataList_.clear();
    auto text = GameSaver::readString("LevelData");
    if (!text) return;
    for (const std::string& piece : pattern_string_split(*text, "|")) {
        auto parts = pattern_string_split(piece, "-");
        // A piece that is absent or no number gives nothing, so a short entry is never read past
        // its end.
        auto part = [&](size_t i) -> std::optional<double> {
            return i < parts.size() ? GameSaver::numberOf(parts[i]) : std::nullopt;
        };
        LevelRecordEntry e;
        e.passed = part(1);
        e.star = part(2);
        e.highScore = part(3);
        e.hasEntry = true;
        // Damaged entries are pushed too: leaving one out would move each later entry to the wrong
        // level.
        levelDataList_.push_back(e);
    }
}

LevelRecordEntry LevelManager::GetLevelDataByLevel(int level) {
    if (level >= 1 && level <= static_cast<int>(levelDataList_.size())) return levelDataList_[level - 1];
    // For a level outside the record, hasEntry false is what makes loadLevelList lock it.
    return LevelRecordEntry{0.0, 0.0, 0.0, false};
}

void LevelManager::loadLevelList() {
    UserData["StarNum"] = 0;
    LevelDataTidy();
    int total = Config.levelTotal();
    if (gLevelList.size() != total) gLevelList.resize(total);
    bool openAll = Config.on("OPEN_ALL_LEVEL");
    double stars = 0;
    for (int i = 1; i <= total; ++i) {
        LevelRecordEntry e = GetLevelDataByLevel(i);
        LevelRow row;
        row.passed = e.passed && *e.passed == 1;
        row.star = e.star ? static_cast<int>(*e.star) : 0;
        // Having an entry unlocks a level, even one not passed. With OPEN_ALL_LEVEL on, level 1
        // opens here as well, unlike in initLevelList.
        row.locked = openAll ? false : !e.hasEntry;
        // -1 stands for an entry without a readable score; a level with no entry gets 0 from
        // GetLevelDataByLevel.
        row.highScore = e.highScore ? static_cast<long long>(*e.highScore) : -1;
        gLevelList[i] = row;
        stars += row.star;
    }
    if (static_cast<int>(levelDataList_.size()) > total)
        Log::w("LevelData holds %zu entries for %d levels; the rest are ignored", levelDataList_.size(), total);
    UserData["StarNum"] = stars;
}

void LevelManager::loadLevelListFromXml(int currentLevel) {
    UserData["StarNum"] = 0;
    int total = Config.levelTotal();
    // The loop below stops at currentLevel, so after a change of size the rows beyond it need
    // their start values from here.
    if (gLevelList.size() != total) initLevelList();
    double stars = 0;
    int last = std::min(currentLevel, total);
    for (int i = 1; i <= last; ++i) {
        std::string l = "L" + std::to_string(i);
        LevelRow row;
        row.passed = GameSaver::readXMLBool(l + "Passed").value_or(false);
        row.star = static_cast<int>(GameSaver::readXMLInt(l + "Star").value_or(0));
        row.locked = GameSaver::readXMLBool(l + "Locked").value_or(true);
        row.highScore = static_cast<long long>(GameSaver::readXMLInt(l + "HighScore").value_or(-1));
        gLevelList[i] = row;
        stars += row.star;
        if (row.passed) RecordLevel(i, 1, row.star, row.locked ? 1 : 0, row.highScore, 0);
    }
    UserData["StarNum"] = stars;
}

// The two unnamed parameters are not stored: RecordLevel(7, 1, 3, 0, 12500, 0) appends
// 7-1-3-12500. As readers go by position, calls have to come in level order, one for each level.
void LevelManager::RecordLevel(int level, int passed, int stars, int, long long score, int, SkipFlush skipFlush) {
    std::string entry = GameSaver::textOf(level) + "-" + GameSaver::textOf(passed) + "-" + GameSaver::textOf(stars) +
                        "-" + GameSaver::textOf(static_cast<double>(score));
    append("LevelData", entry, skipFlush);
}

// SaveInt("Star", 3, 5) raises the stars in entry 5 of LevelData if they were lower, and appends
// 5-3 to the text under "Star" in either case.
void LevelManager::SaveInt(std::string_view log, double value, int level, SkipFlush skipFlush) {
    // The record first: the log's flush then commits both together.
    if (log == "Star") keepBetterInRecord(level, 2, value);
    else if (log == "HighScore") keepBetterInRecord(level, 3, value);
    append(log, GameSaver::textOf(level) + "-" + GameSaver::textOf(value), skipFlush);
}

// `part` counts from 0 within an entry: 2 is the stars, 3 the score. Without a record, or for a
// level beyond its end, nothing is written.
void LevelManager::keepBetterInRecord(int level, int part, double value) {
    auto text = GameSaver::readString("LevelData");
    if (!text || level < 1) return;
    auto pieces = pattern_string_split(*text, "|");
    if (level > static_cast<int>(pieces.size())) return;
    std::string& piece = pieces[level - 1];
    auto parts = pattern_string_split(piece, "-");
    if (parts.size() < 4) return;  // a damaged entry stays as it is
    if (parts.size() > 4) parts.resize(4);  // a negative score split at its sign: no score
    auto old = GameSaver::numberOf(parts[part]);
    // Stored 3 stars survive a new 2, and an equal value saves a write. An unreadable old value
    // gives way to the new one.
    if (old && *old >= value) return;
    parts[part] = GameSaver::textOf(value);
    piece = parts[0] + "-" + parts[1] + "-" + parts[2] + "-" + parts[3];
    GameSaver::saveString("LevelData", joinEntries(pieces), JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

// Looks in the log's text first; an entry whose value is unreadable is passed over, and the
// database answers when no entry serves.
double LevelManager::SelectInt(std::string_view log, int level) {
    if (auto text = GameSaver::readString(log)) {
        for (const std::string& piece : pattern_string_split(*text, "|")) {
            auto parts = pattern_string_split(piece, "-");
            if (parts.size() < 2) continue;
            auto head = GameSaver::numberOf(parts[0]);
            if (head && *head == level) {
                if (auto v = GameSaver::numberOf(parts[1])) return *v;
            }
        }
    }
    return SqliteManager::select1("LevelData", log, level);
}

// Writes levels 1 to lastPassed as passed, whatever row.passed says, and stops at the first level
// the list lacks, so positions stay without gaps. With lastPassed 0 the text becomes empty, which
// reads as no record. The save stays pending until a later flush.
void LevelManager::rewriteLevelRecord(int lastPassed) {
    std::vector<std::string> pieces;
    for (int i = 1; i <= lastPassed && gLevelList.has(i); ++i) {
        const LevelRow& row = gLevelList[i];
        pieces.push_back(GameSaver::textOf(i) + "-1-" + GameSaver::textOf(row.star) + "-" +
                         GameSaver::textOf(static_cast<double>(row.highScore)));
    }
    GameSaver::saveString("LevelData", joinEntries(pieces), JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}
