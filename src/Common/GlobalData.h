#pragma once
// The per-run state that is never saved. Scalar fields are read and written
// by name (GlobalData["IsRetry"]); a field never set reads as nothing. The
// fields that hold containers or nodes are members.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lib/Queue.h"
#include "Lib/Value.h"
#include "engine/core/Node.h"

// One friend of the player, as the social network reports them. `profile`
// is what the ranking strip keeps for this friend's row.
struct FriendInfo {
    std::string name;
    std::string pictureUrl;
    Value profile;
};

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
    // The player's friends by their social id. Nothing: not downloaded (or
    // logged out); an empty map: downloaded, no friends.
    std::optional<std::map<std::string, FriendInfo>> UserFriendsList;
};

extern GlobalDataRecord GlobalData;
