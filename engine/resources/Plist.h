#pragma once
// XML property lists (the format of sprite sheets and particle
// descriptions), read into a small value tree.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class PlistValue {
public:
    enum class Type { None, String, Number, Bool, Dict, Array };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }

    // The value under a key of a dictionary; a None value when absent.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return dict_; }
    const std::vector<PlistValue>& items() const { return array_; }

    // Numbers read from numbers, from numeric strings and from booleans.
    float asFloat(float fallback = 0) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const std::string& asString() const { return string_; }

    // The sheet notations "{x,y}" and "{{x,y},{w,h}}".
    Vec2 asVec2() const;
    Size asSize() const;
    Rect asRect() const;

    static PlistValue makeString(std::string s);
    static PlistValue makeNumber(double d);
    static PlistValue makeBool(bool b);

private:
    friend class PlistReader;
    Type type_ = Type::None;
    std::string string_;
    double number_ = 0;
    bool bool_ = false;
    std::vector<std::pair<std::string, PlistValue>> dict_;
    std::vector<PlistValue> array_;
};

// Reads the top dictionary of a property list text. Nothing when the text
// is not a property list; `error` then says why.
std::optional<PlistValue> parsePlist(const std::string& text, std::string* error = nullptr);

// Reads a resource file by name through the files service; a missing or damaged
// file gives nothing and one warning naming it, prefixed with `what`.
std::optional<PlistValue> loadPlistFile(const std::string& name, const char* what);

// "a/b/c.plist" -> "a/b/"; "" for a bare name.
std::string directoryOf(const std::string& path);

}  // namespace engine
