#include "Facebook/FriendTexts.h"

#include <cctype>

namespace friendTexts {
namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return true;
}

// The digits right after `at`, up to the first character that is not one.
std::string digitsAt(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(at, end - at);
}

// The id after "id = " at `at`: 15 digits or more, ending where the digits
// end in a separator (not in a letter: "1234...abc" is no id).
std::optional<std::string> idAt(const std::string& text, std::size_t at) {
    std::string digits = digitsAt(text, at);
    const std::size_t end = at + digits.size();
    if (digits.size() < kIdLength) return std::nullopt;
    if (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        return std::nullopt;
    return digits.substr(0, kIdLength);
}

// Where the values of the key `key` start, in order: the key at the start
// or after a separator, outside every quoted text (a name may say
// anything), followed by " = ". One pass; `firstOnly` stops at the first.
std::vector<std::size_t> keyValues(const std::string& text, const std::string& key, bool firstOnly) {
    std::vector<std::size_t> found;
    const std::string marker = key + " = ";
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (text.compare(i, marker.size(), marker) != 0) continue;
        const bool startsWord =
            i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
        if (!startsWord) continue;
        found.push_back(i + marker.size());
        if (firstOnly) break;
        i += marker.size() - 1;
    }
    return found;
}

std::size_t findKey(const std::string& text, const std::string& key) {
    auto at = keyValues(text, key, true);
    return at.empty() ? std::string::npos : at.front();
}

// The quoted text starting at `at` (which must be a '"'), escapes undone;
// nothing when it does not start with a quote or never ends.
std::optional<std::string> quotedAt(const std::string& text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (c == '"') {
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

// A key's value: quoted, or a bare word up to ';'.
std::optional<std::string> valueOf(const std::string& text, const std::string& key) {
    const std::size_t at = findKey(text, key);
    if (at == std::string::npos) return std::nullopt;
    if (at < text.size() && text[at] == '"') return quotedAt(text, at);
    std::size_t end = text.find_first_of(";\n}", at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.pop_back();
    if (word.empty()) return std::nullopt;
    return word;
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

// An Android record starts with an id and "#".
bool startsRecord(const std::string& piece) {
    const std::size_t hash = piece.find('#');
    return hash != std::string::npos && allDigits(piece.substr(0, hash));
}

}  // namespace

bool isFailure(const std::optional<std::string>& text) {
    return !text || text->empty() || *text == "error" || *text == "empty";
}

std::vector<Friend> parseAndroidFriendList(const std::string& text) {
    // Pieces that do not start a record continue the one before: a "$" in a
    // name.
    std::vector<std::string> records;
    for (const auto& piece : split(text, '$')) {
        if (piece.empty()) continue;
        if (startsRecord(piece) || records.empty()) records.push_back(piece);
        else records.back() += "$" + piece;
    }
    std::vector<Friend> friends;
    for (const auto& record : records) {
        if (!startsRecord(record)) continue;
        const std::size_t first = record.find('#');
        const std::size_t last = record.rfind('#');
        Friend f;
        f.id = record.substr(0, first);
        if (last == first) {
            // "id#name": no address.
            f.name = record.substr(first + 1);
        } else {
            f.name = record.substr(first + 1, last - first - 1);
            f.pictureUrl = record.substr(last + 1);
        }
        friends.push_back(std::move(f));
    }
    return friends;
}

std::vector<std::string> parseIOSFriendIds(const std::string& text) {
    std::vector<std::string> ids;
    for (std::size_t at : keyValues(text, "id", false))
        if (auto id = idAt(text, at)) ids.push_back(*id);
    return ids;
}

std::optional<Friend> parseIOSFriendInfo(const std::string& text) {
    const std::size_t at = findKey(text, "id");
    if (at == std::string::npos) return std::nullopt;
    auto id = idAt(text, at);
    if (!id) return std::nullopt;
    Friend f;
    f.id = *id;
    f.name = valueOf(text, "name").value_or("");
    f.pictureUrl = parseIOSPictureUrl(text).value_or("");
    return f;
}

std::optional<std::string> parseIOSPictureUrl(const std::string& text) {
    const std::size_t at = findKey(text, "url");
    if (at == std::string::npos) return std::nullopt;
    auto url = quotedAt(text, at);
    if (!url || url->empty()) return std::nullopt;
    return url;
}

}  // namespace friendTexts
