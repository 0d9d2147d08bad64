#pragma once
// The game data's few calls into services that live elsewhere in the game:
// the score server (MyServer), analytics, and the running scene and the map.
// Each is a slot holding the real call (reset() puts the real calls back);
// an empty slot does nothing. Tests fill the slots to see what was asked.

#include <functional>
#include <optional>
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

    // After a progress restore: the height on the map of a level's button
    // (its y in LvBtnInfo less ButtonMapOffset of Map), nothing when unknown.
    std::function<std::optional<double>(int level)> levelButtonMapY;
    // After a progress restore: the map node preloads around height h, then
    // the live map and level scenes restore their progress.
    std::function<void(double h)> restoreProgress;

    DataLinksTable() { reset(); }
    void reset();
};

extern DataLinksTable DataLinks;
