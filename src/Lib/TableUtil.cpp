/*
 * Cuts texts into pieces in two ways and turns calendar dates into day numbers. The functions
 * share no state.
 */
#include "Lib/TableUtil.h"

#include <cctype>
#include <cstdlib>

std::vector<std::string> splitString(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    std::string current;
    auto isSeparator = [&](char c) {
        // isspace() is undefined for negative values, which a plain char may hold, hence the cast.
        return separators.empty() ? std::isspace(static_cast<unsigned char>(c)) != 0
                                  : separators.find(c) != std::string::npos;
    };
    for (char c : text) {
        if (isSeparator(c)) {
            if (!current.empty()) pieces.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied before the next
            // piece.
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
    // An empty separator would be found at the same place forever.
    if (separator.empty()) return {text};
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // "a,,b" cut at "," gives "a", "" and "b".
    pieces.push_back(text.substr(start));
    return pieces;
}

long long days_from_civil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
