// Every screen and dialog built so far, in each of the five languages: each
// text that shows stays inside the control it is drawn on (a button, a
// ribbon, a panel), and each text block holds its wrapped lines without
// breaking a word. A new screen or dialog joins the table with one line.

#include <functional>
#include <sstream>

#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "LevelFiles.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "SceneTest.h"
#include "WorldScene/AchievementBoard.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Director.h"
#include "engine/resources/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Goes through a table of screens once per language and reports texts drawn wider than their
// control or too large for their block. For each pair the test starts fresh scenes, selects the
// language, enters the screen's scene, runs its open function, waits out the motions and walks the
// running scene's node tree. The language has to be chosen before the scene is built, and a
// screen's data has to be in place before its dialog opens. misfits() returns an empty string when
// nothing is wrong, so a failed comparison prints the offending texts themselves.
WorldSceneUI& map(SceneBase& s) { return *std::dynamic_pointer_cast<WorldSceneUI>(s.ui); }
// For "GameScene" rows only, as map() is for "WorldScene" rows: the cast gives null for a host of
// another class, and the result is dereferenced at once.
GameSceneUI& level(SceneBase& s) { return *std::dynamic_pointer_cast<GameSceneUI>(s.ui); }

// One row of the table: the scene to enter, and what to open on it once it is running.
struct Screen {
    // Appears in the failure message beside the language, so it should tell the row from its
    // neighbours.
    const char* name;
    const char* scene;                          // "MainScene", "WorldScene" or "GameScene"
    std::function<void(SceneBase& root)> open;  // nothing: the scene itself
};

// Each row starts from fresh scenes, so a row need not close what it opened. The configs and saved
// data that some rows fill are globals, though, and outlive the row. An empty {} makes an empty
// function, which the test checks for before calling.
const Screen kScreens[] = {
    {"title", "MainScene", {}},
    {"quit dialog on the title", "MainScene", [](SceneBase& s) { s.ui->showQuitDlg(); }},
    {"welcome-back reward box", "MainScene",
     [](SceneBase& s) {
         std::dynamic_pointer_cast<MainSceneUI>(s.ui)->showWelcomeBackDlg(gLanguage["WelcomeBack"],
                                                                          gLanguage["WelcomeBackInfo"], 60);
     }},
    {"message box: no network", "MainScene", [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["NetworkNotConnected"]); }},
    {"message box: progress cannot be saved", "MainScene",
     [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["StoreCannotSave"]); }},
    {"message box: damaged save kept aside", "MainScene",
     [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["StoreKeptAside"]); }},
    {"map", "WorldScene", {}},
    {"quit dialog on the map", "WorldScene", [](SceneBase& s) { s.ui->showQuitDlg(); }},
    {"message box: shop not available", "WorldScene",
     [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["ShopNotAvailable"]); }},
    {"message box: ad not ready", "WorldScene", [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["AdNotReady"]); }},
    {"message box: lives full", "WorldScene",
     [](SceneBase& s) { s.ui->showInfoDlg(gLanguage["LifeFullComeLater"]); }},
    {"diamond shop on the map", "WorldScene", [](SceneBase& s) { s.ui->showBuyDiamondDlg(); }},
    {"booster packs on the map", "WorldScene",
     [](SceneBase& s) {
         // Created before the dialog is asked for, so the booster data is there when the dialog is
         // built. The other booster rows keep the same order.
         gBoosterConfig = BoosterConfig::create();
         s.ui->showBuyMultiBoosterDlg("GuideLine");
     }},
    {"episode-unlock dialog", "WorldScene", [](SceneBase& s) { map(s).showUnlockDlg(46); }},
    {"level-entry dialog", "WorldScene", [](SceneBase& s) { map(s).showEnterDlg(12); }},
    {"having-fun question", "WorldScene", [](SceneBase& s) { map(s).showHavingFunDlg(); }},
    {"rating request", "WorldScene", [](SceneBase& s) { map(s).showRateDlg(); }},
    {"new episode", "WorldScene", [](SceneBase& s) { map(s).showNewEpisodeStartDlg(); }},
    {"no more levels", "WorldScene", [](SceneBase& s) { map(s).showNoMoreLevelDlgDlg(); }},
    {"cross-promotion", "WorldScene", [](SceneBase& s) { map(s).showCrossPromotionDlg(); }},
    {"level", "GameScene", {}},
    {"win dialog", "GameScene",
     [](SceneBase& s) {
         level(s).showGameWinDlg(3, 123456);
     }},
    {"new-skill dialog", "GameScene",
     [](SceneBase& s) {
         gBoosterConfig = BoosterConfig::create();
         level(s).showBoosterUnlockDlg("Fire");
     }},
    {"new-booster dialog", "GameScene",
     [](SceneBase& s) {
         gBoosterConfig = BoosterConfig::create();
         level(s).showBoosterUnlockDlg("DragonEgg");
     }},
    {"out-of-moves dialog", "GameScene", [](SceneBase& s) { level(s).showGameFailDlg(); }},
    {"leave-level dialog", "GameScene", [](SceneBase& s) { s.ui->showQuitDlg(); }},
    {"retry dialog", "GameScene", [](SceneBase& s) { level(s).showRetryDlg(); }},
    {"tip in a level", "GameScene", [](SceneBase& s) { s.ui->showTip(gLanguage["BuyRemoveBannerSuccess"]); }},
    {"diamond shop in a level", "GameScene", [](SceneBase& s) { s.ui->showBuyDiamondDlg(); }},
    {"skill dialog", "GameScene",
     [](SceneBase& s) {
         gBoosterConfig = BoosterConfig::create();
         s.ui->showBuyBoosterDlg("Flash");
     }},
    {"booster packs in a level", "GameScene",
     [](SceneBase& s) {
         gBoosterConfig = BoosterConfig::create();
         s.ui->showBuyMultiBoosterDlg("RandomFillOneSkill");
     }},
    {"connecting panel, verifying", "GameScene",
     [](SceneBase& s) {
         // The panel comes first, as the tip is a text set on the panel already showing.
         s.ui->showPurchaseConnectDlg({});
         s.ui->setPurchaseConnectTip("VerifyOrder");
     }},
    {"purchase success panel", "GameScene", [](SceneBase& s) { s.ui->showPurchaseSuccessDlg(); }},
    {"restore success panel", "GameScene", [](SceneBase& s) { s.ui->showRestoreSuccessDlg(); }},
    {"purchase failure panel", "GameScene", [](SceneBase& s) { s.ui->showPurchaseFailDlg(); }},
    {"restore failure panel", "GameScene", [](SceneBase& s) { s.ui->showRestoreFailDlg(); }},
    {"combo banner at its most and the moves-left banner", "GameScene",
     [](SceneBase& s) {
         level(s).showCombo(6);
         level(s).warnMoveLeft(5);
     }},
    {"speed-up hint", "GameScene", [](SceneBase& s) { level(s).showSpeedUp(); }},
    {"message box: level not loaded", "GameScene",
     [](SceneBase& s) { level(s).showInfoDlg(gLanguage["LevelNotLoaded"]); }},
    {"picture lesson with the longest text", "GameScene",
     [](SceneBase& s) {
         // Created anew each time the row opens, after the language has been selected, so the
         // longest text is sought again in each language.
         gTeachConfig = TeachConfig::create();
         const GraphTeachRow* longest = nullptr;
         // Inside the loop "level" is the map's key and hides the level() helper, which is in
         // reach again below. Only a longer text replaces the pick, so the first of equals stays,
         // and the table must hold at least one row.
         for (const auto& [level, row] : gTeachConfig.GraphTeach)
             if (!longest || row.Text.size() > longest->Text.size()) longest = &row;
         level(s).showGraphTeachDlg(*longest);
     }},
    {"text lesson with the longest text", "GameScene",
     [](SceneBase& s) {
         gTeachConfig = TeachConfig::create();
         const TextTeachRow* longest = nullptr;
         for (const auto& [level, row] : gTeachConfig.TextTeach)
             if (!longest || row.Text.size() > longest->Text.size()) longest = &row;
         // A copy, because the row in the config is reached through a const pointer. With its node
         // name cleared, the lesson is shown without naming a node of the level.
         TextTeachRow row = *longest;
         row.nodeName.clear();
         level(s).showTextTeachDlg(row, {});
     }},
    {"start-booster lesson on the map", "WorldScene",
     [](SceneBase& s) {
         gTeachConfig = TeachConfig::create();
         // The lookup's result is dereferenced unchecked, so the config must hold a start-booster
         // lesson under "23".
         map(s).showTextTeachDlg(gTeachConfig.startBoosterTeach("23")->Text);
     }},
    {"video offer", "GameScene",
     [](SceneBase& s) { level(s).showWatchVideoDlg(GameLogicObject::videoRewardBubbles(GameLogic.ballNum)); }},
    {"achievement banner with the longest texts", "GameScene",
     [](SceneBase& s) {
         gAchievementConfig = AchievementConfig::create();
         int kind = 2, tier = 1;
         size_t most = 0;
         // Kinds and tiers count from 1 with the upper bound included, and the search begins at
         // kind 2, so kind 1 is never picked. Name and description are measured together, since
         // the banner carries both.
         for (int k = 2; k <= gAchievementConfig.kindCount(); ++k)
             for (int t = 1; t <= gAchievementConfig.tierCount(k); ++t) {
                 const AchievementTier* a = gAchievementConfig.tier(k, t);
                 if (a->Name.size() + a->Desc.size() > most) {
                     most = a->Name.size() + a->Desc.size();
                     kind = k;
                     tier = t;
                 }
             }
         // The stored tier and the progress entry for the same kind and tier are both set before
         // the board is created and shown.
         UserData["Achievement" + std::to_string(kind)] = tier;
         GlobalData.UserAchievements[kind][tier] = {.progress = 0.9, .collected = 9};
         auto board = AchievementBoard::create(std::static_pointer_cast<SceneBase>(s.shared_from_this()));
         board->show(false, kind);
         // Stops the banner's own motion and sets it at a fixed place, so the check after the wait
         // finds it standing still. 360 is the middle of the 720 wide frame.
         board->layout->stopAllActions();
         board->layout->setPosition(360, 1100);
         s.ui->addChild(board, 215);
         // The board has been shown by now, and this table is shared, so the made-up progress is
         // not left for later rows.
         GlobalData.UserAchievements.clear();
     }},
    {"side panel on its settings tab", "WorldScene", [](SceneBase& s) { map(s).sideDlg->settingBtnClicked(); }},
    {"side panel on its empty messages tab", "WorldScene", [](SceneBase& s) { map(s).sideDlg->messageBtnClicked(); }},
    {"side panel on its empty friends tab", "WorldScene", [](SceneBase& s) { map(s).sideDlg->socialBtnClicked(); }},
    {"side panel on its achievements tab, each kind at its longest tier", "WorldScene",
     [](SceneBase& s) {
         gAchievementConfig = AchievementConfig::create();
         // The tab lists the kinds together, so each gets its own longest tier, unlike the banner
         // row above, which needs a single winner.
         for (int k = 2; k <= gAchievementConfig.kindCount(); ++k) {
             int tier = 1;
             for (int t = 1; t <= gAchievementConfig.tierCount(k); ++t) {
                 const AchievementTier* a = gAchievementConfig.tier(k, t);
                 const AchievementTier* b = gAchievementConfig.tier(k, tier);
                 // A strict comparison with the best so far: for text lengths 30, 42 and 42 the
                 // pick moves from tier 1 to tier 2 and stays there.
                 if (a->Name.size() + a->Desc.size() > b->Name.size() + b->Desc.size()) tier = t;
             }
             UserData["Achievement" + std::to_string(k)] = tier;
             const double target = gAchievementConfig.tier(k, tier)->ObjectAmount;
             // Both numbers say the same thing, a goal passed by a fifth: a target of 50 gives 60
             // collected and a progress of 1.2.
             GlobalData.UserAchievements[k][tier] = {.progress = 1.2, .collected = target * 1.2};
         }
         // Opened only after the loop has filled the tiers and progress of the kinds it lists.
         map(s).sideDlg->achievementBtnClicked();
         GlobalData.UserAchievements.clear();
     }},
};

// The value selects the language; the name beside it is for the failure message.
const std::pair<Language, const char*> kLanguages[] = {{Language::English, "English"},
                                                      {Language::French, "French"},
                                                      {Language::German, "German"},
                                                      {Language::Spanish, "Spanish"},
                                                      {Language::Portuguese, "Portuguese"}};

// True only if the node and all its ancestors are visible; a null pointer gives true. visit()
// already skips hidden branches, but a label handed over by its widget may be hidden itself, and
// this catches it.
bool shownInTree(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// x of the left and right edge of a node's box (w x h of its own units)
// in the scene.
std::pair<float, float> sceneSpan(const engine::Node& n, float w) {
    // Both ends go through the node's full transform, so scaling by any ancestor counts. A
    // mirrored node swaps its ends, hence the min and max.
    float a = n.convertToWorldSpace({0, 0}).x, b = n.convertToWorldSpace({w, 0}).x;
    return {std::min(a, b), std::max(a, b)};
}

class TextsFitTheirControls : public testsupport::SceneTest {
protected:
    // Passes through the title first, even for the other scenes, and then switches. A failed
    // switch is only noted here, since a fatal assertion cannot be used in a function that returns
    // a value.
    std::shared_ptr<SceneBase> enter(const std::string& scene) {
        run(MainScene::createScene());
        // The level's file is written before the switch, which is when the scene needs it.
        if (scene == "GameScene") testsupport::writeLevel(gCurrentLevel = 9001, testsupport::playableLevel());
        if (scene != "MainScene") {
            SwitchScene(scene);
            EXPECT_TRUE(stepUntilScene(scene)) << scene;
            step();
        }
        return rootLayer();
    }

    // What is wrong with the texts shown now, one line each.
    std::string misfits() {
        std::ostringstream out;
        visit(engine::Director::instance().getRunningScene().get(), out);
        return out.str();
    }

private:
    // A hidden node ends its whole branch. For a visible one the first matching type decides the
    // check, and the children are visited whatever the type, so a text lying on a button is
    // checked against that button too.
    void visit(engine::Node* n, std::ostringstream& out) {
        if (!n || !n->isVisible()) return;
        if (auto* t = dynamic_cast<engine::ui::Text*>(n)) checkText(*t, out);
        else if (auto* w = dynamic_cast<engine::ui::LabelWidget*>(n)) checkOnControl(*w, w->getLabel(), w->getString(), out);
        else if (auto* b = dynamic_cast<engine::ui::Button*>(n); b && b->getTitleLabel())
            checkInside(*b->getTitleLabel(), *b, b->getTitleText(), out);
        for (auto& c : n->getChildren()) visit(c.get(), out);
    }

    void checkText(engine::ui::Text& t, std::ostringstream& out) {
        if (t.getString().empty() || !shownInTree(&t)) return;
        const auto& label = t.getLabel();
        // Without a size of its own the text is a single piece drawn on its parent, so the
        // parent's box is the limit, not the text's.
        if (!t.hasCustomSize()) return checkOnControl(t, label, t.getString(), out);
        // A text block: its lines stay within its box.
        engine::Size drawn = label->getTextSize(), box = t.getContentSize();
        // Half a unit is allowed for rounding: in a block 300 wide, a text of 300.4 passes and one
        // of 301 is reported. A word broken across lines is reported even when the size fits.
        if (drawn.height > box.height + 0.5f || drawn.width > box.width + 0.5f || label->breaksWords())
            out << "'" << t.getName() << "' (\"" << t.getString() << "\"): " << drawn.width << " x " << drawn.height
                << (label->breaksWords() ? " breaking a word" : "") << " in a block of " << box.width << " x "
                << box.height << "\n";
    }

    // A text whose anchor lies on its parent's box is drawn on that control.
    void checkOnControl(engine::Node& text, const engine::LabelPtr& label, const std::string& s,
                        std::ostringstream& out) {
        engine::Node* control = text.getParent();
        if (!label || s.empty() || !control || !shownInTree(&text)) return;
        engine::Size box = control->getContentSize();
        engine::Vec2 at = text.getPosition();
        // A parent without width is a mere holder, and a text placed off its parent's box is a
        // caption beside it; neither is checked. On a parent of 200 x 60, a text at (100, 30) is
        // checked and one at (100, -20) is not.
        if (box.width <= 0 || at.x < 0 || at.x > box.width || at.y < 0 || at.y > box.height) return;
        checkInside(*label, *control, s, out);
    }

    void checkInside(const engine::Label& label, const engine::Node& control, const std::string& s,
                     std::ostringstream& out) {
        if (s.empty() || !shownInTree(&label)) return;
        // Both spans are in scene coordinates, so a label and a control with different scales can
        // be compared. Only the horizontal extent is checked here.
        auto [left, right] = sceneSpan(label, label.getContentSize().width);
        auto [cLeft, cRight] = sceneSpan(control, control.getContentSize().width);
        // For a control from 100 to 300, a label from 99.6 to 300.4 passes, while one that starts
        // at 99.4 is reported.
        if (left < cLeft - 0.5f || right > cRight + 0.5f)
            out << "\"" << s << "\" is drawn from x " << left << " to " << right << " on '" << control.getName()
                << "', which spans " << cLeft << " to " << cRight << "\n";
    }
};

TEST_F(TextsFitTheirControls, InEveryLanguageOnEveryScreenAndDialog) {
    for (auto [language, languageName] : kLanguages) {
        for (const Screen& screen : kScreens) {
            // New scenes for each pair, so no dialog or text of the row before is still in the
            // tree.
            startScenes({720, 1280});
            // The texts and the resources follow the language separately, so both are switched,
            // and before enter() builds anything from them.
            gLanguage.select(language);
            gRes.select(language);
            auto root = enter(screen.scene);
            ASSERT_TRUE(root) << screen.name;
            if (screen.open) screen.open(*root);
            wait(0.8);  // past the entry motions
            // A misfit does not stop the loops, so one run lists the trouble of all rows and
            // languages.
            EXPECT_EQ(misfits(), "") << screen.name << " in " << languageName;
        }
    }
    // The language, the resources and these two configs are globals, so they go back to their
    // starting state for the tests that follow in the same process.
    gLanguage.reset();
    gRes.reset();
    gTeachConfig = TeachConfig();
    gAchievementConfig = AchievementConfig();
}

}  // namespace
