#pragma once
// The gem tasks of new players: eighteen tasks (the rows of TaskConfig), to
// pass level 5, 10, ... 90, each paying its gemCount of diamonds once when
// claimed. They are offered in three steps of six, and each step belongs to
// a window counted from the first login (FirstLoginTM of UserData) of
// FRESHGEMTASK_TM seconds each; after three windows the programme is over.
//
// Every operation reads the device clock and UserData when it is called.
// The claimed flags live in the store under "GemTask", one entry per row in
// row order, "k,f|" (f 1 claimed, 0 not); a missing key means nothing was
// claimed. A damaged entry is logged and its row counts as unclaimed; the
// other rows keep their flags.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Common/GameSaver.h"
#include "Conf/Config.h"

class TaskMgr {
public:
    static constexpr int kTaskCount = 18;
    static constexpr int kTasksPerStep = 6;
    using Flags = std::array<bool, kTaskCount>;

    struct Progress {
        double percent = 0;  // 0 to 100, in steps of 20
        bool done = false;   // the task's level has been passed
    };

    static TaskMgr& getInstance();
    // Forgets the stored step, as at a new start.
    void reset() { step.reset(); }

    // The step (1 to 3) whose six tasks are offered now, by the window and
    // the player's Level; kept in `step` before it is returned. A player
    // still shows a step after passing its last level (level 30, 60 and 90
    // passed: Level 31, 61 and 91), so that its last task can be claimed.
    int getGemTaskCurrentStep();
    // Seconds left of the stored step's window (a fresh step when none is
    // stored); negative once it has passed, and callers hide the entries.
    double getTaskRemainTime();
    // The six rows of step s (1 to 3), in order; none for another step.
    std::vector<TaskConfigRow> getStepDataBy(int s) const;
    // The claimed flags of rows 1 to 18 (all false without the key).
    Flags getGemTaskDate() const;
    // The first row (1 to 18) not claimed yet; -1 when all are.
    int getCurrentGemTask() const;
    // The diamonds of row c; 0 for no such row.
    int getRewradCountByLevel(int c) const;
    // Levels still to pass for row c; 0 once its level is passed.
    int getFinishCurrentLevelNeedLev(int c) const;
    // Task n (1 to 6) of step s: 20 percent per level passed in the five
    // levels below its own, 100 and done once that level is passed.
    Progress getTaskPrecent(int n, int s) const;
    // The HUD's bar over step s; not capped at 100 here.
    double getGemTaskAllPrecent(int s) const;
    // Stores row c as claimed, the other rows as they were, and flushes
    // unless told to leave the flush to the payment that follows. The
    // callers offer the claim only for a done task.
    void afterGetGemTaskLevel(int c, SkipFlush skipFlush = JF::FLUSH_DATA);

    // The stored form of the flags ("1,0|2,0|...|18,0|") and its reading.
    static std::string encodeFlags(const Flags& flags);
    static Flags decodeFlags(const std::string& text);

    // The step of the last computation; none until the first.
    std::optional<int> step;
};
