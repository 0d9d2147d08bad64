// The in-level booster buttons of the level HUD's bottom bar: the rainbow
// bubble (ColorBall), the long aim (GuideLine), the three-bubble launcher
// (ThreeBall) and the phoenix egg (DragonEgg). A tap goes to the rules
// (GameLogicBoosters.cpp), which use the player's stock; with no stock the
// HUD opens the booster-pack purchase.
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

// The booster's id is also the key of its stock in the user data.
long long stockOf(const std::string& booster) { return UserData.integer(booster); }

}  // namespace

// Builds the four slots from the bottom bar's named nodes and may run again: each slot drops its
// old button and starts from an empty record. Slot numbers run from 1 to 4 and index
// kGameBoosterSlots directly, while boosterSlots counts from 0.
void GameSceneUI::initBoosters() {
    for (int i = 1; i <= 4; ++i) {
        BoosterSlot& slot = boosterSlots[static_cast<size_t>(i - 1)];
        // The button must leave the scene before the record is reset, since the reset drops the
        // pointer needed to remove it.
        if (slot.button) slot.button->removeFromParent();
        slot = BoosterSlot{};
        const std::string n = std::to_string(i);
        slot.node = UILoader::seekNodeByName(bottomUI, "Booster" + n);
        slot.bgImage = UILoader::seekNodeByName(bottomUI, "BgImage" + n);
        slot.bg = UILoader::seekNodeByName(bottomUI, "Bg" + n);
        slot.num = UILoader::seekNodeByName(bottomUI, "Num" + n);
        slot.lock = UILoader::seekNodeByName(bottomUI, "Lock" + n);
        const std::string booster(kGameBoosterSlots[static_cast<size_t>(i)]);
        const BoosterEntry* entry = gBoosterConfig.find(booster);
        // A booster that is not open, lacks its node or has no configuration entry shows the lock.
        // Its button stays null, which the touch switch and boosterButton rely on to tell it from
        // a working slot.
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
        // The button belongs to this HUD, so a handler holding a shared pointer would form a cycle
        // and keep both alive. The weak pointer also turns a tap after the HUD is gone into
        // nothing.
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
        // The number is written before it is shown, so the label does not appear with the layout's
        // own text.
        setBoosterNum(booster);
        SafeSetVisible(slot.lock, false);
        SafeSetVisible(slot.bg, true);
        SafeSetVisible(slot.num, true);
    }
}

// Writes the stock of one booster under its icon: 3 shows "3", and 0 shows "+", the state in which
// a tap offers a pack. A name outside the four slots changes nothing.
void GameSceneUI::setBoosterNum(const std::string& name) {
    const int i = getBoosterPos(name);
    if (i == 0) return;
    const long long stock = stockOf(name);
    SafeSetString(boosterSlots[static_cast<size_t>(i - 1)].num, stock == 0 ? "+" : std::to_string(stock));
}

int GameSceneUI::getBoosterPos(const std::string& name) const {
    // The search starts at 1, which leaves 0 free to mean that the booster has no slot.
    for (size_t i = 1; i < kGameBoosterSlots.size(); ++i)
        if (kGameBoosterSlots[i] == name) return static_cast<int>(i);
    return 0;
}

void GameSceneUI::disableBoosterTouch() { setBoosterTouch(false); }
void GameSceneUI::enableBoosterTouch() { setBoosterTouch(true); }

void GameSceneUI::setBoosterTouch(bool on) {
    // Locked slots have no button and are passed over, so enabling touch cannot open them.
    for (const BoosterSlot& slot : boosterSlots)
        if (slot.button) slot.button->setTouchEnabled(on);
}

std::shared_ptr<engine::ui::Button> GameSceneUI::boosterButton(int slot) const {
    // Slots count from 1 here; a number out of range and a locked slot both give null, so callers
    // must test the result.
    if (slot < 1 || slot > 4) return nullptr;
    return boosterSlots[static_cast<size_t>(slot - 1)].button;
}

// --- the taps -------------------------------------------------------------------------

void GameSceneUI::ColorBallBtnClicked() { tapBooster(1); }
void GameSceneUI::GuideLineBtnClicked() { tapBooster(2); }
void GameSceneUI::ThreeBallBtnClicked() { tapBooster(3); }
void GameSceneUI::DragonEggBtnClicked() { tapBooster(4); }

void GameSceneUI::tapBooster(int slot) {
    // The rules decide what the tap does. Only the OfferPack answer needs the HUD, which then
    // offers the pack for the booster of this same slot.
    if (GameLogic.tapBooster(slot) == GameLogicObject::BoosterTap::OfferPack)
        showBuyMultiBoosterDlg(std::string(kGameBoosterSlots[static_cast<size_t>(slot)]));
}

void GameSceneUI::showBoosterStock(const std::string& booster) { setBoosterNum(booster); }

void GameSceneUI::showThreeBallLauncher() {
    // The launcher changes form by visibility alone: nodes 3 and 4 appear while node 2 hides, and
    // none is created or removed.
    SafeSetVisible(launcherNode(3), true);
    SafeSetVisible(launcherNode(4), true);
    SafeSetVisible(launcherNode(2), false);
}
