// The level start: its build steps, the intro scroll of a tall board and
// the input gates. The lesson phase that follows the goal panel is in
// GameLogicTeach.cpp.
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/UserData.h"
#include "GameScene/Bucket.h"
#include "GameScene/GameLogic.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"

using namespace GameConfig;

// The bucket goes one z step behind whatever the layer holds at BubbleZOrder. Without a layer it
// is still made and kept in the member, but not shown.
void GameLogicObject::createBucket() {
    bucket = Bucket::create();
    bucket->setPosition(360, 130);
    if (auto lay = layer()) lay->addChild(bucket, BubbleZOrder - 1);
}

void GameLogicObject::createRewardWords() {
    auto lay = layer();
    if (!lay) return;
    // One name serves three lookups: "Cool" loads Cool.csb and takes the text under
    // ExtraScoreCool. The score label is sought inside its own word, so it shows and hides with
    // it.
    auto make = [&](const std::string& name, std::shared_ptr<engine::Node>& word, std::shared_ptr<engine::Node>& label) {
        word = engine::ui::loadLayout("GameScene/RewardWords/" + name + ".csb");
        word->setVisible(false);
        lay->addChild(word, BubbleZOrder + 3);
        label = UILoader::seekNodeByName(word, "Score");
        SafeSetString(UILoader::seekNodeByName(word, "Word"), gLanguage["ExtraScore" + name]);
    };
    make("Cool", coolWord, coolScore);
    make("Great", greatWord, greatScore);
    make("Amazing", amazingWord, amazingScore);
}

void GameLogicObject::playMusic() {
    PlayMusic(levelData.GameMode == "Pet" ? Res::PetModeMusic : Res::StarModeMusic, true);
}

void GameLogicObject::initMoveBubblesUp() {
    LevelView& screen = view();
    // An empty board has no lowest row, and nothing to scroll.
    auto lowest = getTotalRowNum();
    // An empty board leaves lvTotalRowNum as it was. Otherwise it must hold the lowest row before
    // initSmoke and updateSpecialBubbles run, as both stop at it.
    if (lowest) lvTotalRowNum = *lowest;
    // The rows to scroll are those beyond MaxRow - 1: a lowest row of MaxRow + 4 gives 5, one of
    // MaxRow - 3 gives -2, which means no scroll.
    moveRow = lowest ? *lowest - (MaxRow - 1) : 0;
    const bool hint = UserData.integer("Level", 1) <= 20;
    if (moveRow > 0 && bubbleNode) {
        initMoving = true;
        // The time is this distance over a fixed speed, so a taller board scrolls longer, not
        // faster.
        float d = RowPitch * static_cast<float>(moveRow);
        if (hint) screen.showSpeedUp();
        auto scroll = engine::Sequence::create(
            {engine::MoveBy::create(d / BubbleMoveBackSpeed, {0, d}), engine::CallFunc::create([hint] {
                 // The scroll's state is cleared before the goal is shown, because showGameGoal
                 // may go straight on to doTeach, which must not find the board still marked as
                 // moving.
                 auto& g = GameLogic;
                 g.initMoving = false;
                 g.initMovingAction.reset();
                 g.showGameGoal();
                 if (hint) g.view().hideSpeedUp();
                 g.updateBubbleVisibility(0);
             })});
        // The Speed wrapper is kept in a member so that bubbleMoveSpeedUp can change the pace of a
        // scroll already under way.
        initMovingAction = engine::Speed::create(scroll, 1);
        bubbleNode->runAction(initMovingAction);
    } else {
        // moveRow can be negative here for a short board, so it is set back to 0.
        moveRow = 0;
        showGameGoal();
    }
    screen.showAchievementBoard(true);
}

void GameLogicObject::showGameGoal() {
    // The goal panel starts the lesson step when it has gone; without one
    // nothing else would.
    if (view().presents()) view().showTargetDlg(levelData.GameMode);
    else doTeach();
}

// It sets a fixed factor, so repeated calls do not add up, and it does nothing before or after the
// scroll.
void GameLogicObject::bubbleMoveSpeedUp() {
    if (initMoving && initMovingAction) initMovingAction->setSpeed(bubbleMoveSpeedFactor);
}

void GameLogicObject::resetHighLightBubbles() {
    // The smaller of the two counts keeps the index inside bubbleTable.
    for (int r = 1; r <= std::min(currentRowTotal, rowTableCount()); ++r)
        for (const auto& b : bubbleTable[static_cast<size_t>(r)])
            if (b) b->setEffect(engine::SpriteEffect::Normal);
}

// --- the input gates ---------------------------------------------------------------

namespace {

// Which controls take input; nothing leaves a control as it is.
struct Gates {
    // The calls below fill these by position, so the order of the fields must not change.
    std::optional<bool> board, backKey, boosters, skills, settings, launcher;
};

// No earlier state or count is kept: a later call simply overrides the gates it names.
void apply(GameLogicObject& g, const Gates& gates) {
    if (gates.board) g.toucheEnabled = *gates.board;
    if (gates.backKey) {
        if (*gates.backKey) g.enableKeyboard();
        else g.disableKeyboard();
    }
    LevelView& view = g.view();
    if (gates.boosters) view.setBoostersEnabled(*gates.boosters);
    if (gates.skills) view.setSkillsEnabled(*gates.skills);
    if (gates.settings) view.setSettingsEnabled(*gates.settings);
    if (gates.launcher) view.setLauncherEnabled(*gates.launcher);
}

}  // namespace

void GameLogicObject::disableShowGameGoalTouches() { apply(*this, {{}, false, false, false, false, false}); }
void GameLogicObject::enableShowGameGoalTouches() { apply(*this, {{}, true, true, true, true, true}); }
// Settings and launcher keep their state here.
void GameLogicObject::disableAllTouches() { apply(*this, {false, false, false, false, {}, {}}); }
void GameLogicObject::enableAllTouches() { apply(*this, {true, true, true, true, {}, {}}); }
void GameLogicObject::disableTouchForTextTeach() { apply(*this, {{}, false, false, false, false, false}); }
// This opens the board too, though disableTouchForTextTeach leaves the board's gate alone.
void GameLogicObject::enableTouchForTextTeach() { apply(*this, {true, true, true, true, true, true}); }
// The skills gate is left alone, since the lesson waits for a tap on a bottle; tapSkillBottle or
// the arming of the bubble then opens the rest.
void GameLogicObject::disableTouchForSkillTeach() { apply(*this, {false, false, false, {}, false, false}); }
void GameLogicObject::enableTouchForSkillTeach() { apply(*this, {true, true, true, {}, true, true}); }
void GameLogicObject::disableTouchForBoosterTeach() { apply(*this, {false, false, false, false, false, false}); }
void GameLogicObject::enableTouchForBoosterTeach() { apply(*this, {true, true, true, true, true, true}); }
void GameLogicObject::disableBoosterTouch() { apply(*this, {{}, {}, false, {}, {}, {}}); }
void GameLogicObject::enableBoosterTouch() { apply(*this, {{}, {}, true, {}, {}, {}}); }
void GameLogicObject::disableSkillTouch() { apply(*this, {{}, {}, {}, false, {}, {}}); }
void GameLogicObject::enableSkillTouch() { apply(*this, {{}, {}, {}, true, {}, {}}); }

void GameLogicObject::disableKeyboard() {
    view().setBackKeyEnabled(false);
}

void GameLogicObject::enableKeyboard() {
    view().setBackKeyEnabled(true);
}
