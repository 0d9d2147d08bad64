#pragma once
// Progress on the achievement ladders. The player works on one tier of each
// kind at a time (Achievement<k> of UserData, saved); the per-run state of
// each tier is UserAchievements of GlobalData, and the two tier flags are the
// in-memory UserData fields "Achievement<k>_<t>Achieved" / "...Rewarded".

#include <string>
#include <string_view>
#include <vector>

struct AchievementClaim {
    enum class Outcome {
        Claimed,       // the reward was given and the kind moved on to its next tier
        LivesFull,     // a "Life" reward while lives are full: nothing changed (show LifeFull)
        NotClaimable,  // not the kind's current tier, not reached, or already taken
    };
    Outcome outcome = Outcome::NotClaimable;
    std::string reward;  // what the tier gives: a booster id, "Life" or "Diamond"
    int amount = 0;
    // Kinds whose (new) current tier became reached right after the claim.
    std::vector<int> newlyAchieved;
};

class AchievementManager {
public:
    // Brings the current tier of kinds 2 to 8 up to date (progress and the
    // counted value) and marks the ones now reached; answers the kinds whose
    // current tier became reached in this call, in increasing kind order.
    static std::vector<int> updateAchievement();
    // The number of kinds whose current tier is reached and not yet claimed.
    static int getAchievementAchievedNum();

    // Claims the reward of tier t of kind k. The tier is marked rewarded and
    // the kind moved on (saved and flushed) in the same step as the reward is
    // given, so a reward can never be taken twice, whatever happens to the
    // panel afterwards. Lives and booster stocks are granted here; for
    // "Diamond" the caller hands `amount` to provideDiamond of its ui.
    static AchievementClaim claimReward(int kind, int tier);

    // name is "Achieved" or "Rewarded", value 1 or 0: sets that tier flag
    // of the record and, with a social login and upload, mirrors it to the
    // score server.
    static void SaveInt(std::string_view name, int value, int kind, int tier, bool upload = true);
    // The local database's value of a tier flag: -1 (it is never opened).
    static double SelectInt(std::string_view name, int kind, int tier);

    // The counter of a kind: stars, levels passed, bubbles, skills, kittens,
    // login days; nothing (-1) for kind 1.
    static double counter(int kind);
    static std::string flagField(int kind, int tier, std::string_view name);
};
