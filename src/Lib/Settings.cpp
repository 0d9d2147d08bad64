/*
 * Answers a setting by name from the environment, else from a map filled out of settings.json,
 * else with the caller's fallback. The map is kept in gFile between calls, so the file is read on
 * the first lookup the environment does not answer and not again until reload() drops it.
 */
#include "Lib/Settings.h"

#include <cstdlib>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/sys/Files.h"
#include "engine/sys/Json.h"
#include "engine/sys/Log.h"

namespace Settings {

namespace {
// Without a value the file has not been tried yet; an empty map means it was tried and gave
// nothing.
std::optional<std::map<std::string, std::string>> gFile;

const std::map<std::string, std::string>& fileSettings() {
    if (gFile) return *gFile;
    // Filled before the read, so a missing or refused file is not tried again at each lookup.
    gFile.emplace();
    std::string path = engine::files::getWritablePath() + "settings.json";
    auto text = engine::files::readFile(path);
    if (!text) return *gFile;
    // Not engine::parseJson: the parser's message quotes the text around
    // the fault, and this file holds secrets.
    std::string why;
    auto json = engine::tryParseJson(*text, why, {.maxBytes = 64 * 1024, .maxDepth = 8});
    if (json && !json->is_object()) why = "it is not a JSON object";
    if (!json || !json->is_object()) {
        engine::log::warn("settings: '%s' is refused (%s); using the defaults", path.c_str(), why.c_str());
        return *gFile;
    }
    for (auto& [k, v] : json->items()) {
        if (v.is_string()) (*gFile)[k] = v.get<std::string>();
        else engine::log::warn("settings: '%s' in '%s' is not a text; ignored", k.c_str(), path.c_str());
    }
    return *gFile;
}
}  // namespace

std::string get(const std::string& name, const std::string& fallback) {
    // A variable set to an empty text still wins over the file, since only a null pointer falls
    // through.
    if (const char* env = std::getenv(("ORBALON_" + name).c_str())) return env;
    auto& f = fileSettings();
    auto it = f.find(name);
    return it == f.end() ? fallback : it->second;
}

void reload() { gFile.reset(); }

}  // namespace Settings
