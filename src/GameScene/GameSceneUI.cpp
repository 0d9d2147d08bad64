// The level's HUD: the top bar, the bottom bar, the launcher and its
// character, the banners, the goal banner and the speed-up hint.
#include "GameScene/GameSceneUI.h"

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "Lang/Language.h"
#include "Lib/Handler.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "Widgets/SettingWidget.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

// The red shots label's pulse, so that it is started once, not at every shot.
constexpr int kPulseTag = 0x5055;
// Marks the goal icon's bounce, so that setGoalNum can stop a bounce still running without
// touching the icon's other actions.
constexpr int kBounceTag = 0x424F;
// The booster slots along the bottom edge, under the bucket row, and their
// count badges (the bottom bar's layout); on tall frames they keep to the
// bottom.
constexpr double kSlotY = 45, kBadgeY = 20;

// The tall frames' factor k (0 on frames of 16:9 and wider).
double tallK() { return IsTallFrame() ? GetTallFactor() : 0; }

engine::FiniteActionPtr moveTo(float seconds, Vec2 to) { return engine::MoveTo::create(seconds, to); }

}  // namespace

GameSceneUI::GameSceneUI(std::weak_ptr<SceneBase> scene) : DlgHost(std::move(scene)) {}

void GameSceneUI::init() {
    // topUI doubles as the mark that the HUD is built. A second call must stop here, because
    // fitBarsToFrame shifts and scales relative to what it finds and would otherwise add its
    // offsets twice. It also needs both bars loaded, so it comes after them.
    if (topUI) return;
    addTopUI();
    addBottomUI();
    addSettingWidget();
    fitBarsToFrame();
    Ad::ShowBanner();
}

void GameSceneUI::addTopUI() {
    topUI = engine::ui::loadLayout(Res::GameSceneTopUI_csb);
    addChild(topUI, Config.integer("GAME_UI_Z"));
    goalImgNode = UILoader::seekNodeByName(topUI, "GoalImgNode");
    goalNum = UILoader::seek<engine::ui::Text>(topUI, "GoalNum");
    scoreLabel = UILoader::seek<engine::ui::Text>(topUI, "Score");
    levelLabel = UILoader::seek<engine::ui::Text>(topUI, "Level");
    scoreBar = UILoader::seek<engine::ui::LoadingBar>(topUI, "ScoreBar");
    for (int i = 0; i < 3; ++i) {
        starBg[static_cast<size_t>(i)] = UILoader::seekNodeByName(topUI, "Star" + std::to_string(i + 1) + "Bg");
        star[static_cast<size_t>(i)] = UILoader::seekNodeByName(topUI, "Star" + std::to_string(i + 1));
    }
    // The bar's place is kept for initScoreBar, which lays the star marks along it. On tall frames
    // fitBarsToFrame raises the bar and refreshes the height.
    if (scoreBar) {
        scoreBarX = scoreBar->getPositionX();
        scoreBarY = scoreBar->getPositionY();
    }
    firstCharge = true;
}

void GameSceneUI::addBottomUI() {
    bottomUI = engine::ui::loadLayout(Res::GameSceneBottomUI_csb);
    addChild(bottomUI, Config.integer("GAME_UI_Z"));
    comboBg = UILoader::seekNodeByName(bottomUI, "ComboBg");
    comboNumLabel = UILoader::seek<engine::ui::Text>(bottomUI, "ComboNum");
    comboMaxImg = UILoader::seekNodeByName(bottomUI, "MaxImg");
    comboHitImg = UILoader::seekNodeByName(bottomUI, "HitImg");
    warnMoveBg = UILoader::seekNodeByName(bottomUI, "WarnMoveBg");
    warnMoveLeftLabel = UILoader::seek<engine::ui::Text>(bottomUI, "WarnMoveLeftLabel");
    SafeSetString(UILoader::seekNodeByName(bottomUI, "MaxLabel"), gLanguage["Max"]);
    // Parked beyond the right edge of the visible area.
    for (const auto& banner : {comboBg, warnMoveBg}) {
        // slideBanner moves a banner from wherever it stands, so this parking place is where the
        // first slide starts. Each later slide ends beyond the same edge.
        if (!banner) continue;
        banner->setPositionX(gVisibleSize.width + banner->getContentSize().width / 2);
        banner->setVisible(false);
    }

    // The developer buttons end the level at once; only with BOSS_KEY on.
    const bool boss = Config.on("BOSS_KEY");
    // Each button name is paired with the GameLogic method it fires. A button the layout lacks is
    // skipped, and with the switch off the button is hidden, deaf to touches and left without a
    // click handler.
    for (auto [name, action] :
         {std::pair<const char*, void (GameLogicObject::*)()>{"PassLevelBtn", &GameLogicObject::ForceGameWin},
          {"FailLevelBtn", &GameLogicObject::ForceGameFail}}) {
        auto button = UILoader::seek<engine::ui::Widget>(bottomUI, name);
        if (!button) continue;
        button->setVisible(boss);
        button->setTouchEnabled(boss);
        // "action = action": clang 14 captures no structured binding by name.
        if (boss) Action::bindClick(button, [action = action] { (GameLogic.*action)(); });
    }

    // The launcher is a child of the level scene, not of this HUD, so without a live scene
    // everything below is left out: launcher, swap button and character. The methods that use
    // these parts later therefore test for null.
    auto s = scene();
    if (!s) return;
    launcher = engine::ui::loadLayout(Res::GameSceneLauncher_csb);
    s->addChild(launcher, GameConfig::BubbleZOrder - 2);
    shootBubbleNum = UILoader::seek<engine::ui::Text>(launcher, "BubbleNum");
    redShootBubbleNum = UILoader::seek<engine::ui::Text>(launcher, "RedBubbleNum");
    readyGlow_ = UILoader::seekNodeByName(launcher, "ReadyGlow");
    girlNode = UILoader::seekNodeByName(launcher, "GirlNode");
    switchArrow = UILoader::seekNodeByName(launcher, "SwitchArrow");
    if (auto circle = UILoader::seekNodeByName(launcher, "Circle"))
        circle->runAction(engine::RepeatForever::create(engine::RotateBy::create(12, 360)));
    if (switchArrow) switchArrow->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, -360)));
    if (auto n1 = launcherNode(1)) n1->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, 360)));
    // Places 3 and 4 start hidden; launcherNode gives null for a place the layout does not have.
    for (int n : {3, 4})
        if (auto node = launcherNode(n)) node->setVisible(false);
    SafeSetVisible(redShootBubbleNum, false);
    btnSwitchBubble = UILoader::seek<engine::ui::Button>(launcher, "BtnSwitchBubble");
    if (btnSwitchBubble) {
        btnSwitchBubble->setTouchEventListener([](engine::ui::Widget* sender, engine::ui::TouchEventType e) {
            Action::buttonClickStatic(sender, e, [] {
                // A tap during a running swap is dropped, so that two swaps never overlap from
                // this button. Which swap runs is decided at the tap, not when the button is set
                // up, since threeBallUsed can change during the level.
                if (GameLogic.changingBubble) return;
                if (GameLogic.threeBallUsed) GameLogic.switchThreeBubble();
                else GameLogic.switchBubble();
            });
        });
    }
    startGirlAnim();
}

void GameSceneUI::fitBarsToFrame() {
    const double k = tallK();
    // A factor of 0 means a frame of 16:9 or wider, where the layouts already fit as loaded.
    if (k <= 0) return;
    // The level layer is raised by 150k and the visible area is 280k taller
    // than the design, so 130k of sky shows above the design's top. The bar
    // stays on the board's top line, as on a 16:9 frame, so that a short
    // board hangs right under it; its panel grows up to the visible top,
    // where a tall phone keeps its camera and status bar, and what it shows
    // rises by a third of that, to the middle of the panel below them.
    if (topUI) {
        // With k = 0.6 the panel grows by 78 and the other children rise by 26.
        const float grow = static_cast<float>(130 * k), rise = grow / 3;
        for (const auto& child : topUI->getChildren()) {
            if (child->getName() != "TopBg") {
                child->setPositionY(child->getPositionY() + rise);
                continue;
            }
            const auto size = child->getContentSize();
            // The position refers to the anchor, so the bottom edge is worked out first and the
            // new position derived from it; only the top edge moves. For example, height 100 at y
            // 600 with anchor 0.5 has its bottom at 550; grown by 78 it sits at 550 + 89 = 639,
            // bottom still 550.
            const float bottom = child->getPositionY() - size.height * child->getAnchorPoint().y;
            child->setContentSize({size.width, size.height + grow});
            child->setPositionY(bottom + (size.height + grow) * child->getAnchorPoint().y);
        }
        // The star marks are placed by the bar's height later.
        if (scoreBar) scoreBarY = scoreBar->getPositionY();
    }
    if (!bottomUI) return;
    // At k = 1 the slots are a third larger, stand at 45 - 65 = -20, and their badges at 20 - 90 =
    // -70.
    const float grow = static_cast<float>(1 + 0.33 * k);
    for (int i = 1; i <= 4; ++i) {
        // Places one numbered part, such as "Booster2", at a fixed height and keeps its x. The
        // scale is multiplied onto the node's own, so it must be applied only once per node.
        auto at = [&](const std::string& name, double y, bool scale) {
            auto node = UILoader::seekNodeByName(bottomUI, name + std::to_string(i));
            if (!node) return;
            node->setPositionY(static_cast<float>(y));
            if (scale) node->setScale(node->getScale() * grow);
        };
        at("Booster", kSlotY - 65 * k, true);
        at("BgImage", kSlotY - 65 * k, true);
        at("Lock", kSlotY - 65 * k, true);
        // The count stays on its badge.
        at("Bg", kBadgeY - 90 * k, false);
        at("Num", kBadgeY - 90 * k, false);
    }
}

std::shared_ptr<engine::Node> GameSceneUI::launcherNode(int n) const {
    // Places count from 1 to 4. The result is null before the launcher is loaded, for a number out
    // of range, or when no such node is found, so callers must test it.
    if (!launcher || n < 1 || n > 4) return nullptr;
    return UILoader::seekNodeByName(launcher, "ShootBubble" + std::to_string(n));
}

// Takes its values from GameLogic and its level data, so the level must be read before this runs.
// Besides the labels it sets the star thresholds in GameLogic, through initScoreBar.
void GameSceneUI::initUI() {
    setShootBubbleNum(GameLogic.ballNum);
    setGoalNum(0);
    setScore(0);
    initBoosters();
    SafeSetString(levelLabel, "Lv." + std::to_string(gCurrentLevel));
    initScoreBar();
    if (goalImgNode) {
        // Emptied first, so that a repeated call does not stack a second icon on the old one.
        goalImgNode->removeAllChildren();
        auto icon = engine::Sprite::createWithSpriteFrameName(GameLogic.levelData.GameMode == "Pet"
                                                                  ? "xiaomiao.png"
                                                                  : "mubiao_xingxing.png");
        goalImgNode->addChild(icon);
    }
    initSkillBtns();
}

// --- shots, glow, score, goal ----------------------------------------------------

void GameSceneUI::setShootBubbleNum(int count) {
    // Six shots or more use the plain label; from five down the red one takes over and pulses.
    // Going from 5 back to 6, after extra shots for instance, ends the warning.
    if (count > 5) {
        setShootBubbleNumNoWarn(count);
        return;
    }
    SafeSetVisible(shootBubbleNum, false);
    if (!redShootBubbleNum) return;
    redShootBubbleNum->setString(std::to_string(count));
    redShootBubbleNum->setVisible(true);
    // A pulse found by its tag is left running, so its rhythm is not reset by each shot. One beat
    // lasts 0.8 s, between scale 1 and 1.2.
    if (!redShootBubbleNum->getActionByTag(kPulseTag)) {
        auto pulse = engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.4f, 1), engine::ScaleTo::create(0.4f, 1.2f)}));
        pulse->setTag(kPulseTag);
        redShootBubbleNum->runAction(pulse);
    }
}

// Shows any count in the plain label, even a low one, and takes the red warning down.
void GameSceneUI::setShootBubbleNumNoWarn(int count) {
    if (shootBubbleNum) {
        shootBubbleNum->setString(std::to_string(count));
        shootBubbleNum->setVisible(true);
    }
    if (redShootBubbleNum) {
        redShootBubbleNum->stopActionByTag(kPulseTag);
        // Stopping the pulse leaves the label at whatever size it had reached, so the scale is put
        // back by hand.
        redShootBubbleNum->setScale(1);
        redShootBubbleNum->setVisible(false);
    }
}

void GameSceneUI::updateReadyBubbleBg(int color) {
    if (!readyGlow_) return;
    // The colour number is part of the frame name: 3 gives "fasheqiudiguang3.png". A glow node
    // that is not a sprite keeps its picture and is only shown.
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(readyGlow_))
        SafeSetSpriteFrame(sprite, "fasheqiudiguang" + std::to_string(color) + ".png");
    readyGlow_->setVisible(true);
}

void GameSceneUI::HideReadyBubbleBg() { SafeSetVisible(readyGlow_, false); }

void GameSceneUI::setScore(long long score) { SafeSetString(scoreLabel, std::to_string(score)); }

void GameSceneUI::setScoreBarPercent(double percent) {
    if (scoreBar) scoreBar->setPercent(static_cast<float>(percent));
}

void GameSceneUI::showStar(int i) {
    // Stars count from 1, the array from 0.
    if (i < 1 || i > 3) return;
    auto s = star[static_cast<size_t>(i - 1)];
    // A star already showing is left alone, so calling this again for the same star does not
    // replay its entrance. initScoreBar hides the stars again.
    if (!s || s->isVisible()) return;
    s->setVisible(true);
    s->setScale(0.3f);
    s->runAction(Action::getShowWinStarAction());
}

void GameSceneUI::initScoreBar() {
    auto& g = GameLogic;
    setScoreBarPercent(0);
    // The star scores become fractions of the third star's score, which fills the bar: 3000, 6000
    // and 10000 give 0.3, 0.6 and 1. The floor of 1 avoids dividing by zero when the level sets no
    // third score.
    const double s3 = std::max(1, g.levelData.Star3Score);
    g.p1 = g.levelData.Star1Score / s3;
    g.p2 = g.levelData.Star2Score / s3;
    g.p3 = 1;
    const float w = scoreBar ? scoreBar->getContentSize().width * scoreBar->getScaleX() : 0;
    const double marks[] = {g.p1, g.p2, g.p3};
    for (size_t i = 0; i < 3; ++i) {
        // The fraction is measured from the bar's left edge, which lies half its drawn width left
        // of scoreBarX. With a width of 200, scoreBarX 300 and the factor SCORE_BAR_OFFSET taken
        // as 1, the mark 0.3 lands at 60 - 100 + 300 = 260.
        float x = static_cast<float>(w * marks[i] * GameConfig::SCORE_BAR_OFFSET) - w / 2 + scoreBarX;
        SafeSetPosition(starBg[i], {x, scoreBarY + 10});
        SafeSetPosition(star[i], {x, scoreBarY + 10});
        SafeSetVisible(star[i], false);
    }
}

void GameSceneUI::setGoalNum(int count) {
    const int goal = GameLogic.levelData.GoalNum;
    // The shown count stops at the goal: 12 of 10 reads "10/10".
    SafeSetString(goalNum, std::to_string(std::min(count, goal)) + "/" + std::to_string(goal));
    // Zero is the starting value from initUI and sets the text without a bounce.
    if (count == 0 || !goalImgNode) return;
    // Gains can follow faster than the one-second bounce. The old one is stopped so that two do
    // not pull at the scale together, and the last step brings the icon back to 1 wherever the new
    // one started.
    goalImgNode->stopActionByTag(kBounceTag);
    auto bounce = engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 0.9f),
                                            engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.95f),
                                            engine::ScaleTo::create(0.2f, 1)});
    bounce->setTag(kBounceTag);
    goalImgNode->runAction(bounce);
}

// --- the sliding banners ------------------------------------------------------------

void GameSceneUI::slideBanner(const std::shared_ptr<engine::Node>& banner, float inX, float y) {
    const float half = banner->getContentSize().width * banner->getScaleX() / 2;
    // The banner holds the action and the action holds this callback, so a strong pointer to the
    // banner would keep it alive through itself. Only weak ones are captured. shared_from_this
    // requires that the HUD is owned by a shared_ptr.
    std::weak_ptr<GameSceneUI> self = std::static_pointer_cast<GameSceneUI>(shared_from_this());
    std::weak_ptr<engine::Node> weak = banner;
    // A new call while the banner is out cancels the pending slide-out and hiding, so the two
    // seconds start afresh and the banner moves on from where it is.
    banner->stopAllActions();
    banner->setVisible(true);
    banner->runAction(engine::Sequence::create({moveTo(0.2f, {inX, y}), engine::DelayTime::create(2),
                                                moveTo(0.2f, {gVisibleSize.width + half, y}),
                                                engine::CallFunc::create([self, weak] {
                                                    if (auto h = self.lock()) h->setInVisible(weak.lock());
                                                })}));
}

void GameSceneUI::warnMoveLeft(int count) {
    if (!warnMoveBg) return;
    SafeSetString(warnMoveLeftLabel, std::to_string(count));
    const float half = warnMoveBg->getContentSize().width * warnMoveBg->getScaleX() / 2;
    // The stop lies 80 units further right than the combo banner's would for the same width. With
    // a visible width of 720, a banner 200 wide and no offset, it is 700 instead of 620.
    slideBanner(warnMoveBg, gVisibleSize.width - half - gVisibleOffsetX + 80, warnMoveBg->getPositionY());
}

void GameSceneUI::showCombo(int combo) {
    if (!comboBg) return;
    // From a combo of 6 the "max" picture replaces the "hit" picture; the number is shown either
    // way.
    SafeSetVisible(comboMaxImg, combo >= 6);
    SafeSetVisible(comboHitImg, combo < 6);
    SafeSetString(comboNumLabel, std::to_string(combo));
    const float half = comboBg->getContentSize().width * comboBg->getScaleX() / 2;
    slideBanner(comboBg, gVisibleSize.width - half - gVisibleOffsetX, comboBg->getPositionY());
}

void GameSceneUI::setInVisible(const std::shared_ptr<engine::Node>& node) { SafeSetVisible(node, false); }

// --- the goal banner and the speed-up hint ----------------------------------------------

void GameSceneUI::showTargetDlg(const std::string& mode) {
    // Loaded at the first call and reused, so everything a former run changed is reset below.
    if (!targetDlg) {
        targetDlg = engine::ui::loadLayout("GameScene/TargetDlg.csb");
        addChild(targetDlg, Config.integer("GAME_UI_Z"));
    }
    // It slides in by half the design width and stops in the middle of the
    // visible area, halfway up (on wide tablets too, where the level layer
    // stands right of the visible area's left edge).
    auto& dir = engine::Director::instance();
    Vec2 origin = dir.getVisibleOrigin();
    engine::Size visible = dir.getVisibleSize();
    // The middle of the visible area is given in world coordinates and must be converted to this
    // node's own before use. The start lies half the design width to its left, and the MoveBy
    // below covers exactly that distance.
    Vec2 start = convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2}) -
                 Vec2{gDesignSize.width / 2, 0};
    // This also cancels the unfinished steps of a former run, so its doTeach and the clearing of
    // statusShowGameGoal do not fire in the middle of the new one.
    targetDlg->stopAllActions();
    // A finished run leaves the banner at 1.1.
    targetDlg->setScale(1);
    targetDlg->setPosition(start);
    targetDlg->setVisible(true);
    const bool pet = mode == "Pet";
    SafeSetVisible(UILoader::seekNodeByName(targetDlg, "PetModeChar"), pet);
    SafeSetVisible(UILoader::seekNodeByName(targetDlg, "StarModeChar"), !pet);
    SafeSetString(UILoader::seekNodeByName(targetDlg, "TargetTip"), gLanguage[pet ? "GameMode1Tip" : "GameMode2Tip"]);
    std::weak_ptr<engine::Node> banner = targetDlg;
    // The banner arrives at 0.4 s, rests until 3.4 s, swells and is hidden at 3.6 s, when the
    // lesson starts. statusShowGameGoal is cleared only at 4 s, by the same sequence on the hidden
    // banner, so removing the banner or stopping its actions earlier would leave the flag set.
    targetDlg->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.4f, {gDesignSize.width / 2, 0}), engine::DelayTime::create(3),
         engine::ScaleTo::create(0.2f, 1.1f), engine::CallFunc::create([banner] {
             if (auto b = banner.lock()) b->setVisible(false);
             GameLogic.doTeach();
         }),
         engine::DelayTime::create(0.4f), engine::CallFunc::create([] { GameLogic.statusShowGameGoal = false; })}));
}

void GameSceneUI::showSpeedUp() {
    // hideSpeedUp only fades the old hint out and leaves it attached, so it is taken off here
    // before a new one is loaded.
    if (speedUpNode) speedUpNode->removeFromParent();
    speedUpNode = engine::ui::loadLayout("GameScene/SpeedUpTip.csb");
    SafeSetString(UILoader::seekNodeByName(speedUpNode, "SpeedUpLabel"), gLanguage["SpeedUp"]);
    // Fully transparent before it is added, so that the hint does not flash up ahead of its
    // fade-in.
    speedUpNode->setOpacity(0);
    speedUpNode->runAction(engine::FadeIn::create(1));
    addChild(speedUpNode, 0);
}

void GameSceneUI::hideSpeedUp() {
    if (!speedUpNode) return;
    // A fade-in still running would work against the fade-out on the same opacity.
    speedUpNode->stopAllActions();
    speedUpNode->runAction(engine::FadeOut::create(0.4f));
}

// --- the character -----------------------------------------------------------------

void GameSceneUI::startGirlAnim() {
    if (!girlNode) return;
    // A repeated call replaces the character instead of adding a second one.
    if (girlAnim) girlAnim->removeFromParent();
    girlAnim = engine::SkeletonAnimation::create("Anim/Girl/skeleton.json", "Anim/Girl/skeleton.atlas", 1);
    girlNode->setScale(0.6f);
    girlNode->addChild(girlAnim);
    girlAnim->setAnimation(0, "daiji", true);
    // Switching between the idle loop "daiji" and "fashe" is blended over 0.2 s in both
    // directions, so the pose does not jump.
    girlAnim->setMix("daiji", "fashe", 0.2f);
    girlAnim->setMix("fashe", "daiji", 0.2f);
    // The skeleton stores this listener, so a strong pointer to it in the capture would keep it
    // alive for good.
    std::weak_ptr<engine::SkeletonAnimation> weak = girlAnim;
    girlAnim->setCompleteListener([weak](int, const std::string& name) {
        auto girl = weak.lock();
        // Once the level is complete the listener no longer brings the idle loop back, so an
        // animation started for the ending is not replaced.
        if (!girl || GameLogic.levelComplete) return;
        // The idle loop runs on by itself; what else ends gives way to it.
        if (name != "daiji") girl->setAnimation(0, "daiji", true);
    });
}

// --- the launcher's swap button ------------------------------------------------------
// (The skill bottles and the booster buttons are in SkillBottles.cpp and
// BoosterButtons.cpp.)

void GameSceneUI::disableLauncherTouch() {
    // Only the swap button goes deaf; aiming and firing come in through the scene's own touch
    // handlers. Without a launcher there is no button and nothing happens.
    if (btnSwitchBubble) btnSwitchBubble->setTouchEnabled(false);
}

void GameSceneUI::enableLauncherTouch() {
    if (btnSwitchBubble) btnSwitchBubble->setTouchEnabled(true);
}
