/*
 * Walks the numbered level files from 1 to the configured total, decodes each into a shared table
 * and collects the numbers of those in Star mode. The table is emptied first, so it holds the
 * latest run only, with no entry for an unreadable level.
 */
#include "GenGameMode.h"

#include <string>

#include "Conf/Config.h"
#include "Lib/Log.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"

std::map<int, nlohmann::json> GenGameMode::LevelTable;

std::vector<int> GenGameMode::Generate() {
    int total = Config.levelTotal();
    LevelTable.clear();
    std::vector<int> stars;
    int unread = 0;
    for (int n = 1; n <= total; ++n) {
        std::string name = "res/Levels/Level_" + std::to_string(n) + ".json";
        auto text = engine::files::getStringFromFile(name);
        std::string why;
        std::optional<nlohmann::json> parsed = text ? engine::tryParseJson(*text, why) : std::nullopt;
        nlohmann::json level = parsed ? std::move(*parsed) : nlohmann::json();
        if (!level.is_object()) {
            // At most five bad files are named; with 8 of them, five get a line and the closing
            // summary says 8.
            if (unread++ < 5) Log::w("GenGameMode: %s is missing or no level file", name.c_str());
            continue;
        }
        auto mode = level.find("GameMode");
        if (mode != level.end() && mode->is_string() && mode->get<std::string>() == "Star") stars.push_back(n);
        // The move empties level, and mode points into it, so the mode test has to come first.
        LevelTable[n] = std::move(level);
    }
    if (unread > 0) Log::w("GenGameMode: %d of %d level files could not be read", unread, total);
    Log::i("GenGameMode: Star levels %s", nlohmann::json(stars).dump().c_str());
    return stars;
}
