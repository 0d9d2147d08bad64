#pragma once
// The saved player record: diamonds, level, lives, booster stocks, unlock and
// one-time flags, statistics, achievement tiers, settings and time stamps.
// Every field is stored in the key-value store under its own name and read
// by name at run time (UserData["Gold"], UserData["ThreeBallUnlocked"]); a
// field never set reads as nothing, which is neither false nor 0.
//
// Fields change through the save wrappers, which store the value and set the
// field in one step, so the record never needs a separate write-back. The
// record's table of fields, and making, loading and restoring it, are
// UserDataLoader's.

#include <optional>
#include <string>
#include <string_view>

#include "Common/GameSaver.h"
#include "Lib/Value.h"

// How a field is read from its stored text.
enum class FieldType { Bool, Int, Real, Text };

class UserDataRecord : public Record {
public:
    // Typed reads of the common kinds (nothing reads as the fallback).
    double num(std::string_view key, double fallback = 0) const { return get(key).number(fallback); }
    long long integer(std::string_view key, long long fallback = 0) const { return get(key).integer(fallback); }
    bool on(std::string_view key) const { return get(key).isTrue(); }

    // The GameSaver save of the same type, then the field takes the value.
    // Callers pass the same name as key and field. Only saveBool mirrors.
    void saveBool(std::string_view key, std::string_view field, const Value& value,
                  Upload upload = JF::UPLOAD_DATA, SkipFlush skipFlush = JF::FLUSH_DATA);
    void saveInt(std::string_view key, std::string_view field, const Value& value, Upload = JF::UPLOAD_DATA,
                 SkipFlush skipFlush = JF::FLUSH_DATA) {
        saveField(key, field, value, skipFlush);
    }
    void saveFloat(std::string_view key, std::string_view field, const Value& value, Upload = JF::UPLOAD_DATA,
                   SkipFlush skipFlush = JF::FLUSH_DATA) {
        saveField(key, field, value, skipFlush);
    }
    void saveString(std::string_view key, std::string_view field, const Value& value, Upload = JF::UPLOAD_DATA,
                    SkipFlush skipFlush = JF::FLUSH_DATA) {
        saveField(key, field, value, skipFlush);
    }
    // The save every wrapper shares, never mirrored: the value stored as the
    // text of its own kind, then the field takes it.
    void saveField(std::string_view key, std::string_view field, const Value& value, SkipFlush skipFlush);

    // The GameSaver read of the same type into the field. When it gives
    // nothing, the field takes the default and the default is saved under
    // the key without upload and without flush. A stored text that is there
    // but unreadable is kept under "<key>.damaged" before it is replaced,
    // and a warning names the key.
    void readBool(std::string_view key, std::string_view field, const Value& fallback) {
        readField(FieldType::Bool, key, field, fallback);
    }
    void readInt(std::string_view key, std::string_view field, const Value& fallback) {
        readField(FieldType::Int, key, field, fallback);
    }
    void readFloat(std::string_view key, std::string_view field, const Value& fallback) {
        readField(FieldType::Real, key, field, fallback);
    }
    void readString(std::string_view key, std::string_view field, const Value& fallback) {
        readField(FieldType::Text, key, field, fallback);
    }
    void readField(FieldType type, std::string_view key, std::string_view field, const Value& fallback);

    // A stored text as a value of that type: "true" / "false" for Bool, a
    // finite decimal number for Int and Real (a fraction is kept), any text
    // for Text; nothing when it does not read as the type.
    static std::optional<Value> valueOf(FieldType type, std::string_view text);

    // Back to an empty record (tests and a fresh start).
    void reset() { clear(); }
};

extern UserDataRecord UserData;
