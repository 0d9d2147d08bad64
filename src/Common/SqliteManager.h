#pragma once
// The local database of player record, level progress, achievement tiers and
// rating prompts. The game keeps everything in the key-value store instead:
// the database is never opened, so every operation finds no database and
// answers at once with its fixed "no database" value, which its callers rely
// on (tier flags read -1, rating flags read nothing, level lookups -1).

#include <string_view>

#include "Lib/Value.h"

class SqliteManager {
public:
    // The column's value in the first row of that level: -1 without a database.
    static double select1(std::string_view table, std::string_view column, int level) { return -1; }
    // ... of that kind and tier: -1 without a database.
    static double select2(std::string_view table, std::string_view column, int first, int second) { return -1; }
    // ... of that id: nothing at all without a database (not 0).
    static Value select3(std::string_view table, std::string_view column, int id) { return Value(); }

    static void update2(std::string_view table, std::string_view column, const Value& value, int first,
                        int second) {}
    static void update3(std::string_view table, std::string_view column, const Value& value, int id) {}
};
