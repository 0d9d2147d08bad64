#pragma once
// The gem-task dialog of the world map: the six tasks of the current step
// (TaskMgr) in a scrolling list, each with its progress and a claim button,
// and a help text behind the question button. The map's host makes it once
// per map scene at DLG_Z and keeps it; it slides in from the left and
// rebuilds its rows at each opening and after each claim.
//
// A claim pays the row it was offered on: the step shown, not whatever step
// the manager computed since.

#include "Common/DlgBase.h"
#include "Conf/Config.h"

class Task : public DlgBase {
public:
    static std::shared_ptr<Task> create(std::weak_ptr<SceneBase> scene);
    explicit Task(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // Opens the dialog; `then` runs after it has closed (none when not given).
    void Show(Then then = {});
    void CloseUI();

    void OnClickClose();
    void OnClickQuestion();
    // Claims task n (1 to 6) of the step shown.
    void getReward(int n);
    // Builds the six rows of the current step.
    void InitTaskItem();

    // The step the rows show (0 before the first build).
    int step() const { return step_; }

private:
    void init() override;
    void SetOneAchievement(int n, const TaskConfigRow& row, bool claimed, float x, float y);

    Then then_;
    int step_ = 0;
};
