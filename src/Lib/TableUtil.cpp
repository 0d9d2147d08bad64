#include "Lib/TableUtil.h"

#include <cctype>
#include <cstdlib>

std::vector<std::string> splitString(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    std::string current;
    auto isSeparator = [&](char c) {
        return separators.empty() ? std::isspace(static_cast<unsigned char>(c)) != 0
                                  : separators.find(c) != std::string::npos;
    };
    for (char c : text) {
        if (isSeparator(c)) {
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

std::vector<std::string> pattern_string_split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) return {text};
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<long long> subString(long long number, int from, int to) {
    std::string digits = std::to_string(number);
    int n = static_cast<int>(digits.size());
    if (from < 1) from = 1;
    if (to > n) to = n;
    if (from > to) return std::nullopt;
    std::string piece = digits.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
    char* end = nullptr;
    long long v = std::strtoll(piece.c_str(), &end, 10);
    if (piece.empty() || (end && *end)) return std::nullopt;
    return v;
}

long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::map<std::string, int> CreateEnumTable(const std::vector<std::string>& names, int start) {
    std::map<std::string, int> t;
    for (size_t i = 0; i < names.size(); ++i) t[names[i]] = start + static_cast<int>(i) + 1;
    return t;
}
