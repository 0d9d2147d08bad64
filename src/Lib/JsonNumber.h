#pragma once
// Numbers in answers from outside (the account service, the remote
// configuration): services deliver them as JSON numbers or as texts that
// spell them.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The number a JSON number holds, or that a text spells in decimal (white
// space around it allowed); nothing for anything else, and for infinities
// and NaN.
std::optional<double> jsonNumber(const nlohmann::json& value);
// The same for a text alone.
std::optional<double> parseNumber(std::string_view text);
