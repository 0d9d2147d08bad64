#pragma once
// The game's texts and the names of the pictures that carry words, one table
// pair per language. Every text a player sees is read by key through
// `gLanguage` (`gLanguage["OK"]`); the few word-carrying frames through
// `gRes`. The loading sequence selects the language once; until then both
// read English.
//
// Texts are plain UTF-8: no placeholders, no markup. A screen that joins a
// text with numbers or names adds what it needs itself, so the texts of such
// joins carry exactly the spaces the join relies on (`SpinEarnLife1` ends in
// a space, `SpinEarnLife2` starts with one).

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A flat table from key to text. Built once from a list of pairs and never
// changed afterwards.
class TextTable {
public:
    using Entry = std::pair<std::string_view, std::string_view>;

    // `name` only labels the table in log lines ("English", "German_RES").
    // A key listed twice keeps its first text; the repeat is logged.
    TextTable(std::string name, std::initializer_list<Entry> entries);

    // The text of `key`, or an empty text when the table has none; a missing
    // key is logged as a warning the first time it is read.
    const std::string& operator[](std::string_view key) const;

    // For callers that must tell "no text" apart from a text: nothing when
    // the key is missing (and nothing is logged).
    std::optional<std::string> find(std::string_view key) const;
    bool contains(std::string_view key) const;

    // Every key, in ascending order.
    std::vector<std::string> keys() const;
    std::size_t size() const { return texts_.size(); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::map<std::string, std::string, std::less<>> texts_;
    mutable std::set<std::string, std::less<>> reported_;
};

enum class Language { English, French, German, Spanish, Portuguese };

// The text table and the image-name table of a language. The image-name table
// has the keys `SuperSaleHourImg`, `SuperSaleDiamondImg` and `FreeBoosterImg`,
// each a sprite-frame name.
const TextTable& textTable(Language language);
const TextTable& imageTable(Language language);

// The language modules, each a text table and its image-name table ("_RES").
const TextTable& English();
const TextTable& English_RES();
const TextTable& French();
const TextTable& French_RES();
const TextTable& German();
const TextTable& German_RES();
const TextTable& Spanish();
const TextTable& Spanish_RES();
const TextTable& Portuguese();
const TextTable& Portuguese_RES();

// One of the two globals: reads the table of the selected language.
class SelectedTable {
public:
    using Source = const TextTable& (*)(Language);

    constexpr explicit SelectedTable(Source source) : source_(source) {}

    const std::string& operator[](std::string_view key) const { return table()[key]; }
    std::optional<std::string> find(std::string_view key) const { return table().find(key); }
    bool contains(std::string_view key) const { return table().contains(key); }

    // Chosen by the loading sequence before anything copies texts; tables
    // built from texts (boosters, achievements, lessons) keep what they read.
    void select(Language language);
    // Back to the state before any selection (English), for a fresh start.
    void reset() { language_ = Language::English; }

    Language language() const { return language_; }
    const TextTable& table() const { return source_(language_); }

private:
    Source source_;
    Language language_ = Language::English;
};

// The texts of the chosen language.
extern SelectedTable gLanguage;
// The word-carrying picture names of the chosen language.
extern SelectedTable gRes;
