#pragma once
// List and text helpers.

#include <algorithm>
#include <string>
#include <vector>

template <class T, class V>
bool tableContain(const std::vector<T>& list, const V& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The maximal runs of characters not among the separators, in order; empty
// pieces never appear. Without separators, white space separates.
std::vector<std::string> splitString(const std::string& text, const std::string& separators = "");

// Cuts at every occurrence of the separator, left to right; empty pieces
// are kept, and the text after the last separator is always the last piece.
std::vector<std::string> pattern_string_split(const std::string& text, const std::string& separator);

// Days from 1970-01-01 to the Gregorian date (negative before it).
long long days_from_civil(long long year, unsigned month, unsigned day);
