/*
 * Turns XML property list text into a tree of PlistValue nodes and reads typed values back out of
 * it. loadPlistFile() fetches the text and hands it to parsePlist(), which finds the top
 * dictionary and lets PlistReader fill the tree by recursion. A failure at any depth fails the
 * whole parse, so callers get a complete tree or nothing. The accessors are lenient instead: an
 * absent key or an unsuitable value gives a default.
 */
#include "engine/resources/Plist.h"

#include <climits>

#include "engine/sys/Numbers.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
// Shared result for absent keys. Its own dictionary is empty, so a chained lookup such as
// v["a"]["b"] ends here again when "a" is missing.
const PlistValue kNone;

// All numbers found in a brace notation such as "{{1,2},{3,4}}".
std::vector<float> numbersIn(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if (std::strchr("0123456789-+.", *p)) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts no number: strtof leaves end at p, and without this step
            // the loop would never advance.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}
}  // namespace

// Kept out of the unnamed namespace because the friend declaration in PlistValue names
// engine::PlistReader; a class of that name inside it would be a different one, without access to
// the private fields.
class PlistReader {
public:
    static bool read(const pugi::xml_node& n, PlistValue& out, int depth) {
        if (depth > 64) return false;  // a hostile file cannot exhaust the stack
        std::string name = n.name();
        if (name == "dict") {
            out.type_ = PlistValue::Type::Dict;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (std::strcmp(c.name(), "key") != 0) return false;
                std::string key = c.text().get();
                pugi::xml_node v = c.next_sibling();
                while (v && v.type() != pugi::node_element) v = v.next_sibling();
                if (!v) return false;
                PlistValue value;
                if (!read(v, value, depth + 1)) return false;
                // Duplicate keys are both kept, in file order; operator[] finds the first.
                out.dict_.emplace_back(std::move(key), std::move(value));
                // Resume at the value, so that the loop's own step moves on to the next key.
                c = v;
            }
            return true;
        }
        if (name == "array") {
            out.type_ = PlistValue::Type::Array;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                PlistValue value;
                if (!read(c, value, depth + 1)) return false;
                out.array_.push_back(std::move(value));
            }
            return true;
        }
        if (name == "string" || name == "date" || name == "data") {
            out.type_ = PlistValue::Type::String;
            out.string_ = n.text().get();
            return true;
        }
        if (name == "integer" || name == "real") {
            out.type_ = PlistValue::Type::Number;
            // The text is kept beside the number, so asString() also works on numbers read from a
            // file.
            out.string_ = n.text().get();
            char* end = nullptr;
            out.number_ = std::strtod(out.string_.c_str(), &end);
            // Text without a leading number fails, and the whole parse with it. Trailing text is
            // ignored: 12abc reads as 12.
            return end != out.string_.c_str();
        }
        if (name == "true" || name == "false") {
            out.type_ = PlistValue::Type::Bool;
            out.bool_ = name == "true";
            return true;
        }
        return false;
    }
};

const PlistValue& PlistValue::operator[](const std::string& key) const {
    for (auto& [k, v] : dict_)
        if (k == key) return v;
    return kNone;
}

bool PlistValue::has(const std::string& key) const { return (*this)[key].type_ != Type::None; }

// A string counts by its leading number: "12px" gives 12, "px" the fallback. Dictionaries, arrays
// and absent values give the fallback too.
float PlistValue::asFloat(float fallback) const {
    switch (type_) {
        case Type::Number: return static_cast<float>(number_);
        case Type::Bool: return bool_ ? 1.f : 0.f;
        case Type::String: {
            char* end = nullptr;
            float v = std::strtof(string_.c_str(), &end);
            return end != string_.c_str() ? v : fallback;
        }
        default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    // A number out of int's range is clamped: the cast would be undefined.
    return toIntClamped<int>(asFloat(static_cast<float>(fallback)), INT_MIN, INT_MAX, fallback);
}

// The fallback serves only absent values, dictionaries and arrays; a string other than "true" or
// "1" is false, whatever the fallback.
bool PlistValue::asBool(bool fallback) const {
    if (type_ == Type::Bool) return bool_;
    if (type_ == Type::Number) return number_ != 0;
    if (type_ == Type::String) return string_ == "true" || string_ == "1";
    return fallback;
}

Vec2 PlistValue::asVec2() const {
    auto n = numbersIn(string_);
    return n.size() >= 2 ? Vec2{n[0], n[1]} : Vec2{};
}

Size PlistValue::asSize() const {
    auto n = numbersIn(string_);
    return n.size() >= 2 ? Size{n[0], n[1]} : Size{};
}

// Braces only separate, so "{{2,4},{30,40}}" yields 2, 4, 30, 40. Fewer than four numbers give a
// default Rect, and extra ones are ignored.
Rect PlistValue::asRect() const {
    auto n = numbersIn(string_);
    return n.size() >= 4 ? Rect{n[0], n[1], n[2], n[3]} : Rect{};
}

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeNumber(double d) {
    PlistValue v;
    v.type_ = Type::Number;
    v.number_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

std::optional<PlistValue> parsePlist(const std::string& text, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        if (error) *error = std::string("not XML: ") + r.description();
        return std::nullopt;
    }
    pugi::xml_node top = doc.child("plist");
    // Without a plist element, a dict at the root is accepted as well. A plist holding just an
    // array has no top dictionary and fails.
    pugi::xml_node dict = top ? top.child("dict") : doc.child("dict");
    if (!dict) {
        if (error) *error = "no top dictionary";
        return std::nullopt;
    }
    PlistValue v;
    if (!PlistReader::read(dict, v, 0)) {
        if (error) *error = "malformed dictionary";
        return std::nullopt;
    }
    return v;
}

std::optional<PlistValue> loadPlistFile(const std::string& name, const char* what) {
    auto text = files::getStringFromFile(name);
    if (!text) {
        log::warn("%s: cannot read '%s'", what, name.c_str());
        return std::nullopt;
    }
    std::string error;
    // parsePlist() logs nothing itself, so a damaged file gives the single warning below.
    auto v = parsePlist(*text, &error);
    if (!v) log::warn("%s: '%s' is damaged (%s)", what, name.c_str(), error.c_str());
    return v;
}

std::string directoryOf(const std::string& path) {
    // The slash stays in the result, so a file name can be appended directly.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
