#pragma once
// The saved player record: diamonds, level, lives, booster stocks, unlock and
// one-time flags, statistics, achievement tiers, settings and time stamps.
// Every field is stored in the key-value store under its own name and read
// by name at run time (UserData["Gold"], UserData["ThreeBallUnlocked"]); a
// field never set reads as nothing, which is neither false nor 0.
//
// Fields change through the save wrappers, which store the value and set the
// field in one step, so the record never needs a separate write-back.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Common/GameSaver.h"
#include "Lib/Value.h"

enum class FieldType { Bool, Int, Real, Text };

// One saved field: its name (also its key), its type, what a new record
// writes and what a load takes (and writes back) when the stored text is
// missing or does not read as the type.
struct UserField {
    std::string name;
    FieldType type;
    Value newRecord;
    Value whenMissing;
};

class UserDataRecord : public Record {
public:
    // Typed reads of the common kinds (nothing reads as the fallback).
    double num(std::string_view key, double fallback = 0) const { return get(key).number(fallback); }
    long long integer(std::string_view key, long long fallback = 0) const { return get(key).integer(fallback); }
    bool on(std::string_view key) const { return get(key).isTrue(); }

    // The GameSaver save of the same type, then the field takes the value.
    // Callers pass the same name as key and field.
    void saveBool(std::string_view key, std::string_view field, const Value& value,
                  Upload upload = JF::UPLOAD_DATA, SkipFlush skipFlush = JF::FLUSH_DATA);
    void saveInt(std::string_view key, std::string_view field, const Value& value,
                 Upload upload = JF::UPLOAD_DATA, SkipFlush skipFlush = JF::FLUSH_DATA);
    void saveFloat(std::string_view key, std::string_view field, const Value& value,
                   Upload upload = JF::UPLOAD_DATA, SkipFlush skipFlush = JF::FLUSH_DATA);
    void saveString(std::string_view key, std::string_view field, const Value& value,
                    Upload upload = JF::UPLOAD_DATA, SkipFlush skipFlush = JF::FLUSH_DATA);

    // The GameSaver read of the same type into the field. When it gives
    // nothing, the field takes the default and the default is saved under
    // the key without upload and without flush. A stored text that is there
    // but unreadable is kept under "<key>.damaged" before it is replaced,
    // and a warning names the key.
    void readBool(std::string_view key, std::string_view field, const Value& fallback);
    void readInt(std::string_view key, std::string_view field, const Value& fallback);
    void readFloat(std::string_view key, std::string_view field, const Value& fallback);
    void readString(std::string_view key, std::string_view field, const Value& fallback);

    // A first run: saves every field with its new-record value and
    // "SAVE_DATA_EXIST" true, without upload and without a single flush
    // (the record reaches the disk with the next save that flushes).
    void init();
    // A saved record: reads every field, a missing or damaged one taking its
    // default (written back, not flushed). Level is read before
    // DragonEggUnlocked, whose default depends on it. Never flushes.
    void load();
    // A record of the old key layout: read once and rewritten in the current
    // one (only while SAVE_DATA of Config is off).
    void loadFromXML();

    // The score server's record replaces the local progress. Only the
    // record's own keys are taken, each with a value of its type; anything
    // else is left out with a warning.
    void restoreData(const std::map<std::string, std::string>& record);
    // Hands the whole record to the score server (with a social login only).
    void uploadData();

    // The saved fields in the order a new record saves them. "now" and the
    // configured values are taken at the call.
    static std::vector<UserField> fields();

    // Back to an empty record (tests and a fresh start).
    void reset() { clear(); }

private:
    void buildAchievementState(bool fromRecords);
    void setRatingFlags();
    void saveTyped(FieldType type, std::string_view key, const Value& value, Upload upload, SkipFlush skipFlush);
    void readTyped(FieldType type, std::string_view key, const Value& fallback);
    bool restoreKey(const std::string& key, const std::string& text);
};

extern UserDataRecord UserData;
