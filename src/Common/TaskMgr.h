#pragma once
// The gem tasks of new players as the map and the level-entry dialog see
// them. The tasks themselves (their window, steps and rewards) come with the
// timed events; until then the window counts as passed, so the map hides the
// gem-task button and the entry dialog its strip. The event fills these
// operations in place.

class TaskMgr {
public:
    static TaskMgr& getInstance();

    // Seconds left of the gem-task window; negative once it has passed.
    double getTaskRemainTime() const { return -1; }
    // The step whose six tasks are shown (from 1).
    int getGemTaskCurrentStep() const { return 1; }
    // Percent of the step's tasks done.
    double getGemTaskAllPrecent(int) const { return 0; }
    // The first task not yet rewarded; -1 when all are.
    int getCurrentGemTask() const { return -1; }
    // Levels still to pass for task c; 0 once reached.
    int getFinishCurrentLevelNeedLev(int) const { return 0; }
    // The diamonds of task c.
    int getRewradCountByLevel(int) const { return 0; }
    // Stores task c as rewarded.
    void afterGetGemTaskLevel(int) {}
};
