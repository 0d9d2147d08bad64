/*
 * Keeps the player's fields and the current level in memory, and writes single saves through to
 * the key-value store as text. Reads, the whole-record upload and the restore all work on the
 * table in memory. Nothing here reads the store back, so a restored field reaches the store only
 * when it is saved again.
 */
#include "Common/ServiceLinks.h"

#include <nlohmann/json.hpp>

#include "Common/GlobalData.h"
#include "Common/MyServer.h"
#include "Lib/Log.h"
#include "engine/store/KeyValueStore.h"

namespace ServiceLinks {

namespace {
Record gUserFields;
Value gCurrentLevel;

void store(std::string_view key, const Value& v, bool flush) {
    auto& kv = engine::KeyValueStore::instance();
    kv.setString(key, v.describe());
    if (flush) kv.flush();
}

// A value that is neither boolean, number nor text becomes null, which restoreData skips when the
// record comes back.
nlohmann::json toJson(const Value& v) {
    if (v.isBool()) return v.isTrue();
    if (v.isNumber()) return v.number();
    if (v.isText()) return v.text();
    return nullptr;
}
}  // namespace

Value userField(std::string_view field) { return gUserFields.get(field); }

void setUserField(std::string_view field, Value value) { gUserFields.set(field, std::move(value)); }

void saveUserInt(std::string_view field, double value, bool flush) {
    gUserFields.set(field, value);
    store(field, value, flush);
}

void saveUserBool(std::string_view field, bool value, bool /*upload*/, bool flush) {
    gUserFields.set(field, value);
    store(field, value, flush);
}

void uploadData() {
    nlohmann::json record = nlohmann::json::object();
    for (const auto& [name, v] : gUserFields.all()) record[name] = toJson(v);
    MyServer::saveAllData(GlobalData.get("FacebookID"), record.dump());
}

// Merges rather than replaces: fields the record lacks keep their value, and nulls, arrays and
// nested objects are passed over.
void restoreData(const nlohmann::json& record) {
    if (!record.is_object()) return;
    for (const auto& [name, v] : record.items()) {
        if (v.is_boolean()) gUserFields.set(name, v.get<bool>());
        else if (v.is_number()) gUserFields.set(name, v.get<double>());
        else if (v.is_string()) gUserFields.set(name, v.get<std::string>());
    }
}

void saveNumberToStore(std::string_view key, double value) { store(key, value, true); }

Value currentLevel() { return gCurrentLevel; }
void setCurrentLevel(Value level) { gCurrentLevel = std::move(level); }

void showFacebookConnectedDlg(bool found) {
    Log::i("saved progress %s on the score server", found ? "found" : "not found");
}

// Clears memory only; text already written to the store stays there.
void reset() {
    gUserFields.clear();
    gCurrentLevel = Value();
}

}  // namespace ServiceLinks
