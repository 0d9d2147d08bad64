#pragma once
// The game data's calls that tests watch: the score server's uploads, the
// analytics events and the map's HUD. Each is a slot holding the real call
// (reset() puts the real calls back); an empty slot does nothing.
//
// The uploads and events stay slots although their services exist: in this
// configuration the services drop them (uploads are off in Config, analytics
// speaks only on Android), and tests must see what the game data asked, at
// once and in order. The HUD slot stays empty until the map's HUD exists.

#include <functional>
#include <string>

struct DataLinksTable {
    // saveData of gMyServer (social id, key, value): the single-key upload.
    std::function<void(const std::string& id, const std::string& key, const std::string& value)> saveData;
    // saveAllData of gMyServer (social id, the whole record as JSON text).
    std::function<void(const std::string& id, const std::string& record)> saveAllData;
    // Analytics::recEventValue (name, value).
    std::function<void(const std::string& name, long long value)> recEventValue;

    // setUIUnlimitdLifeStatus of the ui of gCurrentScene (the map's HUD).
    std::function<void(bool on)> setUIUnlimitdLifeStatus;

    DataLinksTable() { reset(); }
    void reset();
};

extern DataLinksTable DataLinks;
