// The HUD's skill bottles and booster slots as a player meets them: which
// slots open, a tap on a full bottle loading the skill, the guards on every
// touch, a bottle's first fill starting its lesson, and the counts.

#include <gtest/gtest.h>

#include "BoardRulesFixture.h"
#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace boardtest {
namespace {

// Starts a level over the game's tables and keeps its HUD, so that a test can drive the bottles
// through the buttons and check the rules' state in g beside what the HUD shows.
class Bottles : public WithGameTables {
protected:
    // A board of four colours with every skill in the level.
    void play(const nlohmann::json& changes = nlohmann::json::object()) {
        Rows rows;
        for (int r = 1; r <= 4; ++r) {
            rows.emplace_back();
            // The colours cycle along each row: row 1 begins 3, 4, 1, 2, so all four are on the
            // board.
            for (int c = 1; c <= Board::getColNum(r); ++c) rows.back().push_back(1 + (r + c) % 4);
        }
        nlohmann::json level = {{"ColorNum", 4}, {"Skill", {1, 1, 1, 1}}, {"SkillChargeNum", {5, 5, 5, 5}}};
        // The patch replaces whole values by key, so a test that passes Skill has to give all four
        // entries.
        level.merge_patch(changes);
        startLevel(rows, level);
        // Fetched after the level start, so that it is the HUD of the level just started.
        hud = boardtest::levelHud();
    }
    // Bottles are numbered from 1 as in the rules, while the table starts at 0. The result is null
    // when the entry holds no button.
    std::shared_ptr<engine::ui::Button> bottle(int i) const {
        return std::dynamic_pointer_cast<engine::ui::Button>(hud->skillBtnTable[static_cast<size_t>(i - 1)].button);
    }
    std::shared_ptr<GameSceneUI> hud;
};

TEST_F(Bottles, OnlyTheLevelsSkillsShowAndTakeTouches) {
    play({{"Skill", {1, 0, 0, 1}}});
    for (int i = 1; i <= 4; ++i) {
        auto b = bottle(i);
        ASSERT_TRUE(b) << i;
        const bool active = i == 1 || i == 4;
        EXPECT_EQ(b->isVisible(), active) << i;
        EXPECT_EQ(b->getTag(), 400 + i);
        // A skill the level leaves out needs 0 bubbles, although SkillChargeNum still lists 5 for
        // it.
        EXPECT_EQ(g.skillBottles[static_cast<size_t>(i - 1)].chargeNeedNum, active ? 5 : 0);
    }
}

TEST_F(Bottles, ATapOnAFullBottleLoadsItsSkillIntoTheReadyBubble) {
    play();
    g.fillSkill(3);
    EXPECT_EQ(g.booster_purchase[7], 1) << "a whole bottle filled at once counts for ice";
    tap(bottle(3));
    EXPECT_TRUE(g.btnSkillUsed);
    // The bottle empties and the use is counted at the tap, but the ready bubble changes only when
    // the spark arrives. changingSkillBubble covers that gap and a short while after it: the skill
    // is loaded by 0.55 s and the flag is down by 0.8 s.
    EXPECT_TRUE(g.changingSkillBubble);
    EXPECT_EQ(g.useSkillNum, 1);
    EXPECT_FALSE(g.skillBottles[2].charged);
    EXPECT_NE(g.readyBubble->type, BubbleType::SKILL_BUBBLE) << "the spark is still on its way";
    wait(0.55);
    EXPECT_EQ(g.readyBubble->type, BubbleType::SKILL_BUBBLE);
    EXPECT_EQ(g.readyBubble->skill, "ice");
    EXPECT_EQ(g.booster_usage[7], 1);
    wait(0.25);
    EXPECT_FALSE(g.changingSkillBubble);
}

TEST_F(Bottles, ABottleRefusedByItsGuardTakesNoTouchAndNeverHoldsTheClickLock) {
    play();
    g.fillSkill(1);
    g.fillSkill(2);
    tap(bottle(1));
    // Long enough for the first skill's change to finish, so the refusal below comes from the
    // skill that is loaded and not yet shot, not from the change.
    wait(0.8);
    ASSERT_TRUE(g.btnSkillUsed);
    // A loaded skill has not landed: the other full bottle is refused.
    tap(bottle(2));
    EXPECT_TRUE(g.skillBottles[1].charged);
    EXPECT_EQ(g.useSkillNum, 1);
    wait(0.5);
    EXPECT_TRUE(gButtonTouchable) << "the click lock is free";
}

TEST_F(Bottles, ATapOnAFullBottleWithNoBubblesLeftOnlyEndsALesson) {
    play();
    g.fillSkill(4);
    g.ballNum = 0;
    // Calls the handler directly instead of tapping, so the handler itself has to refuse when no
    // ball is left: the bottle stays full.
    hud->skillBtnClicked(4);
    EXPECT_TRUE(g.skillBottles[3].charged);
    EXPECT_FALSE(g.btnSkillUsed);
}

TEST_F(Bottles, EmptyingTakesEveryChargeAway) {
    play();
    // One bottle is full and another holds one bubble of five, so both a finished and a partial
    // charge have to go.
    g.fillSkill(1);
    g.chargeSkill(2);
    g.emptyAllSkills();
    for (const auto& b : g.skillBottles) {
        EXPECT_FALSE(b.charged);
        EXPECT_EQ(b.currBubbleCount, 0);
        EXPECT_EQ(b.percent, 0);
    }
    // The HUD keeps its own percentage and full picture, which have to follow the rules' state. A
    // bottle may have no full picture yet.
    for (const auto& b : hud->skillBtnTable) {
        EXPECT_EQ(b.showPercent, 0);
        EXPECT_FALSE(b.skillFullImg && b.skillFullImg->isVisible());
    }
}

TEST_F(Bottles, TheFirstFullBottleOfASkillLessonLevelStartsItsLesson) {
    play();
    // Set after play, because the level start writes the level number itself.
    g.level = 8;
    // Five single charges meet the need of 5 exactly, so the fifth one fills the bottle.
    for (int i = 0; i < 5; ++i) g.chargeSkill(4);
    EXPECT_TRUE(g.teaching && g.teachText) << "level 8 teaches the wind bottle";
    ASSERT_TRUE(g.arrow && g.arrow->isVisible());
    EXPECT_FLOAT_EQ(g.arrow->getRotation(), -90) << "bottle 4 is on the left: the arrow points left";
    EXPECT_FALSE(g.isTouchEnabled());
    hud->skillBtnClicked(4);
    EXPECT_FALSE(g.teaching);
    for (int i = 0; i < 5; ++i) g.chargeSkill(1);
    EXPECT_FALSE(g.teaching) << "only the first full bottle teaches";
}

TEST_F(Bottles, BoosterSlotsOpenPastTheirUnlockLevelOrWithTheirFlag) {
    struct Case {
        int level;
        bool flag;
        bool open;
    };
    // Level 10 is still closed and 11 is open, so the slot opens past level 10; the flag opens it
    // even on level 5.
    for (const Case& c : {Case{10, false, false}, Case{11, false, true}, Case{5, true, true}}) {
        // Saved data outlives a round of this loop, so the flag and the stock are written each
        // time. Without that, the last round would start with the 3 saved in the round before.
        UserData["ColorBallUnlocked"] = c.flag;
        UserData.saveInt("ColorBall", "ColorBall", 0, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        play();
        gCurrentLevel = c.level;
        // The slots are built again because the level number was changed after the start had
        // already run.
        hud->initBoosters();
        const auto& slot = hud->boosterSlots[0];
        EXPECT_EQ(static_cast<bool>(slot.button), c.open) << "level " << c.level;
        EXPECT_EQ(slot.lock->isVisible(), !c.open) << "level " << c.level;
        if (c.open) {
            EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(slot.num)->getString(), "+") << "no stock: buy more";
            UserData.saveInt("ColorBall", "ColorBall", 3, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
            // The number on the slot is refreshed by this call, after the new stock has been
            // saved.
            hud->setBoosterNum("ColorBall");
            EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(slot.num)->getString(), "3");
        }
    }
}

TEST_F(Bottles, ABoosterLessonLeavesOnlyItsButtonOn) {
    // One in stock, so that a use that was charged would show as 0 at the end.
    UserData.saveInt("GuideLine", "GuideLine", 1, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    play();
    gCurrentLevel = 12;
    g.level = 12;
    hud->initBoosters();
    // The lesson is started by hand, once both level numbers are 12 and the slots have been
    // rebuilt for them.
    g.continueTeach();
    ASSERT_TRUE(hud->boosterButton(2));
    EXPECT_TRUE(hud->boosterButton(2)->isTouchEnabled());
    EXPECT_FALSE(g.isTouchEnabled());
    ASSERT_TRUE(g.arrow && g.arrow->isVisible());
    EXPECT_FLOAT_EQ(g.arrow->getRotation(), 180) << "pointing down at the button";
    tap(hud->boosterButton(2));
    EXPECT_TRUE(g.guideLineUsed);
    EXPECT_EQ(UserData.integer("GuideLine"), 1) << "free on its lesson level";
    EXPECT_FALSE(g.teaching || g.teachText);
    EXPECT_TRUE(g.isTouchEnabled());
}

}  // namespace
}  // namespace boardtest
