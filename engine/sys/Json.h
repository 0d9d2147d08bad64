#pragma once
// JSON reading for data from outside (files, servers, the native layer).
// Writing is nlohmann::json's own dump().

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The parsed document, or nothing after a warning that names sourceName (a
// file name, a URL, "remote configuration"...) and says what is wrong.
// Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view sourceName);

}  // namespace engine
