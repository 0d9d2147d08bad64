#pragma once
// Making, loading and restoring the player record (UserData) with what
// belongs to it: the level list, the achievement tiers and the rating flags.
// The record itself only stores and reads fields; this is the one place
// that knows the table of fields and the other records they go with.

#include <map>
#include <string>
#include <vector>

#include "Common/MyServer.h"
#include "Common/UserData.h"
#include "Lib/Value.h"

// One saved field: its name (also its key), its type, what a new record
// writes and what a load takes (and writes back) when the stored text is
// missing or does not read as the type.
struct UserField {
    std::string name;
    FieldType type;
    Value newRecord;
    Value whenMissing;
};

class UserDataLoader {
public:
    // The saved fields in the order a new record saves them. "now" and the
    // configured values are taken at the call.
    static std::vector<UserField> fields();

    // A first run: saves every field with its new-record value and
    // "SAVE_DATA_EXIST" true, without upload and without a single flush
    // (the record reaches the disk with the next save that flushes).
    static void init();
    // A saved record: reads every field, a missing or damaged one taking its
    // default (written back, not flushed). Level is read before
    // DragonEggUnlocked, whose default depends on it. Never flushes.
    static void load();
    // A record of the old key layout: read once and rewritten in the current
    // one (only while SAVE_DATA of Config is off).
    static void loadFromXML();

    // The score server's record replaces the local progress. Only the
    // record's own keys are taken, each with a value of its type; anything
    // else is left out with a warning. Then DataSignals::progressRestored.
    static void restoreData(const std::map<std::string, std::string>& record);
    // Hands the whole record to the score server (with a social login only).
    static void uploadData();

    // What the score server's saved progress does (MyServer::getProgressData):
    // "NoData" uploads this record; a record whose Level is above the
    // player's replaces the player record, any other record is overwritten
    // by an upload; either way ProgressSynced is saved.
    static void onProgressData(const MyServer::SavedProgress& progress);
};
