#include "engine/sys/Json.h"

#include <string>

#include "engine/sys/Log.h"

namespace engine {

std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view sourceName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string source(sourceName);
        log::warn("bad JSON in %s: %s", source.c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace engine
