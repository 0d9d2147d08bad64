// The in-level boosters a player taps: the rainbow bubble (ColorBall), the
// long aim (GuideLine), the three-bubble launcher (ThreeBall) and the
// phoenix egg (DragonEgg), each used from the player's stock; with no
// stock the tap asks the screen to offer the booster pack.
//
// On the level after a booster's unlock level its lesson runs and the
// booster costs nothing: the rainbow and the egg until the first of them
// has been shot (or a purchase opened), the long aim and the three bubbles
// for the whole level. A cancelled rainbow or egg gives back exactly what
// its arming took from the stock: one that came free (a lesson's, a streak
// reward's) gives nothing back.
#include "Common/Analytics.h"
#include "Common/GameSaver.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"

namespace {

long long stockOf(const std::string& booster) { return UserData.integer(booster); }

void saveStock(const std::string& booster, long long n) {
    UserData.saveInt(booster, booster, n, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

int priceOf(const std::string& booster) {
    const BoosterEntry* b = gBoosterConfig.find(booster);
    return b ? b->Price : 0;
}

// The level after the booster's unlock level, where its lesson runs.
bool isLessonLevel(const std::string& booster) { return gCurrentLevel == BoosterConfig::unlockLevel(booster) + 1; }

}  // namespace

void GameLogicObject::endBoosterLesson() {
    teachText = false;
    teaching = false;
    processTeach();
    enableTouchForBoosterTeach();
}

GameLogicObject::BoosterTap GameLogicObject::offerBoosterPack() {
    // The lesson ends as if the booster had been used.
    endBoosterLesson();
    teachBoosterUsed = true;
    return BoosterTap::OfferPack;
}

void GameLogicObject::payForBooster(const std::string& booster) {
    Analytics::recUseBooster(booster, 1, priceOf(booster));
    saveStock(booster, stockOf(booster) - 1);
    view().showBoosterStock(booster);
}

GameLogicObject::BoosterTap GameLogicObject::tapArmingBooster(const std::string& booster) {
    const bool rainbow = booster == "ColorBall";
    bool& armed = rainbow ? colorBallUsed : dragonEggUsed;
    std::weak_ptr<Bubble>& paidFor = rainbow ? paidRainbow_ : paidEgg_;
    if (armed) {
        armed = false;
        if (readyBubble) {
            readyBubble->setStandardBubbleImg();
            view().updateReadyBubbleBg(readyBubble->color);
        }
        if (rainbow) updateGuideLinePoints();
        if (readyBubble && paidFor.lock() == readyBubble) {
            saveStock(booster, stockOf(booster) + 1);
            view().showBoosterStock(booster);
        }
        paidFor.reset();
        return BoosterTap::Done;
    }
    if (stockOf(booster) <= 0) return offerBoosterPack();
    if (!bubbleSwitchable()) return BoosterTap::Done;
    // Free on the lesson level until the first rainbow or egg is shot there.
    const bool free = isLessonLevel(booster) && !teachBoosterUsed;
    if (!rainbow) endBoosterLesson();
    if (rainbow) {
        setColorBubble();
        PlayEffect(Res::BubbleChangeEffect);
    } else {
        setDragonBubble();
    }
    paidFor.reset();
    if (!free) {
        saveStock(booster, stockOf(booster) - 1);
        view().showBoosterStock(booster);
        paidFor = readyBubble;
    }
    if (rainbow) endBoosterLesson();
    return BoosterTap::Done;
}

GameLogicObject::BoosterTap GameLogicObject::tapGuideLine() {
    if (bubbleShot || changingBubble) return BoosterTap::Done;
    const std::string booster = "GuideLine";
    if (stockOf(booster) <= 0) return offerBoosterPack();
    if (guideLineUsed) return BoosterTap::Done;
    endBoosterLesson();
    guideLineUsed = true;
    if (!isLessonLevel(booster)) payForBooster(booster);
    addBooster_usage(2);
    setSuperGuideLine();
    return BoosterTap::Done;
}

GameLogicObject::BoosterTap GameLogicObject::tapThreeBall() {
    const std::string booster = "ThreeBall";
    if (stockOf(booster) <= 0) return offerBoosterPack();
    if (threeBallUsed) return BoosterTap::Done;
    threeBallUsed = true;
    if (!isLessonLevel(booster)) payForBooster(booster);
    addBooster_usage(3);
    changeToThreeBallSwitchMode();
    view().showThreeBallLauncher();
    endBoosterLesson();
    return BoosterTap::Done;
}

GameLogicObject::BoosterTap GameLogicObject::tapBooster(int slot) {
    if (slot < 1 || slot > static_cast<int>(boosterTable.size())) return BoosterTap::Done;
    const std::string& booster = boosterTable[static_cast<size_t>(slot - 1)];
    if (booster == "GuideLine") return tapGuideLine();
    if (booster == "ThreeBall") return tapThreeBall();
    return tapArmingBooster(booster);
}
