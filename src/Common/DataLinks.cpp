/*
 * Fills the table of replaceable calls with the real services, when it is built and again at each
 * reset.
 */
#include "Common/DataLinks.h"

#include "Common/Analytics.h"
#include "Common/MyServer.h"

DataLinksTable DataLinks;

void DataLinksTable::reset() {
    // Also clears whatever function had been put in this slot.
    setUIUnlimitdLifeStatus = {};
    saveData = [](const std::string& id, const std::string& key, const std::string& value) {
        MyServer::saveData(id, key, value);
    };
    saveAllData = [](const std::string& id, const std::string& record) { MyServer::saveAllData(id, record); };
    recEventValue = [](const std::string& name, long long value) { Analytics::recEventValue(name, value); };
}
