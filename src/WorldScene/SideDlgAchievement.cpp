// The side panel's achievements tab: the list of each kind's current tier,
// the claims and the badge on the tab button.
//
// Rows live in the view's inner container, inside the panel's scaled layout,
// so they are placed in the view's own units: centred at half the view's
// width, one pitch apart from the top. A row that slides in starts one view
// width to the left and moves to its place, on every frame shape.

#include <algorithm>
#include <cmath>

#include "Common/AchievementManager.h"
#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"

namespace {

const char* const kRowLayout = "WorldScene/AchievementPanel.csb";
constexpr float kClaimPause = 0.4f, kRowSlide = 0.2f, kMovePause = 0.2f, kSlideInPause = 0.3f, kSlideOutBy = 500;

int currentTier(int kind) { return static_cast<int>(UserData.integer("Achievement" + std::to_string(kind))); }

const AchievementState* stateOf(int kind, int tier) {
    auto k = GlobalData.UserAchievements.find(kind);
    if (k == GlobalData.UserAchievements.end()) return nullptr;
    auto t = k->second.find(tier);
    return t == k->second.end() ? nullptr : &t->second;
}

std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v + 1e-9))); }

}  // namespace

void SideDlg::sortRank(std::vector<RankEntry>& entries) {
    // Largest progress first; equal progress keeps the kinds in order, so the
    // rows and their buttons' indices come out the same after every sort.
    std::stable_sort(entries.begin(), entries.end(), [](const RankEntry& a, const RankEntry& b) {
        if (a.progress != b.progress) return a.progress > b.progress;
        return a.tag < b.tag;
    });
}

engine::Vec2 SideDlg::rowPlace(int index) const {
    const float h = std::max(viewHeight_, static_cast<float>(rank.size()) * profileHeight);
    return {viewWidth_ / 2, h - static_cast<float>(index) * profileHeight + profileHeight / 2 - 2};
}

void SideDlg::initAchievement() {
    ++listGeneration_;
    if (!achievementView) return;
    viewWidth_ = achievementView->getContentSize().width;
    viewHeight_ = achievementView->getContentSize().height;
    if (auto probe = engine::ui::loadLayout(kRowLayout)) {
        auto bg = UILoader::seekNodeByName(probe, "Bg");
        profileHeight = (bg ? bg->getContentSize().height * bg->getScaleY() : 0) + 20;
    }

    achievementView->removeAllChildren();
    rank.clear();
    for (int k = 1; k <= gAchievementConfig.kindCount(); ++k) {
        if (const AchievementState* s = stateOf(k, currentTier(k))) rank.push_back({k, s->progress});
    }
    sortRank(rank);
    const float h = std::max(viewHeight_, static_cast<float>(rank.size()) * profileHeight);
    achievementView->setInnerContainerSize({viewWidth_, h});
    achievementList.clear();
    for (int i = 1; i <= static_cast<int>(rank.size()); ++i) SetOneAchievement(i);
    achievementView->jumpToTop();
}

void SideDlg::SetOneAchievement(int index, bool slideIn) {
    if (!achievementView || index < 1 || index > static_cast<int>(rank.size())) return;
    const int k = rank[static_cast<size_t>(index - 1)].tag;
    const int t = currentTier(k);
    const AchievementTier* tier = gAchievementConfig.tier(k, t);
    const AchievementState* state = stateOf(k, t);
    if (!tier || !state || UserData.get(AchievementManager::flagField(k, t, "Rewarded")).isTrue()) return;

    AchievementRow row;
    auto node = engine::ui::loadLayout(kRowLayout);
    row.node = node;
    engine::Vec2 at = rowPlace(index);
    if (slideIn) at.x -= viewWidth_;
    node->setPosition(at);
    auto in = [&](const char* name) { return UILoader::seekNodeByName(node, name); };
    row.nameLabel = in("AchievementName");
    row.descLabel = in("AchievementDesc");
    row.progressLabel = in("ProgressLabel");
    row.progressBar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(in("ProgressBar"));
    row.imageNode = in("ImageNode");
    row.awardNumLabel = in("AwardNum");
    row.receiveBtn = std::dynamic_pointer_cast<engine::ui::Button>(in("ReceiveBtn"));
    row.check = in("Check");
    row.doneImg = in("AchievementDoneImg");
    row.doneLabel = in("LabelDone");

    SafeSetString(row.nameLabel, tier->Name);
    SafeSetString(row.descLabel, tier->Desc);
    SafeSetString(row.progressLabel, whole(state->collected.number(0)) + "/" + whole(tier->ObjectAmount));
    SafeSetString(row.awardNumLabel, "x" + std::to_string(tier->RewardAmount));
    SafeSetString(row.doneLabel, gLanguage["Done"]);
    SafeSetVisible(row.doneLabel, false);
    if (row.progressBar)
        row.progressBar->setPercent(static_cast<float>(std::clamp(state->progress * 100, 0.0, 100.0)));
    if (row.imageNode) row.imageNode->addChild(engine::Sprite::createWithSpriteFrameName(tier->ObjectIcon + ".png"));
    SafeSetVisible(row.check, false);

    row.achievementNum = k;
    row.achievementLevel = t;
    row.rank = index;
    const bool reached = state->progress >= 1;
    if (row.receiveBtn) {
        row.receiveBtn->loadTextures(tier->RewardIcon + ".png", tier->RewardIcon + ".png",
                                     tier->RewardIcon + "green.png", engine::ui::TextureSource::SpriteFrame);
        // Touches go on to the list, so a drag that starts on a button scrolls.
        row.receiveBtn->setSwallowTouches(false);
        std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
        Action::bindClick(row.receiveBtn, [weak, k] {
            if (auto self = weak.lock()) self->getReward(k);
        });
        row.receiveBtn->setTouchEnabled(reached);
        row.receiveBtn->setBright(!reached);
    }
    SafeSetVisible(row.doneImg, reached);
    achievementView->addChild(node);
    achievementList[k] = row;
}

void SideDlg::getReward(int kind) {
    auto found = achievementList.find(kind);
    if (found == achievementList.end() || found->second.deleted) return;
    AchievementRow& row = found->second;
    const int t = row.achievementLevel;
    // The claim is saved (tier rewarded, the kind moved on, flushed) and the
    // reward given before anything moves: the row's slides below only show
    // it, and a second tap finds the tier no longer claimable.
    const AchievementClaim claim = AchievementManager::claimReward(kind, t);
    auto h = host();
    if (claim.outcome == AchievementClaim::Outcome::LivesFull) {
        if (h) h->showInfoDlg(gLanguage["LifeFull"]);
        return;
    }
    if (claim.outcome != AchievementClaim::Outcome::Claimed) return;
    if (claim.reward == "Diamond" && h) h->provideDiamond(claim.amount);
    if (claim.reward == "Life")
        if (auto map = std::dynamic_pointer_cast<WorldSceneUI>(h)) map->updateUI();

    if (row.receiveBtn) {
        row.receiveBtn->setVisible(false);
        row.receiveBtn->setTouchEnabled(false);
    }
    SafeSetVisible(row.check, true);
    SafeSetVisible(row.doneLabel, true);
    PlayEffect(Res::BoosterReceiveEffect);
    getAchievements();

    // The step runs on the panel, not on the row: a rebuilt list (which
    // already shows the claim) only skips the animation.
    const int generation = listGeneration_;
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    delayCall(kClaimPause, [weak, kind, t, generation, reached = claim.newlyAchieved] {
        auto self = weak.lock();
        if (!self) return;
        self->updateAchievementFunc(reached);
        if (generation == self->listGeneration_) self->reflowAfterClaim(kind, t);
        self->getAchievements();
    }, shared_from_this());
}

void SideDlg::reflowAfterClaim(int kind, int claimedTier) {
    auto found = achievementList.find(kind);
    if (found == achievementList.end()) return;
    auto old = found->second.node;
    found->second.deleted = true;
    if (old) {
        old->stopAllActions();
        old->runAction(engine::Sequence::create({engine::MoveBy::create(kRowSlide, {kSlideOutBy, 0}),
                                                 engine::CallFunc::create([old] { delSelf(old); })}));
    }
    achievementList.erase(found);

    auto entry = std::find_if(rank.begin(), rank.end(), [kind](const RankEntry& e) { return e.tag == kind; });
    if (entry == rank.end()) return;
    const AchievementState* next = stateOf(kind, claimedTier + 1);
    const bool nextListed = next && gAchievementConfig.tier(kind, claimedTier + 1);
    if (nextListed) entry->progress = next->progress;
    else rank.erase(entry);
    sortRank(rank);
    if (achievementView)
        achievementView->setInnerContainerSize(
            {viewWidth_, std::max(viewHeight_, static_cast<float>(rank.size()) * profileHeight)});

    layOutRows(kMovePause);
    if (!nextListed) return;
    for (int j = 1; j <= static_cast<int>(rank.size()); ++j) {
        if (rank[static_cast<size_t>(j - 1)].tag != kind) continue;
        SetOneAchievement(j, true);
        auto row = achievementList.find(kind);
        if (row == achievementList.end()) break;
        row->second.node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kSlideInPause), engine::MoveTo::create(kRowSlide, rowPlace(j))}));
        break;
    }
}

void SideDlg::layOutRows(float delay) {
    // Every listed row goes to the place of its index in the current order,
    // and its button carries that index: rows and buttons always agree, also
    // when claims follow each other faster than the rows move.
    for (int i = 1; i <= static_cast<int>(rank.size()); ++i) {
        auto row = achievementList.find(rank[static_cast<size_t>(i - 1)].tag);
        if (row == achievementList.end() || row->second.deleted || !row->second.node) continue;
        row->second.rank = i;
        const engine::Vec2 to = rowPlace(i);
        if (row->second.node->getPosition() == to) continue;
        row->second.node->stopAllActions();
        row->second.node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::MoveTo::create(kRowSlide, to)}));
    }
}

void SideDlg::getAchievements() {
    const int n = AchievementManager::getAchievementAchievedNum();
    SafeSetVisible(achievementNumBg, n > 0);
    if (n > 0) SafeSetString(achievementNumLabel, std::to_string(n));
}

void SideDlg::updateAchievementFunc(const std::vector<int>& reached) {
    if (reached.empty()) return;
    if (auto map = std::dynamic_pointer_cast<WorldSceneUI>(host())) map->achievementBoardList(reached);
}
