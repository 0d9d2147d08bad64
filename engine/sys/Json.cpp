/*
 * Guards the JSON parser with a cheap scan of the text and turns each refusal into an empty
 * result. Both parse functions run jsonLimitRefusal first, so an oversized or too deeply nested
 * text never reaches the parser; they differ in whether the reason is logged or handed back.
 */
#include "engine/sys/Json.h"

#include <string>

#include "engine/sys/Log.h"

namespace engine {

std::optional<std::string> jsonLimitRefusal(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return "the text is " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " allowed";
    int depth = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings do not count, and a backslash keeps the next quote from ending the
    // string: ["]["] has depth 1.
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With the default limit the 64th open level passes and the 65th is refused. Siblings
            // do not add up: [[],[]] reaches 2.
            if (++depth > limits.maxDepth)
                return "it is nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced brackets are the parser's to refuse
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> tryParseJson(std::string_view text, std::string& why, JsonLimits limits) {
    if (auto refused = jsonLimitRefusal(text, limits)) {
        why = std::move(*refused);
        return std::nullopt;
    }
    // Without exceptions a syntax error comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "it is not valid JSON";
        return std::nullopt;
    }
    return doc;
}

std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view sourceName, JsonLimits limits) {
    std::string source(sourceName);
    if (auto refused = jsonLimitRefusal(text, limits)) {
        log::warn("JSON in %s refused: %s", source.c_str(), refused->c_str());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        log::warn("bad JSON in %s: %s", source.c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace engine
