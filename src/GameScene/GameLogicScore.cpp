// Score, stars and the end of a level: the score and its ticker on the HUD,
// the stars that follow the climbing bar, the decision after every move
// whether the level is won or lost, the loss up to the out-of-moves dialog,
// and the continue (10 more bubbles for diamonds). The removal counter
// that all timed removals share, and a few node helpers, are here too.
#include <algorithm>

#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "engine/audio/Audio.h"

void GameLogicObject::addScore(long long points) {
    score += points;
    percent = static_cast<double>(score) / std::max(1, levelData.Star3Score);
}

int GameLogicObject::starsForScore(long long points) const {
    if (points >= levelData.Star3Score) return 3;
    if (points >= levelData.Star2Score) return 2;
    return 1;
}

void GameLogicObject::updateScore() {
    LevelView& screen = view();
    if (showScore < score) {
        showScore = score - showScore < 1000 ? score : showScore + 1000;
        screen.setScore(showScore);
    }
    if (showPercent >= percent) return;
    // The bar climbs a hundredth a frame and stops at the score: a star is
    // lit when the bar reaches its mark, so never below its threshold.
    showPercent = std::min(showPercent + 0.01, percent);
    screen.setScoreBarPercent(showPercent * 100);
    struct Mark {
        double at;
        bool& lit;
        int stars;
        const std::string& sound;
    };
    for (const Mark& m : {Mark{p1, star1Set, 1, Res::Get1StarEffect}, Mark{p2, star2Set, 2, Res::Get2StarEffect},
                          Mark{p3, star3Set, 3, Res::Get3StarEffect}}) {
        if (m.lit || showPercent < m.at) continue;
        m.lit = true;
        lvStarNum = std::max(lvStarNum, m.stars);
        screen.showStar(m.stars);
        PlayEffect(m.sound);
    }
}

void GameLogicObject::checkGameWin() {
    if (levelComplete || collectingCount != 0 || removeCount != 0 || bubbleShot) return;
    if (hitDeathBubble) {
        levelFail();
        return;
    }
    const bool goal = goalNum >= levelData.GoalNum;
    const bool board = hasBubble();
    if (levelData.GameMode == "Pet") {
        if (goal) levelWin();
        else if (ballNum <= 0 || !board) levelFail();
    } else if (levelData.GameMode == "Star") {
        const bool done = !board || (levelData.GoalNum > 0 && goal);
        if (done) levelWin();
        else if (ballNum <= 0) levelFail();
    }
}

void GameLogicObject::levelFail() {
    GlobalData["GameStatus"] = "GameFail";
    levelComplete = gameFail = true;
    purchaseTimeout = false;
    // The back key, the boosters, the bottles, the settings fan and the swap.
    disableShowGameGoalTouches();
    view().playCharacter(LevelView::Pose::Loss);
    engine::Audio::instance().stopMusic();
    PlayMusic(Res::GameFailMusic, false);
    auto lay = layer();
    if (!lay) return;
    delayCall(2, [this] {
        if (!view().presents() || !levelComplete || gameWin) return;
        // A loss that more bubbles cannot undo goes straight to the give-up
        // road: the continue would be paid for and lost again at once.
        if (continueCanHelp()) view().showGameFailDlg();
        else view().giveUpLevel(2);
    }, lay);
}

bool GameLogicObject::continueCanHelp() const {
    return !(levelData.GameMode == "Pet" && !hasBubble() && goalNum < levelData.GoalNum);
}

int GameLogicObject::continuePrice(ContinuePrice price) const {
    const bool full = price == ContinuePrice::Full || purchaseTimeout;
    return static_cast<int>(Config.integer(full ? "PURCHASE_CONTINUE_PRICE" : "PURCHASE_CONTINUE_DISCOUNT_PRICE"));
}

void GameLogicObject::purchaseContinue(ContinuePrice price) {
    LevelView& screen = view();
    if (!levelComplete || gameWin) return;
    if (!continueCanHelp()) {
        Log::w("GameLogic: a continue cannot undo this loss; nothing is charged");
        screen.removeDlgNest();
        screen.giveUpLevel(2);
        return;
    }
    const int cost = continuePrice(price);
    const long long gold = UserData.integer("Gold");
    if (gold < cost) {
        screen.askForDiamonds();
        return;
    }
    UserData.saveInt("Gold", "Gold", gold - cost, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    Analytics::recBuy("Purchase10BubbleContinue", 1, cost);
    moveLeft10Displayed = moveLeft5Displayed = false;
    levelComplete = false;
    ballNum += 10;
    changingBubble = false;
    canShootBubble = true;
    screen.removeDlgNest();
    screen.removeBlackMask();
    screen.setShootBubbleNum(ballNum);
    addBooster_usage(9);
    addBooster_purchase(9);
    createShootBubble();
    purchaseContinueCreateWaitBubble();
    playMusic();
    hitDeathBubble = false;
    screen.playCharacter(LevelView::Pose::Idle);
    enableShowGameGoalTouches();
    updateGuideLinePoints();
    if (deathBubbleEmitter) {
        deathBubbleEmitter->removeFromParent();
        deathBubbleEmitter.reset();
    }
    checkGameWin();
    checkGameFinish();
}

void GameLogicObject::ForceGameFail() { levelFail(); }

void GameLogicObject::addRemoveCount(const std::string&) { ++removeCount; }

void GameLogicObject::decRemoveCount(const std::string& caller) {
    if (removeCount <= 0) {
        // Every lowering pairs with one raising; a stray one must not take
        // the count below 0, where the turn would never end.
        Log::w("GameLogic: removeCount lowered below 0 by %s; kept at 0", caller.c_str());
        removeCount = 0;
        return;
    }
    if (--removeCount == 0) dropUnconnectedBubbles();
}

void GameLogicObject::removeBlackMask() {
    view().removeBlackMask();
}
