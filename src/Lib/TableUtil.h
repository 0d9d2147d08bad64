#pragma once
// Table, set and text helpers.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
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

// Characters from..to (from 1, both included) of the number's decimal text,
// read back as a number; nothing when they are no number.
std::optional<long long> subString(long long number, int from, int to);

// Days from 1970-01-01 to the Gregorian date (negative before it).
long long days_from_civil(long long year, unsigned month, unsigned day);

template <class K, class V>
size_t GetTableLength(const std::map<K, V>& t) {
    return t.size();
}

template <class K, class V>
std::map<K, V> CopyTable(const std::map<K, V>& t) {
    return t;
}

// Maps the name at position i (counted from 1) to start + i.
std::map<std::string, int> CreateEnumTable(const std::vector<std::string>& names, int start = 0);

template <class K>
void addToSet(std::set<K>& s, const K& key) { s.insert(key); }
template <class K>
void removeFromSet(std::set<K>& s, const K& key) { s.erase(key); }
template <class K>
bool setContains(const std::set<K>& s, const K& key) { return s.count(key) > 0; }
template <class K>
size_t getSetSize(const std::set<K>& s) { return s.size(); }
