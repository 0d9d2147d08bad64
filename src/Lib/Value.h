#pragma once
// The game's dynamic value: nothing, a flag, a number or a text. Saved
// player values, per-run state and configuration are read and written by
// name at run time, and "nothing" is neither false nor 0: compare with
// isTrue()/isFalse() or test isNothing(), as the rules say.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class Value {
public:
    Value() = default;
    Value(std::nullopt_t) {}
    Value(bool b) : v_(b) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(long n) : v_(static_cast<double>(n)) {}
    Value(long long n) : v_(static_cast<double>(n)) {}
    Value(double n) : v_(n) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}

    bool isNothing() const { return v_.index() == 0; }
    bool isBool() const { return v_.index() == 1; }
    bool isNumber() const { return v_.index() == 2; }
    bool isText() const { return v_.index() == 3; }

    // Exactly the flag true / false; nothing and other kinds are neither.
    bool isTrue() const { return isBool() && std::get<bool>(v_); }
    bool isFalse() const { return isBool() && !std::get<bool>(v_); }

    // The number, or the fallback when this is not a number.
    double number(double fallback = 0) const { return isNumber() ? std::get<double>(v_) : fallback; }
    // The number rounded toward zero, or the fallback.
    long long integer(long long fallback = 0) const {
        return isNumber() ? static_cast<long long>(std::get<double>(v_)) : fallback;
    }
    int toInt(int fallback = 0) const { return static_cast<int>(integer(fallback)); }
    // The text, or the fallback when this is not a text.
    const std::string& text() const;
    std::string text(const std::string& fallback) const { return isText() ? std::get<std::string>(v_) : fallback; }
    // The flag, or the fallback when this is not a flag.
    bool flag(bool fallback) const { return isBool() ? std::get<bool>(v_) : fallback; }

    // Printable form: "nothing", "true", "12", "0.5", the text.
    std::string describe() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, double, std::string> v_;
};

// Named values. Reading a name never set answers nothing.
class Record {
public:
    const Value& get(std::string_view key) const;
    void set(std::string_view key, Value v);
    // Writes through: Record["Gold"] = 10.
    Value& operator[](std::string_view key);
    const Value& operator[](std::string_view key) const { return get(key); }
    bool has(std::string_view key) const;
    void erase(std::string_view key);
    void clear() { values_.clear(); }
    const std::map<std::string, Value, std::less<>>& all() const { return values_; }

private:
    std::map<std::string, Value, std::less<>> values_;
};
