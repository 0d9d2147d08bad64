#include "Common/UserData.h"

#include "Lib/Log.h"

UserDataRecord UserData;

void UserDataRecord::saveBool(std::string_view key, std::string_view field, const Value& value, Upload upload,
                              SkipFlush skipFlush) {
    GameSaver::saveBool(key, value, upload, skipFlush);
    set(field, value);
}

void UserDataRecord::saveField(std::string_view key, std::string_view field, const Value& value,
                               SkipFlush skipFlush) {
    GameSaver::save(key, value, skipFlush);
    set(field, value);
}

std::optional<Value> UserDataRecord::valueOf(FieldType type, std::string_view text) {
    switch (type) {
    case FieldType::Bool:
        if (auto b = GameSaver::boolOf(text)) return Value(*b);
        break;
    case FieldType::Int:
    case FieldType::Real:
        if (auto n = GameSaver::numberOf(text)) return Value(*n);
        break;
    case FieldType::Text: return Value(std::string(text));
    }
    return std::nullopt;
}

void UserDataRecord::readField(FieldType type, std::string_view key, std::string_view field, const Value& fallback) {
    // A missing key and an empty text both read as nothing, of every type.
    auto raw = GameSaver::readString(key);
    if (raw) {
        if (auto v = valueOf(type, *raw)) {
            set(field, *v);
            return;
        }
        // A text that is there but does not read as its type is kept aside,
        // so that a damaged balance can still be looked at and put right.
        Log::w("Saved value of \"%.*s\" is unreadable; it is kept under \"%.*s.damaged\" and the default is used",
               static_cast<int>(key.size()), key.data(), static_cast<int>(key.size()), key.data());
        GameSaver::save(std::string(key) + ".damaged", *raw, JF::NO_FLUSH_DATA);
    }
    set(field, fallback);
    GameSaver::save(key, fallback, JF::NO_FLUSH_DATA);
}
