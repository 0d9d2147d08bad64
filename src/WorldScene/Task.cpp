/*
 * Lists the gem tasks of the current step, each with its progress and a claim button, and pays the
 * claims. Show starts the slide and calls InitTaskItem, which takes the step, its rows and the
 * claimed flags from TaskMgr and has SetOneAchievement build each row. The step is kept in step_
 * at that moment and getReward works from it, so a tap pays the row on screen. After a claim the
 * whole list is built again.
 */
#include "WorldScene/Task.h"

#include <algorithm>

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GameSaver.h"
#include "Common/RunGlobals.h"
#include "Common/TaskMgr.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr const char* kRowLayout = "WorldScene/AchievementPanel.csb";

float centreY() { return gVisibleOrigin.y + gVisibleSize.height / 2; }

}  // namespace

std::shared_ptr<Task> Task::create(std::weak_ptr<SceneBase> scene) { return made<Task>(std::move(scene)); }

void Task::init() {
    openLayout("WorldScene/Task.csb", {gVisibleOrigin.x - gVisibleSize.width / 2, centreY()});
    setLabel("Title", gLanguage["GemTaskTitle"]);
    setLabel("descText", gLanguage["GemTaskHelp"]);
    SafeSetVisible(control("desc"), false);
    bindButton("BtnClose", &Task::OnClickClose);
    bindButton("BtnQuestion", &Task::OnClickQuestion);
}

void Task::Show(Then then) {
    if (!beginShow()) return;
    // Replaced at each opening, so a continuation from an earlier one cannot run again.
    then_ = then ? std::move(then) : Then{};
    setPosition(parkAt_);
    const float x = gVisibleSize.width / 2, y = centreY();
    // Shoots 36 past the centre, swings back to 4 short of it and settles: with a width of 720, x
    // goes to 396, 356 and then 360.
    runAction(engine::Sequence::create(
        {engine::EaseIn::create(engine::MoveTo::create(0.16f, {x + 36, y}), 1.02f),
         engine::EaseOut::create(engine::MoveTo::create(0.12f, {x - 4, y}), 1.02f),
         engine::EaseIn::create(engine::MoveTo::create(0.08f, {x, y}), 1.02f)}));
    InitTaskItem();
}

void Task::CloseUI() {
    if (!beginHide()) return;
    // Taken out of the member before the exit, so it runs once and a later Show can store its own.
    auto then = std::move(then_);
    then_ = {};
    std::weak_ptr<DlgHost> weakHost = host();
    runExit(engine::EaseOut::create(
                engine::MoveTo::create(0.01f, {-gVisibleSize.width, centreY() + 88}), 1.06f),
            [weakHost, then] {
                // The host handles the closing first, then the caller's continuation runs; the
                // latter does not depend on the host being alive.
                if (auto h = weakHost.lock()) h->processDlgOut();
                if (then) then();
            });
}

void Task::OnClickClose() { CloseUI(); }

void Task::OnClickQuestion() {
    if (auto desc = control("desc")) desc->setVisible(!desc->isVisible());
}

void Task::InitTaskItem() {
    auto view = control<engine::ui::ScrollView>("TaskView");
    if (!view) return;
    // This runs again after each claim; without the clearing, new rows would pile up on the old
    // ones.
    view->getInnerContainer()->removeAllChildren();
    // Distance between rows: the scaled height of the row's Bg plus a gap of 20, or 170 if the
    // layout or its Bg cannot be found.
    float pitch = 170;
    if (auto probe = engine::ui::loadLayout(kRowLayout))
        if (auto bg = UILoader::seekNodeByName(probe, "Bg"))
            pitch = bg->getContentSize().height * bg->getScaleY() + 20;
    auto& tasks = TaskMgr::getInstance();
    const TaskMgr::Flags flags = tasks.getGemTaskDate();
    step_ = tasks.getGemTaskCurrentStep();
    const auto rows = tasks.getStepDataBy(step_);
    const auto size = view->getContentSize();
    // Never lower than the view itself, so a list that would fit still starts at the top edge.
    const float H = std::max(size.height, TaskMgr::kTasksPerStep * pitch);
    view->setInnerContainerSize({size.width, H});
    for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
        // The flags run over all steps while rows holds only this one, hence the offset: with six
        // tasks a step, task 3 of step 2 has flag index 8.
        const size_t row = static_cast<size_t>(n - 1 + TaskMgr::kTasksPerStep * (step_ - 1));
        // The last argument is the row's y, counted down from the top: with H 1020 and a pitch of
        // 170, the first row sits at 933 and the sixth at 83.
        SetOneAchievement(n, rows[static_cast<size_t>(n - 1)], flags[row], size.width / 2,
                          H - static_cast<float>(n) * pitch + pitch / 2 - 2);
    }
}

void Task::SetOneAchievement(int n, const TaskConfigRow& row, bool claimed, float x, float y) {
    auto view = control<engine::ui::ScrollView>("TaskView");
    auto item = engine::ui::loadLayout(kRowLayout);
    item->setPosition(x, y);
    view->getInnerContainer()->addChild(item);
    // Searches inside this row only, since all rows come from one layout and share their node
    // names.
    auto find = [&](const char* name) { return UILoader::seekNodeByName(item, name); };
    SafeSetString(find("AchievementName"), row.title);
    SafeSetString(find("AchievementDesc"), row.desc);
    SafeSetString(find("AwardNum"), "x" + std::to_string(row.gemCount.toInt()));
    if (auto holder = find("ImageNode")) holder->addChild(engine::Sprite::createWithSpriteFrameName(row.ObjectIcon + ".png"));
    SafeSetVisible(find("AchievementDoneImg"), false);
    // The label counts the levels passed as the bar does (Level - 1), up to
    // the task's own level.
    const int passed = std::clamp(UserData.get("Level").toInt() - 1, 0, row.level);
    // For a task at level 10, a player on level 8 reads 7/10 and one on level 15 reads 10/10.
    SafeSetString(find("ProgressLabel"), std::to_string(passed) + "/" + std::to_string(row.level));
    const TaskMgr::Progress progress = TaskMgr::getInstance().getTaskPrecent(n, step_);
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(find("ProgressBar")))
        bar->setPercent(static_cast<float>(progress.percent));
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(find("ReceiveBtn"));
    if (!button) return;
    button->loadTextures(row.RewardIcon + "1.png", row.RewardIcon + "1.png", row.RewardIcon + "2.png",
                         engine::ui::TextureSource::SpriteFrame);
    // A done task offers its claim in the bright look; one not done yet
    // shows the dimmed look and takes no touch.
    button->setBright(progress.done);
    button->setTouchEnabled(progress.done);
    // The dialog holds the button through its list, so a strong pointer in the handler would be a
    // cycle that keeps both alive.
    std::weak_ptr<Task> weak = std::static_pointer_cast<Task>(shared_from_this());
    Action::bindClick(button, [weak, n] {
        if (auto self = weak.lock()) self->getReward(n);
    });
    // Comes last to override the look set from the progress: a claimed task is done as well, and
    // its button would otherwise stay lit.
    if (claimed) {
        SafeSetVisible(find("AchievementDoneImg"), true);
        SafeSetVisible(find("Check"), true);
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
}

void Task::getReward(int n) {
    auto h = host();
    // Before the first build step_ is 0, and task 1 would give row -5; the bounds keep the flag
    // index below from going negative.
    if (!h || step_ < 1 || n < 1 || n > TaskMgr::kTasksPerStep) return;
    auto& tasks = TaskMgr::getInstance();
    // Counts from 1, unlike the index in InitTaskItem: task 3 of step 2 is row 9, and its flag is
    // at 8.
    const int row = n + TaskMgr::kTasksPerStep * (step_ - 1);
    // Paid once, and only for a done task: a release that reaches a row
    // already claimed or not yet done pays nothing.
    if (tasks.getGemTaskDate()[static_cast<size_t>(row - 1)] || !tasks.getTaskPrecent(n, step_).done) return;
    // The claim and the diamonds reach the disk in one flush (the balance's).
    tasks.afterGetGemTaskLevel(row, JF::NO_FLUSH_DATA);
    h->provideDiamond(tasks.getRewradCountByLevel(row));
    h->showTip(gLanguage["GetRewardSuccess"]);
    // Reads the step from the manager again, so the list changes over if the claim has moved it to
    // another step.
    InitTaskItem();
    // The rebuild removed the pressed button before its release bounce could
    // free the click lock.
    gButtonTouchable = true;
}
