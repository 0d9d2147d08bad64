/*
 * Reads, compares and prints the one alternative that the variant v_ holds. The readers ask
 * std::get_if for a kind and give an empty optional on a mismatch instead of throwing; int and
 * double are the pair that convert into each other.
 */
#include "engine/native/NativeValue.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::optional<bool> NativeValue::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int> NativeValue::asInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
        // The range is tested before the cast, since casting a double that does not fit an int is
        // undefined. NaN would pass both comparisons, hence isfinite. -3.9 gives -3; 2147483647.5
        // gives nothing.
        if (!std::isfinite(*d) || *d < std::numeric_limits<int>::min() ||
            *d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(*d);
    }
    return std::nullopt;
}

std::optional<double> NativeValue::asDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int>(&v_)) return *i;
    return std::nullopt;
}

std::optional<std::string> NativeValue::asText() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::nullopt;
}

bool NativeValue::operator==(const NativeValue& other) const {
    // Equal indexes are what let std::get<T> below read other without throwing. Kinds are not
    // converted, so int 1 differs from double 1.0.
    if (v_.index() != other.v_.index() || isCallback()) return false;
    return std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, NativeCallback>) return false;
            else return a == std::get<T>(other.v_);
        },
        v_);
}

std::string NativeValue::describe() const {
    return std::visit(
        [](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "nothing";
            else if constexpr (std::is_same_v<T, bool>) return a ? "true" : "false";
            else if constexpr (std::is_same_v<T, int>) return std::to_string(a);
            else if constexpr (std::is_same_v<T, double>) {
                char buf[32];
                // Six significant digits at most: 1234567.0 prints as 1.23457e+06.
                std::snprintf(buf, sizeof buf, "%g", a);
                return buf;
            } else if constexpr (std::is_same_v<T, std::string>) return "\"" + a + "\"";
            else return "<callback>";
        },
        v_);
}

}  // namespace engine
