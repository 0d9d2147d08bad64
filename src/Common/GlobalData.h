#pragma once
// The per-run state that is never saved. Scalar fields are read and written
// by name (GlobalData["IsRetry"]); a field never set reads as nothing. The
// fields that hold containers or nodes are members.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Lib/Queue.h"
#include "Lib/Value.h"
#include "engine/core/Node.h"

// One episode lock of the map: its button, made by the map node.
struct MapLockEntry {
    std::shared_ptr<engine::Node> lock;
};

// The state of one achievement tier for this run.
struct AchievementState {
    bool achieved = false;
    bool rewarded = false;
    double progress = 0;
    Value collected;
};

class GlobalDataRecord : public Record {
public:
    // Back to the start values of the loading sequence.
    void reset();

    // Names of map dialogs to open one after another.
    Queue<std::string> OpenDlgList;
    // By kind (from 1), then by tier (from 1).
    std::map<int, std::map<int, AchievementState>> UserAchievements;
    // Numbered 1 to LockNum + 1; index 0 is unused.
    std::vector<MapLockEntry> MapLock;
    // The player's flag on the map; kept alive outside every scene.
    std::shared_ptr<engine::Node> UserFlag;
    // The holder of the player's social picture inside the flag.
    std::shared_ptr<engine::Node> UserFlagImageNode;
    // The social network's friends of the player (their ids).
    std::vector<std::string> UserFriendsList;
};

extern GlobalDataRecord GlobalData;
