#pragma once
// The friends' scores per level, as the score server reports them, merged
// with the player's own high score and sorted best first.
//
// One instance is made by the loading sequence and kept for the whole run as
// gFBRankDlg; it is never added to a scene. It is a node with a strip of
// rows (layout "Common/FBRankDlg", rows "Common/RankFriendProfile") that no
// screen shows: what the game uses is its data, the per-level lists and the
// queries on them.
//
// A level is asked for until its first usable answer; after that it is
// served from memory for the run. A failed request, an error page or an
// empty answer changes nothing, so the next getRank asks again. At most one
// request per level is in flight: asks while it is out are answered by it,
// unless the friend list changed meanwhile, in which case the answer is
// dropped and the level asked for once more with the new ids. An answer that
// arrives after a logout or an account change is dropped.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/MyServer.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutNode.h"

class FBRankDlg : public engine::Node {
public:
    // (social id, score)
    using Entry = std::pair<std::string, double>;
    using Continuation = std::function<void()>;

    // Builds the strip; on Android also asks once for the invitable friends.
    static std::shared_ptr<FBRankDlg> create();

    // Asks for the ranking of `level` when allowed, in this order: the
    // buttons' standby motion restarts; nothing more when the network is
    // reported down (false; "unknown" goes on), when the level has no high
    // score (-1, never played), when the player is not logged in, or when
    // the friend list has not been downloaded. An empty friend list still
    // asks, with no ids.
    void getRank(int level, Continuation then = {});
    // The kept list, or a request for it.
    void getLevelRank(int level, Continuation then = {});
    // Merges the player's own high score into the level's list, sorts it
    // and lays out the strip. `then` runs once when the player's entry is
    // laid out.
    void createRank(int level, Continuation then = {});

    // Which of the strip's state nodes show, for the login state now.
    void UpdateFacebookConnection();

    // By level; a level without an entry has not been answered yet.
    std::map<int, std::vector<Entry>> rank;
    // The ids text of the last request.
    std::string ids;
    // The Android invitable-friends answer (records of id, name and picture
    // address); kept, unused.
    std::string invitableFriendsList;

    // --- the strip -------------------------------------------------------------
    std::shared_ptr<engine::ui::LayoutNode> layout;
    std::shared_ptr<engine::Node> connectBtn, inviteBtn, fbLabel, friendView, connectedNode, notConnectedNode,
        notLoadedNode, noFriendNode;
    // The strip's rows by social id, made on the first ranking that holds the
    // id and reused.
    std::map<std::string, std::shared_ptr<engine::Node>> rows;

private:
    void init();
    void buttonClicked();
    void answered(int level, const std::string& sentIds, unsigned session,
                  const std::optional<std::vector<MyServer::RankRecord>>& records, Continuation then);
    void layOutRows(int level, const Continuation& then);
    std::shared_ptr<engine::Node> rowFor(const std::string& id);

    // Levels with a request in flight, with the ids it carries.
    std::map<int, std::string> inFlight_;
    // The player the kept lists were answered for: another player's login
    // starts them afresh.
    std::string owner_;
};
