#pragma once
// Every read and write that the app services (application hooks, ads, the
// server client) make into the player record, the save store, the current
// level and the running scene's social dialog goes through here, so that it
// is wired to those subsystems in this one place.
//
// Until then the player record is a stand-in: a table of named fields whose
// saves write the field and its text into the key-value store, as the record
// does.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Lib/Value.h"

namespace ServiceLinks {

// A field of UserData; nothing when never set.
Value userField(std::string_view field);
// Sets a field of UserData in memory only; the stored value stays.
void setUserField(std::string_view field, Value value);
// UserData's integer and boolean saves: key and field the same name. flush
// false skips the flush (NO_FLUSH_DATA), upload mirrors to the score server.
void saveUserInt(std::string_view field, double value, bool flush);
void saveUserBool(std::string_view field, bool value, bool upload, bool flush);
// UserData's whole-record upload and its restore from a downloaded record.
void uploadData();
void restoreData(const nlohmann::json& record);

// GameSaver's number save straight into the store, flushed.
void saveNumberToStore(std::string_view key, double value);

// gCurrentLevel: the level being entered or played; nothing before loading
// has set it.
Value currentLevel();
void setCurrentLevel(Value level);

// showFacebookConnectedDlg of the running scene's social dialog, when there
// is one.
void showFacebookConnectedDlg(bool found);

// Clears the stand-in record and the current level (tests).
void reset();

}  // namespace ServiceLinks
