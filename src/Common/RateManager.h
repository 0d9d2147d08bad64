#pragma once
// The rating records: one "IsShow" flag per entry of RateLevels of Config,
// kept in the local database, which is never opened. SelectInt therefore
// answers nothing, so no rating flag ever compares equal to true.

#include <string_view>

#include "Common/SqliteManager.h"

class RateManager {
public:
    static void SaveInt(std::string_view column, const Value& value, int id) {
        SqliteManager::update3("RateData", column, value, id);
    }
    static Value SelectInt(std::string_view column, int id) { return SqliteManager::select3("RateData", column, id); }
};
