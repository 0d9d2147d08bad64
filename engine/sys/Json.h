#pragma once
// JSON reading for data from outside (files, servers, the native layer).
// Writing is nlohmann::json's own dump().
//
// Every document from outside is read within limits: a size and a nesting
// depth. The depth matters beyond parsing: copying, printing and comparing a
// document recurse once per level, so a document nested some hundred
// thousand deep would overflow the stack long after it was parsed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;  // the game's largest files are layouts of some hundred KB
    int maxDepth = 64;                      // arrays and objects inside each other
};

// The parsed document, or nothing after a warning that names sourceName (a
// file name, a URL, "remote configuration"...) and says what is wrong.
// Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view sourceName, JsonLimits limits = {});

// As parseJson, but logs nothing: on failure `why` says what is wrong
// without quoting the text (for files that hold secrets, and for readers
// that name their source in a message of their own).
std::optional<nlohmann::json> tryParseJson(std::string_view text, std::string& why, JsonLimits limits = {});

// Why text exceeds the limits, without parsing it; nothing when it keeps
// them. A scan of the text, so it is cheap enough to run before a parse.
std::optional<std::string> jsonLimitRefusal(std::string_view text, JsonLimits limits = {});

}  // namespace engine
