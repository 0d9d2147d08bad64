/*
 * Looks texts up by key in per-language tables and routes the two globals to the table of the
 * selected language. A global stores only a function and a language and asks for its table at each
 * read, so a new selection shows at the next lookup, while strings copied earlier stay as they
 * were.
 */
#include "Lang/Language.h"

#include "engine/sys/Log.h"

TextTable::TextTable(std::string name, std::initializer_list<Entry> entries)
    : name_(std::move(name)) {
    for (const auto& [key, text] : entries) {
        // emplace leaves an existing entry alone and answers false in second, which is how a
        // repeat is noticed without a separate lookup.
        if (!texts_.emplace(std::string(key), std::string(text)).second)
            engine::log::warn("%s: key '%.*s' is listed twice; the first text is kept",
                              name_.c_str(), static_cast<int>(key.size()), key.data());
    }
}

const std::string& TextTable::operator[](std::string_view key) const {
    // The operator answers a reference, so a missing key needs a string that outlives the call;
    // this one is shared by all tables.
    static const std::string kNothing;
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    // A missing text shows as a blank label; say so once rather than every
    // frame a screen refreshes it.
    if (reported_.emplace(key).second)
        engine::log::warn("%s: no text for key '%.*s'", name_.c_str(),
                          static_cast<int>(key.size()), key.data());
    return kNothing;
}

std::optional<std::string> TextTable::find(std::string_view key) const {
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    return std::nullopt;
}

bool TextTable::contains(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::vector<std::string> TextTable::keys() const {
    std::vector<std::string> out;
    out.reserve(texts_.size());
    for (const auto& entry : texts_) out.push_back(entry.first);
    return out;
}

const TextTable& textTable(Language language) {
    switch (language) {
        case Language::English: return English();
        case Language::French: return French();
        case Language::German: return German();
        case Language::Spanish: return Spanish();
        case Language::Portuguese: return Portuguese();
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the switch itself
    // covers all five.
    return English();
}

const TextTable& imageTable(Language language) {
    switch (language) {
        case Language::English: return English_RES();
        case Language::French: return French_RES();
        case Language::German: return German_RES();
        case Language::Spanish: return Spanish_RES();
        case Language::Portuguese: return Portuguese_RES();
    }
    return English_RES();
}

void SelectedTable::select(Language language) {
    // Stored before the log line, because table() resolves through language_ and the line should
    // name the new table.
    language_ = language;
    engine::log::debug("selected table %s", table().name().c_str());
}

// Constant-initialised, so they can be read from any static initialiser.
constinit SelectedTable gLanguage{textTable};
constinit SelectedTable gRes{imageTable};
