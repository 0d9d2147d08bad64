#pragma once
// The level bot: plays a level through the game's own level scene, headless
// and as fast as frames can be stepped (nothing is drawn), aiming as a
// player aims and firing with the finger's touches. It plays without the
// boosters and skills a player buys; it uses what the level gives: the
// launcher's swap, skill bubbles on the board and in the launcher, and the
// skill bottles once they are charged.
//
// The level's random draws come from the clock at the level's start, so a
// play is fixed by its level and seed (playClock).

#include <cstdint>
#include <string>
#include <vector>

namespace levelbot {

struct Result {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    int ballNum = 0;         // BallNum of the level file
    int fired = 0;           // shots fired before the level was decided
    int shots = 0;           // the most bubbles the play needed at once (plus and minus bubbles counted)
    long long score = 0;     // points of the win before its bonus shots (or of the play, lost)
    long long finalScore = 0;  // with the bonus shots
    int stars = 0;           // stars the game gave the win; 0 for a loss
    int skillsUsed = 0;      // skill bottles fired
    long frames = 0;         // game frames the play took
    std::string end;         // how a play that was not won ended
};

// The game's data as the loading screen leaves it for a level entered
// directly (configuration tables, sheets and animations, a player record
// with unlimited lives), on an engine that is up (director, view, store,
// search paths). Once per process, after the engine's set-up.
void prepareGame();

// Whether each frame of a play is also drawn into the frame picture, as a
// window draws it (off by default: the bot plays as fast as it can step).
void drawFrames(bool on);

// The device time a play of (level, seed) starts at.
double playClock(int level, std::uint64_t seed);

// The steps of a play, for a look at a level on the way: enters the level
// scene at the play's clock (false, with the reason, when the level does
// not load), then steps, passing the lessons, until the board takes an aim
// (false after `maxFrames`). Leave the level with leaveLevel.
bool enterLevel(int level, std::uint64_t seed, std::string* why = nullptr);
bool reachAim(long maxFrames = 60L * 60);
void leaveLevel();

// How the bot plays. The default is the greedy bot: it takes the best shot
// the whole aim walk shows and fires it exactly. The person-like bot
// (kPerson) sees only what the guide line shows a player, up to the first
// wall and a little past it, so it never plans a shot of two bounces or
// more, and its finger misses: each aim's angle is off by a normally
// distributed error, drawn from a generator seeded by the play's level and
// seed, so a play still replays alike.
struct Style {
    double aimError = 0;  // standard deviation of the angle's error, in degrees
    int maxBounces = -1;  // the most wall bounces of a shot it plans; -1 for any
};
// The error was measured against the greedy bot (tools/levelgen/README.md):
// with it the person-like bot needs clearly more shots.
inline constexpr Style kPerson{1.5, 1};

// A play's touches as a script drives the program (tools: a scenario that
// must win a level fires the bot's shots). While set, each play starts at
// device time `clock` instead of playClock, every shot's finger goes down
// and comes up a frame later, as the script's press and release do, and
// the play appends to `out` one line per action: "wait N" for the frames
// since the level scene was entered or since the last action, then "press
// X Y" and "release X Y" in pixels of a 720 x 1280 frame (origin top left),
// or a comment for an action a script cannot take the same way. Nothing
// (nullptr) turns it off.
void logTouches(std::vector<std::string>* out, double clock);

// Plays level `level` from `seed`: enters the level scene, passes its
// lessons, fires until the level is decided and, for a win, until the win
// is recorded (or, with `untilRecorded` false, until the board's last
// bubble has landed); leaves the scene again.
Result play(int level, std::uint64_t seed, bool untilRecorded = true, Style style = {});

}  // namespace levelbot
