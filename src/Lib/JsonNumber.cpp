#include "Lib/JsonNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace {
// Answers from outside may carry any number: one beyond what the value type
// carries as a whole number is brought to that bound, so that taking it as
// an integer is never a cast out of range.
constexpr double kMaxWhole = 9007199254740992.0;  // 2^53
std::optional<double> bounded(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    return std::clamp(d, -kMaxWhole, kMaxWhole);
}
}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // Only plain decimal forms: strtod would also take hex, "inf" and "nan".
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return bounded(d);
}

std::optional<double> jsonNumber(const nlohmann::json& value) {
    if (value.is_number()) {
        return bounded(value.get<double>());
    }
    if (value.is_string()) return parseNumber(value.get_ref<const std::string&>());
    return std::nullopt;
}
