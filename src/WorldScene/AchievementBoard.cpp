#include "WorldScene/AchievementBoard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"

namespace {

constexpr float kSlideIn = 0.4f, kShown = 2.4f, kSlideOut = 0.4f;
// Room left between the map's banner and the side panel's tabs, and the
// narrowest it is made, so its texts stay readable.
constexpr float kTabGap = 8, kNarrowest = 0.6f;
// The kinds the level's banner follows: stars, bubbles shot, skills used,
// kittens rescued.
constexpr int kFollowed[] = {2, 4, 5, 6};

// The index of the tier the player is on in the kind.
int tierReached(int kind) { return static_cast<int>(UserData.integer("Achievement" + std::to_string(kind))); }

const AchievementState* stateOf(int kind) {
    auto k = GlobalData.UserAchievements.find(kind);
    if (k == GlobalData.UserAchievements.end()) return nullptr;
    auto t = k->second.find(tierReached(kind));
    return t == k->second.end() ? nullptr : &t->second;
}

const AchievementTier* tierOf(int kind) {
    return gAchievementConfig.tier(kind, tierReached(kind));
}

std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v + 1e-9))); }

}  // namespace

std::shared_ptr<AchievementBoard> AchievementBoard::create(std::weak_ptr<SceneBase> scene) {
    auto board = std::make_shared<AchievementBoard>(std::move(scene));
    board->init();
    return board;
}

bool AchievementBoard::inLevel() const {
    auto s = scene_.lock();
    return s && s->name == "GameScene";
}

void AchievementBoard::init() {
    layout = engine::ui::loadLayout("GameScene/AchievementBoard.csb");
    addChild(layout);
    layout->setPosition(parkedPosition());
    SafeSetString(UILoader::seekNodeByName(layout, "LabelDone"), gLanguage["Done"]);
    SafeSetVisible(UILoader::seekNodeByName(layout, "Check"), false);
    if (auto receive = UILoader::seek<engine::ui::Button>(layout, "ReceiveBtn")) {
        // It shows the reward only; touches go on to what lies below.
        receive->setTouchEnabled(true);
        receive->setSwallowTouches(false);
    }
}

engine::Vec2 AchievementBoard::parkedPosition() const {
    return {gVisibleSize.width / 2, gVisibleOrigin.y + gVisibleSize.height + 102};
}

float AchievementBoard::slideDistance() const {
    // It parks 102 above the visible top and is 188 high. In a level it
    // comes down to just under the top bar (76 high, standing on the board's
    // top line, which tall frames show 280k higher), so that the goal, the
    // score and its stars stay in sight while it shows.
    if (inLevel()) return static_cast<float>(204 + 80 + (IsTallFrame() ? 280 * GetTallFactor() : 0));
    // On the map it stops under the lives and diamonds bar on every platform
    // and frame: the reward it shows is counted there.
    return 304;
}

std::optional<int> AchievementBoard::chooseKind(bool pick, int kind) {
    if (pick) {
        std::vector<std::pair<double, int>> candidates;
        for (int k : kFollowed) {
            const AchievementState* state = stateOf(k);
            if (!state || state->progress >= 1) continue;
            if (k == 2) {
                const AchievementTier* tier = tierOf(k);
                if (!tier || tier->ObjectAmount - state->collected.number(0) > 3) continue;
            }
            candidates.push_back({state->progress, k});
        }
        // Highest progress first; among equals the lower kind.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        if (!candidates.empty()) kind = candidates.front().second;
    }
    const AchievementState* state = stateOf(kind);
    // A kind whose tiers are all done has no state: nothing to show.
    if (!state || !tierOf(kind)) return std::nullopt;
    if (pick && (state->progress >= 1 || state->progress < 0.75)) return std::nullopt;
    return kind;
}

void AchievementBoard::show(bool pick, int kind) {
    if (sliding_) {
        waiting_.push_back({pick, kind});
        return;
    }
    layout->setVisible(true);
    auto chosen = chooseKind(pick, kind);
    if (!chosen) {
        hide();
        return;
    }
    const float w = gDesignSize.width;
    if (!inLevel()) layout->setPosition(parkedPosition());
    else if (IsTallFrame()) layout->setPosition({w / 2, gVisibleSize.height + 102});
    else layout->setPosition({gVisibleOrigin.x + w / 2, gVisibleSize.height + 102});
    fill(*chosen, tierReached(*chosen));
    fitBesideTabs();
    slide();
}

void AchievementBoard::fitBesideTabs() {
    auto bg = UILoader::seekNodeByName(layout, "Bg");
    if (!bg) return;
    float scale = 1;
    auto s = scene_.lock();
    auto map = s && !inLevel() ? std::dynamic_pointer_cast<WorldSceneUI>(s->ui) : nullptr;
    if (map && map->sideDlg && map->sideDlg->getParent()) {
        // Where the banner stops, as drawn at full size.
        const auto& panel = map->sideDlg;
        const engine::Size size = bg->getContentSize();
        const engine::Vec2 centre = layout->convertToWorldSpace({0, -slideDistance()});
        const float top = centre.y + size.height / 2, bottom = centre.y - size.height / 2;
        // The tabs where the panel parks (it may be out, or sliding, now).
        const engine::Vec2 parked = panel->getParent()->convertToWorldSpace(panel->parkingPoint());
        const engine::Vec2 now = panel->convertToWorldSpace({0, 0});
        float tabsLeft = centre.x + size.width / 2 + kTabGap;
        for (const auto& tab : {panel->messageBtn, panel->socialBtn, panel->achievementBtn, panel->settingBtn}) {
            if (!tab || !tab->isVisible()) continue;
            const engine::Vec2 lo = tab->convertToWorldSpace({0, 0}) - now + parked;
            const engine::Vec2 hi =
                tab->convertToWorldSpace({tab->getContentSize().width, tab->getContentSize().height}) - now + parked;
            if (hi.y < bottom || lo.y > top) continue;
            tabsLeft = std::min(tabsLeft, lo.x);
        }
        const float room = 2 * (tabsLeft - kTabGap - centre.x);
        if (room < size.width) scale = std::max(kNarrowest, room / size.width);
    }
    bg->setScale(scale);
    bg->setPositionY(bg->getContentSize().height / 2 * (1 - scale));
}

void AchievementBoard::hide() { layout->setVisible(false); }

void AchievementBoard::fill(int kind, int tierIndex) {
    const AchievementTier* tier = gAchievementConfig.tier(kind, tierIndex);
    const AchievementState* state = stateOf(kind);
    if (!tier || !state) return;
    SafeSetString(UILoader::seekNodeByName(layout, "AchievementName"), tier->Name);
    SafeSetString(UILoader::seekNodeByName(layout, "AchievementDesc"), tier->Desc);
    if (auto bar = UILoader::seek<engine::ui::LoadingBar>(layout, "ProgressBar"))
        bar->setPercent(static_cast<float>(std::clamp(state->progress * 100, 0.0, 100.0)));
    SafeSetString(UILoader::seekNodeByName(layout, "ProgressLabel"),
                  whole(state->collected.number(0)) + "/" + whole(tier->ObjectAmount));
    if (auto holder = UILoader::seekNodeByName(layout, "ImageNode")) {
        // One icon at a time: the last showing's goes.
        holder->removeAllChildren();
        holder->addChild(engine::Sprite::createWithSpriteFrameName(tier->ObjectIcon + ".png"));
    }
    SafeSetString(UILoader::seekNodeByName(layout, "AwardNum"), "x" + std::to_string(tier->RewardAmount));
    if (auto receive = UILoader::seek<engine::ui::Button>(layout, "ReceiveBtn")) {
        receive->loadTextures(tier->RewardIcon + ".png", tier->RewardIcon + ".png", tier->RewardIcon + "green.png",
                              engine::ui::TextureSource::SpriteFrame);
        receive->setBright(false);
    }
}

void AchievementBoard::slide() {
    sliding_ = true;
    const float d = slideDistance();
    std::weak_ptr<AchievementBoard> weak = std::static_pointer_cast<AchievementBoard>(shared_from_this());
    layout->stopAllActions();
    layout->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kSlideIn, {0, -d}), engine::DelayTime::create(kShown),
         engine::MoveBy::create(kSlideOut, {0, d}), engine::Hide::create(), engine::CallFunc::create([weak] {
             auto self = weak.lock();
             if (!self) return;
             self->sliding_ = false;
             if (self->waiting_.empty()) return;
             auto [pick, kind] = self->waiting_.front();
             self->waiting_.pop_front();
             self->show(pick, kind);
         })}));
}
