#pragma once
// Settings supplied with the build or by whoever runs the game: service
// hosts, ids and secrets. Each is read from the environment variable
// ORBALON_<NAME> when set, else from "settings.json" in the writable
// directory (a JSON object of texts), else the default. Values are never
// logged.

#include <string>

namespace Settings {

std::string get(const std::string& name, const std::string& fallback);
// Forgets what was read, so the next get() reads again (tests).
void reload();

}  // namespace Settings
