// The in-level booster buttons of the level HUD's bottom bar: the rainbow
// bubble (ColorBall), the long aim (GuideLine), the three-bubble launcher
// (ThreeBall) and the phoenix egg (DragonEgg), each used from the player's
// stock; with no stock a tap opens the booster-pack purchase.
//
// On the level after a booster's unlock level its lesson runs and the
// booster costs nothing: the rainbow and the egg until the first of them
// has been shot (or a purchase opened), the long aim and the three bubbles
// for the whole level. A cancelled rainbow or egg gives back exactly what
// its arming took from the stock: one that came free (a lesson's, a streak
// reward's) gives nothing back.
#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/BoosterOpen.h"
#include "Common/GameSaver.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutNode.h"

namespace {

constexpr float kBoosterIconScale = 0.35f;

long long stockOf(const std::string& booster) { return UserData.integer(booster); }

void saveStock(const std::string& booster, long long n) {
    UserData.saveInt(booster, booster, n, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

// The level after the booster's unlock level, where its lesson runs.
bool isLessonLevel(const std::string& booster) { return gCurrentLevel == BoosterConfig::unlockLevel(booster) + 1; }

int priceOf(const std::string& booster) {
    const BoosterEntry* b = gBoosterConfig.find(booster);
    return b ? b->Price : 0;
}

// A booster button ends a running lesson and gives every control back.
void endLesson() {
    auto& g = GameLogic;
    g.teachText = false;
    g.teaching = false;
    g.processTeach();
    g.enableTouchForBoosterTeach();
}

}  // namespace

void GameSceneUI::initBoosters() {
    auto& g = GameLogic;
    for (int i = 1; i <= 4; ++i) {
        BoosterSlot& slot = boosterSlots[static_cast<size_t>(i - 1)];
        if (slot.button) slot.button->removeFromParent();
        slot = BoosterSlot{};
        const std::string n = std::to_string(i);
        slot.node = UILoader::seekNodeByName(bottomUI, "Booster" + n);
        slot.bgImage = UILoader::seekNodeByName(bottomUI, "BgImage" + n);
        slot.bg = UILoader::seekNodeByName(bottomUI, "Bg" + n);
        slot.num = UILoader::seekNodeByName(bottomUI, "Num" + n);
        slot.lock = UILoader::seekNodeByName(bottomUI, "Lock" + n);
        const std::string& booster = g.boosterTable[static_cast<size_t>(i - 1)];
        const BoosterEntry* entry = gBoosterConfig.find(booster);
        if (!isBoosterOpen(booster) || !slot.node || !entry) {
            SafeSetVisible(slot.lock, true);
            SafeSetVisible(slot.num, false);
            SafeSetVisible(slot.bg, false);
            continue;
        }
        auto button = engine::ui::Button::create(entry->Icon, entry->Icon, entry->Icon,
                                                 engine::ui::TextureSource::SpriteFrame);
        button->setTag(1000 + i);
        button->setScale(kBoosterIconScale);
        slot.node->addChild(button);
        slot.button = button;
        std::weak_ptr<GameSceneUI> weak = std::static_pointer_cast<GameSceneUI>(shared_from_this());
        auto handler = [weak, i] {
            auto self = weak.lock();
            if (!self) return;
            switch (i) {
                case 1: self->ColorBallBtnClicked(); break;
                case 2: self->GuideLineBtnClicked(); break;
                case 3: self->ThreeBallBtnClicked(); break;
                default: self->DragonEggBtnClicked(); break;
            }
        };
        // The long aim asks no gate: it changes nothing on the board.
        if (booster == "GuideLine") Action::bindClick(button, handler);
        else Action::bindClick(button, handler, [] { return GameLogic.canUseBooster(); });
        setBoosterNum(booster);
        SafeSetVisible(slot.lock, false);
        SafeSetVisible(slot.bg, true);
        SafeSetVisible(slot.num, true);
    }
}

void GameSceneUI::setBoosterNum(const std::string& name) {
    const int i = getBoosterPos(name);
    if (i == 0) return;
    const long long stock = stockOf(name);
    SafeSetString(boosterSlots[static_cast<size_t>(i - 1)].num, stock == 0 ? "+" : std::to_string(stock));
}

int GameSceneUI::getBoosterPos(const std::string& name) const {
    const auto& table = GameLogic.boosterTable;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

void GameSceneUI::disableBoosterTouch() { setBoosterTouch(false); }
void GameSceneUI::enableBoosterTouch() { setBoosterTouch(true); }

void GameSceneUI::setBoosterTouch(bool on) {
    for (const BoosterSlot& slot : boosterSlots)
        if (slot.button) slot.button->setTouchEnabled(on);
}

std::shared_ptr<engine::ui::Button> GameSceneUI::boosterButton(int slot) const {
    if (slot < 1 || slot > 4) return nullptr;
    return boosterSlots[static_cast<size_t>(slot - 1)].button;
}

// --- the rainbow and the egg ---------------------------------------------------------

namespace {

// Whether arming now costs nothing: the lesson level until the first
// rainbow or egg has been shot there.
bool freeArming(const std::string& booster) { return isLessonLevel(booster) && !GameLogic.teachBoosterUsed; }

// A tap with no stock: the lesson ends as if the booster had been used, and
// the booster pack is offered.
void offerPack(GameSceneUI& hud, const std::string& booster) {
    endLesson();
    GameLogic.teachBoosterUsed = true;
    hud.showBuyMultiBoosterDlg(booster);
}

// A use that is paid for: recorded, one less in stock, the count shown.
void payForUse(GameSceneUI& hud, const std::string& booster) {
    Analytics::recUseBooster(booster, 1, priceOf(booster));
    saveStock(booster, stockOf(booster) - 1);
    hud.setBoosterNum(booster);
}

}  // namespace

void GameSceneUI::ColorBallBtnClicked() { armOrCancel("ColorBall"); }
void GameSceneUI::DragonEggBtnClicked() { armOrCancel("DragonEgg"); }

void GameSceneUI::armOrCancel(const std::string& booster) {
    auto& g = GameLogic;
    const bool rainbow = booster == "ColorBall";
    bool& armed = rainbow ? g.colorBallUsed : g.dragonEggUsed;
    std::weak_ptr<Bubble>& paidFor = rainbow ? paidRainbow_ : paidEgg_;
    if (armed) {
        armed = false;
        if (g.readyBubble) {
            g.readyBubble->setStandardBubbleImg();
            updateReadyBubbleBg(g.readyBubble->color);
        }
        if (rainbow) g.updateGuideLinePoints();
        if (g.readyBubble && paidFor.lock() == g.readyBubble) {
            saveStock(booster, stockOf(booster) + 1);
            setBoosterNum(booster);
        }
        paidFor.reset();
        return;
    }
    if (stockOf(booster) > 0) {
        if (!g.bubbleSwitchable()) return;
        const bool free = freeArming(booster);
        if (!rainbow) endLesson();
        if (rainbow) {
            g.setColorBubble();
            PlayEffect(Res::BubbleChangeEffect);
        } else {
            g.setDragonBubble();
        }
        paidFor.reset();
        if (!free) {
            saveStock(booster, stockOf(booster) - 1);
            setBoosterNum(booster);
            paidFor = g.readyBubble;
        }
        if (rainbow) endLesson();
        return;
    }
    offerPack(*this, booster);
}

// --- the long aim and the three bubbles ------------------------------------------------

void GameSceneUI::GuideLineBtnClicked() {
    auto& g = GameLogic;
    if (g.bubbleShot || g.changingBubble) return;
    const std::string booster = "GuideLine";
    if (stockOf(booster) <= 0) {
        offerPack(*this, booster);
        return;
    }
    if (g.guideLineUsed) return;
    endLesson();
    g.guideLineUsed = true;
    if (!isLessonLevel(booster)) payForUse(*this, booster);
    g.addBooster_usage(2);
    g.setSuperGuideLine();
}

void GameSceneUI::ThreeBallBtnClicked() {
    auto& g = GameLogic;
    const std::string booster = "ThreeBall";
    if (stockOf(booster) <= 0) {
        offerPack(*this, booster);
        return;
    }
    if (g.threeBallUsed) return;
    g.threeBallUsed = true;
    if (!isLessonLevel(booster)) payForUse(*this, booster);
    g.addBooster_usage(3);
    g.changeToThreeBallSwitchMode();
    SafeSetVisible(launcherNode(3), true);
    SafeSetVisible(launcherNode(4), true);
    SafeSetVisible(launcherNode(2), false);
    endLesson();
}
