// The flag's walk to the next level or to an episode's lock, with the map
// following it and the walk's touch mask up until the walk's end.
#include <algorithm>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Lib/Log.h"
#include "MaskLayer.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"

namespace {

constexpr float kWalkTime = 0.8f;

}  // namespace

int WorldScene::getLockNum(int level) { return (level - 45) / 15 + 1; }

void WorldScene::putForwardMask() {
    auto host = mapUI();
    if (!host || host->forwardMaskLayer) return;
    auto mask = MaskLayer::create(0, true);
    host->addChild(mask, 50);
    host->forwardMaskLayer = mask;
}

void WorldScene::ProcessUserFlag() {
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    if (auto& flag = GlobalData.UserFlag) {
        flag->stopAllActions();
        flag->setScale(1);
        flag->setAnchorPoint({0.5f, 0.5f});
        flag->setPosition(mapNode->flagPosForLevel(std::max(1, level - 1)));
        flag->setVisible(true);
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        flag->runAction(engine::Sequence::create(
            {engine::DelayTime::create(2.5f * static_cast<float>(achievementNum)), engine::CallFunc::create([weak] {
                 if (auto self = weak.lock()) self->doMoveForward();
             })}));
    }
    achievementNum = 0;
}

void WorldScene::followFlag(float rise) {
    // Re-centred on where the walk takes the view: |MapY| grows as the map
    // moves up.
    mapNode->preloadMap(static_cast<float>(UserData.num("MapY")) - rise - 50);
    mapNode->stopAllActions();
    mapNode->setPosition(static_cast<float>(UserData.num("MapX")), static_cast<float>(UserData.num("MapY")));
    if (!GlobalData.UserFlag) return;
    // The follow keeps the map within (0, 1) and (mapWidth, mapHeight + 80)
    // of the visible part of the screen: where the fit shows less than the
    // whole design (a 4:3 tablet), the bounds widen by what is cut off, so
    // the map's bottom still meets the visible bottom.
    const auto win = engine::Director::instance().getWinSize();
    const engine::Rect bounds{{-gVisibleOrigin.x, 1 - gVisibleOrigin.y},
                              {mapNode->mapWidth + (win.width - gVisibleSize.width),
                               mapNode->mapHeight + 80 + (win.height - gVisibleSize.height)}};
    mapNode->runAction(engine::Follow::create(GlobalData.UserFlag, bounds));
}

void WorldScene::doMoveForward() {
    // Every walk holds touches off the map until the dialog at its end is
    // up, also the walks that start from a dialog's buttons.
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    lvToEnter = level;
    auto& flag = GlobalData.UserFlag;
    if (flag) {
        flag->stopAllActions();
        flag->setScale(1);
        flag->setVisible(true);
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        flag->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kWalkTime, mapNode->flagPosForLevel(level)), engine::CallFunc::create([weak] {
                 if (auto self = weak.lock()) self->mapFollowCallback();
             })}));
    }
    const float rise = mapNode->flagPosForLevel(level).y - mapNode->flagPosForLevel(std::max(1, level - 1)).y;
    followFlag(rise);
    GlobalData["MoveForward"] = false;
    UserData.saveInt("LastLevel", "LastLevel", level, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    if (!flag) mapFollowCallback();
}

void WorldScene::mapFollowCallback() {
    mapNode->stopAllActions();
    UserData["MapX"] = mapNode->getPositionX();
    UserData["MapY"] = mapNode->getPositionY();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    mapNode->showLvOpenEffect(level);
    std::weak_ptr<Map> map = mapNode;
    runAction(engine::Sequence::create({engine::DelayTime::create(0.8f), engine::CallFunc::create([map] {
                                            if (auto m = map.lock()) m->showCurrentLv();
                                        }),
                                        engine::DelayTime::create(0.2f), engine::CallFunc::create(StartFlagBobbing)}));
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    if (mapFollowEnterLevelEntry) unschedule(mapFollowEnterLevelEntry);
    mapFollowEnterLevelEntry = scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->mapFollowEnterLevel();
        },
        1.2f);
}

void WorldScene::mapFollowEnterLevel() {
    mapFollowEnterLevelEntry = 0;
    keyboard_enabled = true;
    // The walk's end is no tap: a drag left over from before the walk must
    // not keep the entry from opening (and the walk's mask from going).
    touchMoved = false;
    if (auto host = mapUI()) host->doLvEnter(lvToEnter);
}

void WorldScene::moveToLock(int lock) {
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    auto host = mapUI();
    const bool haveLock = lock >= 1 && lock < static_cast<int>(GlobalData.MapLock.size()) &&
                          GlobalData.MapLock[static_cast<size_t>(lock)].lock;
    auto& flag = GlobalData.UserFlag;
    if (!haveLock || !flag) {
        Log::w("WorldScene: no lock %d to walk to", lock);
        if (host) host->showDialog("NewEpisodeStartDlg");
        GlobalData["MoveForward"] = false;
        return;
    }
    flag->stopAllActions();
    flag->setScale(1);
    flag->setAnchorPoint({0.5f, 0.5f});
    flag->setPosition(mapNode->flagPosForLevel(level));
    flag->setVisible(true);
    std::weak_ptr<WorldSceneUI> weakHost = host;
    flag->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kWalkTime, mapNode->flagPosForLock(lock)), engine::CallFunc::create([weakHost] {
             if (auto h = weakHost.lock()) h->showDialog("NewEpisodeStartDlg");
         })}));
    followFlag(mapNode->flagPosForLock(lock).y - mapNode->flagPosForLevel(level).y);
    GlobalData["MoveForward"] = false;
}
