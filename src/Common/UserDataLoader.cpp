/*
 * Fills the player record and reconciles it with the score server. One table, fields(), drives
 * three ways of filling it: init for a new record, load for a stored one and loadFromXML for
 * values taken over with other defaults. Each then sets up the achievement and rating state kept
 * outside the table. For the server, uploadData flattens the record and the level rows into key
 * and text pairs, and restoreData feeds such pairs back through restoreKey, then rebuilds the
 * level list from them. onProgressData chooses between the two directions by comparing levels.
 */
#include "Common/UserDataLoader.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "Common/AchievementManager.h"
#include "Common/Analytics.h"
#include "Common/DataSignals.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/MyServer.h"
#include "Common/RateManager.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/MapButtonPos.h"
#include "Lib/Log.h"

// The table is built anew on each call, so its configured defaults and time stamps are those of
// the moment of the call. Order matters: load works out the default of DragonEggUnlocked from
// Level, so Level must come earlier.
std::vector<UserField> UserDataLoader::fields() {
    using T = FieldType;
    // LoginStartTM, LastLoginTM and FirstLoginTM share this one moment. TaskMgr counts its windows
    // from FirstLoginTM, so a record without it starts them at the load that fills it in.
    const double now = static_cast<double>(TimeManager::now());
    auto cfg = [](const char* key) { return Value(Config.num(key)); };
    auto stock = [](const char* id) { return Value(BoosterConfig::initNum(id)); };
    // After name and type come the value for a new record and the value load uses when the key is
    // missing. They often differ: Gold starts at USER_INIT_GOLD, but reads as 0 when a loaded
    // record lacks it.
    std::vector<UserField> f = {
        {"ProgressSynced", T::Bool, false, true},
        {"MapX", T::Real, cfg("INIT_MAP_X"), cfg("INIT_MAP_X")},
        {"MapY", T::Real, cfg("INIT_MAP_Y"), cfg("INIT_MAP_Y")},
        {"Gold", T::Int, cfg("USER_INIT_GOLD"), 0},
        {"StarNum", T::Int, 0, 0},
        {"ConnectedFacebook", T::Bool, false, false},
        {"NotificationEnabled", T::Bool, true, true},
        {"Level", T::Int, cfg("USER_INIT_LEVEL"), 1},
        {"Life", T::Int, cfg("USER_INIT_LIFE"), 0},
        {"LifeTotal", T::Int, cfg("USER_INIT_LIFE_TOTAL"), 5},
        {"FirstEnter", T::Bool, true, false},
        {"LifeConsumeTime", T::Int, -1, -1},
        {"UnlimitedLife", T::Bool, false, false},
        {"UnlimitedLifeStartTM", T::Int, -1, -1},
        {"UnlimitedLifeTM", T::Int, -1, -1},
        {"UnlimitedLifeForever", T::Bool, false, false},
        {"FaceBookLoginRewarded", T::Bool, false, true},
        {"RetryTime", T::Int, 0, 0},
        {"LastLevel", T::Int, 1, 1},
        {"RecNoGold", T::Bool, false, false},
        {"RecNoLife", T::Bool, false, false},
        {"BuyNoads", T::Bool, false, false},
        {"BuyNoBanner", T::Bool, false, false},
        {"FirstDayPassLevelSend", T::Bool, false, true},
        {"FirstTMCanSend", T::Bool, true, false},
        {"MoneyPayed", T::Int, 0, 0},
        {"HigestPurcahse", T::Int, 0, 0},
        {"LastPurcahseTM", T::Int, -1, -1},
        {"FinalSaleLevel", T::Int, 0, 0},
        {"Music", T::Bool, true, true},
        {"Sound", T::Bool, true, true},
        {"FirstClickLogin", T::Bool, true, true},
        {"FirstClickStartGame", T::Bool, true, true},
        {"ThreeBall", T::Int, stock("ThreeBall"), 0},
        {"GuideLine", T::Int, stock("GuideLine"), 0},
        {"ColorBall", T::Int, stock("ColorBall"), 0},
        {"DragonEgg", T::Int, stock("DragonEgg"), 1},
        {"Add5Ball", T::Int, stock("Add5Ball"), 0},
        {"RandomFillOneSkill", T::Int, stock("RandomFillOneSkill"), 0},
        {"TeachAdd5BallDone", T::Bool, false, true},
        {"TeachGoldBallDone", T::Bool, false, true},
        {"GuideAchievementDone", T::Bool, false, false},
        {"ThreeBallUnlocked", T::Bool, false, true},
        {"GuideLineUnlocked", T::Bool, false, true},
        {"ColorBallUnlocked", T::Bool, false, true},
        {"Add5BallUnlocked", T::Bool, false, true},
        {"RandomFillOneSkillUnlocked", T::Bool, false, true},
        // Its default when missing depends on the loaded Level (load).
        {"DragonEggUnlocked", T::Bool, false, Value()},
        {"SendLifeCount", T::Int, 0, 0},
        {"ShootBubbleNum", T::Int, 0, 0},
        {"UseSkillNum", T::Int, 0, 0},
        {"SaveBabyNum", T::Int, 0, 0},
        {"IceUnlocked", T::Bool, false, true},
        {"FireUnlocked", T::Bool, false, true},
        {"WindUnlocked", T::Bool, false, true},
        {"FlashUnlocked", T::Bool, false, true},
        {"RewardCrossPromotion", T::Bool, false, false},
    };
    // These are ordinary stored fields. The flags of single tiers, such as those set by
    // buildAchievementState, are not in this table and need their own handling in restoreKey.
    for (int k = 1; k <= 8; ++k) f.push_back({"Achievement" + std::to_string(k), T::Int, 1, 1});
    std::vector<UserField> rest = {
        {"LoginCount", T::Int, 0, 999},
        {"UpdataFacebookRewarded", T::Bool, false, false},
        {"Rated", T::Bool, false, false},
        {"LoginStartTM", T::Int, now, now},
        {"LastLoginTM", T::Int, now, now},
        {"LastQuitTM", T::Int, -1, -1},
        {"FirstLoginTM", T::Int, now, now},
        {"Attendence", T::Int, 1, 1},
        {"OnSaleStartTM", T::Int, -1, -1},
        {"OnSaleWaitStartTM", T::Int, -1, -1},
        {"OnSaleWaitTM", T::Int, -1, -1},
        {"OnSaleType", T::Int, -1, -1},
        {"OnSaleProbeTotal", T::Int, 0, 0},
        {"OnSaleProbeCount", T::Int, 0, 0},
        {"FreshManSalePurchased", T::Bool, false, false},
        {"FristTimeShowSuperSale", T::Bool, true, false},
        {"NumberOfLotteryUsedToday", T::Int, 0, 0},
        {"SendLifeStringListToday", T::Text, "nothing", "nothing"},
        {"GetLifeStringListToday", T::Text, "nothing", "nothing"},
        {"VideoRewardBoosterToday", T::Int, 0, 0},
        {"LotteryRewardVideoPlayTM", T::Int, -1, -1},
        {"MineRewardVideoPlayTM", T::Int, -1, -1},
        {"LifeUseupRewardVideoPlayTM", T::Int, -1, -1},
        {"UnlockStartTime", T::Int, -1, -1},
        {"CurrentLock", T::Int, -1, -1},
        {"SuperStreakStartTM", T::Int, -1, -1},
        {"SuperStreakWaitStartTM", T::Int, -1, -1},
        {"SuperStreakWaitTM", T::Int, -1, -1},
        {"StreakWinCount", T::Int, 0, 0},
        {"RewardedStreak", T::Int, 0, 0},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

// --- the three loaders ------------------------------------------------------

namespace {

// The stored text of the key as a value of the type; nothing when it is
// missing, empty or unreadable.
std::optional<Value> storedValue(FieldType type, std::string_view key) {
    auto raw = GameSaver::readString(key);
    return raw ? UserDataRecord::valueOf(type, *raw) : std::nullopt;
}

// Rebuilds the state of each configured tier in two places, GlobalData.UserAchievements and the
// flag fields of UserData, which must agree. Without fromRecords every flag is false and
// AchievementManager's records are not asked. The fields are only set here, not saved.
void buildAchievementState(bool fromRecords) {
    for (int k = 1; k <= gAchievementConfig.kindCount(); ++k) {
        auto& kind = GlobalData.UserAchievements[k];
        kind.clear();
        for (int t = 1; t <= gAchievementConfig.tierCount(k); ++t) {
            bool achieved = fromRecords && AchievementManager::SelectInt("Achieved", k, t) == 1;
            bool rewarded = fromRecords && AchievementManager::SelectInt("Rewarded", k, t) == 1;
            AchievementState state;
            state.achieved = achieved;
            state.rewarded = rewarded;
            kind[t] = state;
            UserData.set(AchievementManager::flagField(k, t, "Achieved"), achieved);
            UserData.set(AchievementManager::flagField(k, t, "Rewarded"), rewarded);
        }
    }
}

// The stored level drives the map: one beyond the last level (a damaged or
// edited store) would open the entry dialog of a level that does not exist.
void clampStored(const char* field, double lo, double hi) {
    const Value& v = UserData.get(field);
    if (!v.isNumber() || (v.number() >= lo && v.number() <= hi)) return;
    // With limits 1 to 300, a stored 999 becomes 300 and is saved back, so that record and store
    // agree. A value that is not a number was left alone above.
    double n = v.number(), bounded = std::clamp(n, lo, hi);
    Log::w("Saved value of \"%s\" is %g, outside %g to %g; %g is used", field, n, lo, hi, bounded);
    UserData.saveField(field, field, bounded, JF::NO_FLUSH_DATA);
}

void setRatingFlags() {
    for (size_t i = 1; i <= Config.RateLevels.size(); ++i)
        UserData.set("ShowRate" + std::to_string(i), RateManager::SelectInt("IsShow", static_cast<int>(i)));
}

}  // namespace

// Writes every field's new-record value over whatever the store holds. None of these saves asks
// for a flush, so that is left to a later one.
void UserDataLoader::init() {
    for (const UserField& f : fields()) {
        UserData.saveField(f.name, f.name, f.newRecord, JF::NO_FLUSH_DATA);
        // These two steps hang on field names: renaming or removing either field in fields() would
        // silently skip its step.
        if (f.name == "UpdataFacebookRewarded") buildAchievementState(false);
        if (f.name == "Rated") setRatingFlags();
    }
    GameSaver::saveBool("SAVE_DATA_EXIST", true, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

// readField saves the default of a missing field, so after this each field of the table is both
// set and stored. The achievement and rating state follows from the managers' own records.
void UserDataLoader::load() {
    for (const UserField& f : fields()) {
        Value fallback = f.whenMissing;
        // With an unlock level of 20, Level 22 counts as unlocked and Level 21 does not.
        if (f.name == "DragonEggUnlocked")
            fallback = UserData.num("Level") > BoosterConfig::unlockLevel("DragonEgg") + 1;
        UserData.readField(f.type, f.name, f.name, fallback);
        // Bounded right after reading, so that later fields see the corrected Level. The upper
        // limit is kept at 1 or more because std::clamp needs ordered bounds.
        if (f.name == "Level" || f.name == "LastLevel")
            clampStored(f.name.c_str(), 1, std::max(1, Config.integer("LEVEL_TOTAL")));
    }
    buildAchievementState(true);
    setRatingFlags();
}

// Unlike load, a missing or unreadable field takes its new-record value here, with exceptions:
// FirstEnter and FirstTMCanSend become false, and texts become "null". Each value is then saved
// again under its own key.
void UserDataLoader::loadFromXML() {
    for (const UserField& f : fields()) {
        std::optional<Value> v = storedValue(f.type, f.name);
        Value value = v ? *v : f.newRecord;
        if (!v && (f.name == "FirstEnter" || f.name == "FirstTMCanSend")) value = false;
        if (!v && f.type == FieldType::Text) value = "null";
        UserData.saveField(f.name, f.name, value, JF::NO_FLUSH_DATA);
    }
    buildAchievementState(false);
    for (int k = 1; k <= gAchievementConfig.kindCount(); ++k) {
        for (int t = 1; t <= gAchievementConfig.tierCount(k); ++t) {
            for (const char* name : {"Achieved", "Rewarded"}) {
                // A tier flag that is not stored counts as false, so AchievementManager gets an
                // explicit 0 or 1 for both flags of each configured tier.
                bool on = GameSaver::readXMLBool(AchievementManager::flagField(k, t, name)).value_or(false);
                AchievementManager::SaveInt(name, on ? 1 : 0, k, t, false);
            }
        }
    }
    setRatingFlags();
    GameSaver::saveBool("SAVE_DATA_EXIST", true, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

// --- the score server -------------------------------------------------------

void UserDataLoader::uploadData() {
    // The Facebook ID is the key of the server's record, so without one nothing is sent.
    const Value& id = GlobalData.get("FacebookID");
    if (id.isNothing()) return;
    nlohmann::json table = nlohmann::json::object();
    // This covers more than the table of fields: whatever was set in UserData goes along, such as
    // the tier and ShowRate flags. Values travel as text, the form restoreKey parses.
    for (const auto& [name, value] : UserData.all()) {
        if (name == "ImageUrl" || value.isNothing()) continue;
        table[name] = GameSaver::textOf(value);
    }
    long long level = UserData.integer("Level");
    // Only levels below the current one are sent: Level 4 gives L1Star to L3Star and their high
    // scores. The loop stops at the first level the list does not have.
    for (long long i = 1; i < level && gLevelList.has(static_cast<int>(i)); ++i) {
        const LevelRow& row = gLevelList[static_cast<int>(i)];
        std::string l = "L" + std::to_string(i);
        table[l + "Star"] = GameSaver::textOf(row.star);
        table[l + "HighScore"] = GameSaver::textOf(static_cast<double>(row.highScore));
    }
    MyServer::saveAllData(id, table.dump());
}

namespace {

// "<prefix><number><suffix>": the number, else nothing.
std::optional<int> numberBetween(const std::string& key, std::string_view prefix, std::string_view suffix) {
    // At least one character must remain between prefix and suffix, which also keeps the
    // subtractions below from wrapping. "L12Star" with "L" and "Star" gives 12; "LStar" gives
    // nothing.
    if (key.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    // Six digits at most keep std::stoi within int range, so it cannot throw.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(digits);
}

// One key of the server's record; false when it is not ours or its value is
// not of the key's kind.
bool restoreKey(const std::string& key, const std::string& text) {
    // Saves stay pending because restoreData flushes once after all keys. The text is parsed both
    // ways up front, and each branch checks the form it needs before it stores anything.
    const auto pending = JF::NO_FLUSH_DATA;
    const int levels = Config.integer("LEVEL_TOTAL");
    auto flag = GameSaver::boolOf(text);
    auto number = GameSaver::numberOf(text);

    // A tier flag: "Achievement", the kind's digit, "_", the tier, then
    // "Achieved" or "Rewarded".
    if (key.rfind("Achievement", 0) == 0 && key.size() > 13 && key[12] == '_') {
        // "Achievement2_3Achieved" has the prefix "Achievement2_", so k is 2 and t is 3. A plain
        // "Achievement2" is too short for this branch and is found in the table of fields below.
        for (const char* name : {"Achieved", "Rewarded"}) {
            auto t = numberBetween(key, key.substr(0, 13), name);
            int k = key[11] - '0';
            if (!t) continue;
            if (!flag || !gAchievementConfig.tier(k, *t)) return false;
            AchievementManager::SaveInt(name, *flag ? 1 : 0, k, *t, false);
            return true;
        }
        return false;
    }
    // A level's fields: "L<n>Passed", "L<n>Star", "L<n>HighScore", "L<n>Locked".
    for (const char* part : {"Passed", "Star", "HighScore", "Locked"}) {
        auto n = numberBetween(key, "L", part);
        if (!n) continue;
        if (*n < 1 || *n > levels) return false;
        std::string p = part;
        if (p == "Passed" || p == "Locked") {
            if (!flag) return false;
            if (p == "Passed") UserData.set(key, *flag);
            LevelManager::SaveInt(p, *flag ? 1 : 0, *n, pending);
        } else {
            if (!number || (p == "Star" && (*number < 0 || *number > 3))) return false;
            // restoreData fills the level rows from these UserData fields, so saving through
            // LevelManager alone would not be enough.
            UserData.set(key, *number);
            LevelManager::SaveInt(p, *number, *n, pending);
        }
        return true;
    }
    if (auto i = numberBetween(key, "ShowRate", "")) {
        if (*i < 1 || *i > static_cast<int>(Config.RateLevels.size()) || !flag) return false;
        UserData.set(key, *flag);
        RateManager::SaveInt("IsShow", *flag ? 1 : 0, *i);
        return true;
    }
    // An episode lock paid for with diamonds.
    if (numberBetween(key, "MapLock", "Unlocked")) {
        if (!flag) return false;
        UserData.saveField(key, key, *flag, pending);
        return true;
    }
    // GoldBall is not in the table of fields, so the loop below would turn it away.
    if (key == "GoldBall") {
        if (!number) return false;
        UserData.saveField(key, key, *number, pending);
        return true;
    }
    for (const UserField& f : UserDataLoader::fields()) {
        if (f.name != key) continue;
        auto v = UserDataRecord::valueOf(f.type, text);
        if (!v) return false;
        // number is set here: Level is an Int field, and valueOf has just read the same text with
        // the same parser. A refused Level leaves the local one in place.
        if (key == "Level" && (*number < 1 || *number > levels)) return false;
        UserData.saveField(key, key, *v, pending);
        return true;
    }
    return false;
}

}  // namespace

// Does nothing unless RESTORE_DATA is on. A refused key is counted and skipped, and the others
// still take effect.
void UserDataLoader::restoreData(const std::map<std::string, std::string>& record) {
    if (!Config.on("RESTORE_DATA")) return;
    Analytics::recEvent("RestoreData", "Time", "1");
    int skipped = 0;
    for (const auto& [key, text] : record)
        if (!restoreKey(key, text)) ++skipped;
    if (skipped) Log::w("Restored progress: %d keys of the server's record were not ours or not readable", skipped);

    // Read only after all keys are applied, since the rows below depend on the restored Level. If
    // the record had no usable Level, the local one stands.
    int level = static_cast<int>(UserData.integer("Level", 1));
    if (gLevelList.size() == 0) LevelManager::initLevelList();
    double stars = 0;
    for (int i = 1; i <= gLevelList.size(); ++i) {
        LevelRow& row = gLevelList[i];
        // With Level 4, rows 1 to 3 become passed, row 4 is open but not passed, and rows from 5
        // on are locked.
        if (i > level) {
            row.locked = true;
            continue;
        }
        std::string l = "L" + std::to_string(i);
        // A level without restored fields gets 0 stars and a high score of -1.
        row.star = UserData.get(l + "Star").toInt(0);
        row.highScore = UserData.get(l + "HighScore").integer(-1);
        row.passed = i < level;
        row.locked = false;
        stars += row.star;
        if (i < level) LevelManager::SaveInt("Passed", 1, i, JF::NO_FLUSH_DATA);
        LevelManager::SaveInt("Locked", 0, i, JF::NO_FLUSH_DATA);
    }
    // The sum over the open rows replaces the StarNum that came with the record.
    UserData.set("StarNum", stars);
    // The level record is read by position: rewritten whole, in level order.
    LevelManager::rewriteLevelRecord(level - 1);

    GameSaver::saveBool("FirstEnter", false, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    GameSaver::saveBool("SAVE_DATA_EXIST", true, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    // Writes out the saves left pending so far; the two map saves below flush by their own
    // default.
    GameSaver::flush();

    // The map is placed to show the restored level. The map node has nothing
    // to preload yet; once it draws the map it preloads around h here.
    double h = 0;
    // A level without a map button leaves h at 0. With a button at y 1200 and an offset of 400, h
    // is 800 and MapY becomes -800.
    if (auto button = LvBtnInfo.find(level); button != LvBtnInfo.end()) h = button->second.y - ButtonMapOffset;
    UserData.saveFloat("MapX", "MapX", 0);
    UserData.saveFloat("MapY", "MapY", -h);
    // Raised last, so that listeners find the record, the level list and the map position already
    // restored.
    DataSignals::progressRestored.raise();
}

// The server's record wins only with a strictly higher level: 12 against a local 9 restores, 12
// against 12 uploads. A record without a level also leads to an upload, while a local Level that
// is not a number gives way to any server level.
void UserDataLoader::onProgressData(const MyServer::SavedProgress& progress) {
    if (!progress.found) {
        // Set before the upload, so that the uploaded record already carries the flag as true.
        UserData.saveBool("ProgressSynced", "ProgressSynced", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        uploadData();
        return;
    }
    const Value localLevel = UserData.get("Level");
    if (progress.level && (!localLevel.isNumber() || *progress.level > localLevel.number()))
        restoreData(progress.record);
    else
        uploadData();
    // Set after the restore, because the server's record may hold its own ProgressSynced, which
    // restoreKey would store over this one.
    UserData.saveBool("ProgressSynced", "ProgressSynced", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}
