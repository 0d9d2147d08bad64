#pragma once
// A value that crosses the native bridge: nothing, a boolean, an integer, a
// number, a text, or (as an argument) a callback that the native layer calls
// later with one text.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using NativeCallback = std::function<void(const std::string&)>;

class NativeValue {
public:
    NativeValue() = default;
    NativeValue(bool b) : v_(b) {}
    NativeValue(int i) : v_(i) {}
    NativeValue(double d) : v_(d) {}
    NativeValue(std::string s) : v_(std::move(s)) {}
    NativeValue(const char* s) : v_(std::string(s)) {}
    NativeValue(NativeCallback cb) : v_(std::move(cb)) {}

    bool isNothing() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isCallback() const { return std::holds_alternative<NativeCallback>(v_); }

    // Each answers nothing when the value is of another kind; a number
    // answers for both asInt and asDouble (asInt truncates).
    std::optional<bool> asBool() const;
    std::optional<int> asInt() const;
    std::optional<double> asDouble() const;
    std::optional<std::string> asText() const;
    const NativeCallback* asCallback() const { return std::get_if<NativeCallback>(&v_); }

    // Equal kind and value; callbacks are never equal.
    bool operator==(const NativeValue& other) const;

    // For logs and recorded calls: "nothing", "true", "7", "\"text\"", "<callback>".
    std::string describe() const;

private:
    std::variant<std::monostate, bool, int, double, std::string, NativeCallback> v_;
};

// The named arguments of the iOS form.
using NativeTable = std::map<std::string, NativeValue>;

}  // namespace engine
