#include "Common/DataLinks.h"

#include "Common/Analytics.h"
#include "Common/MyServer.h"

DataLinksTable DataLinks;

void DataLinksTable::reset() {
    setUIUnlimitdLifeStatus = {};
    levelButtonMapY = {};
    restoreProgress = {};
    saveData = [](const std::string& id, const std::string& key, const std::string& value) {
        MyServer::saveData(id, key, value);
    };
    saveAllData = [](const std::string& id, const std::string& record) { MyServer::saveAllData(id, record); };
    recEventValue = [](const std::string& name, long long value) { Analytics::recEventValue(name, value); };
    // The map's HUD and the map node come with the world map; until then
    // setUIUnlimitdLifeStatus, levelButtonMapY and restoreProgress stay empty.
}
