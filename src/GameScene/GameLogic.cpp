#include "GameScene/GameLogic.h"

#include <cmath>
#include <string>

#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/UserData.h"
#include "GameScene/GameAnim.h"
#include "Lib/Log.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Random.h"

GameLogicObject GameLogic;

std::shared_ptr<GuideDot> GuideDot::create(const std::string& frame) {
    auto d = std::make_shared<GuideDot>();
    d->setSpriteFrame(frame);
    return d;
}

GuideDot& DotPool::recycle() {
    GuideDotPtr d = dots.front();
    dots.pop_front();
    ++first;
    dots.push_back(d);
    return *d;
}

GameLogicObject& GameLogicObject::create(const std::shared_ptr<engine::Node>& levelLayer) {
    // The last six digits of the epoch seconds, read from the last one.
    auto seconds = static_cast<long long>(std::floor(engine::clock::now()));
    std::string digits = std::to_string(seconds);
    std::string lastSix = digits.size() > 6 ? digits.substr(digits.size() - 6) : digits;
    std::string reversed(lastSix.rbegin(), lastSix.rend());
    engine::Random::seed(std::stoull(reversed));
    scene = levelLayer;
    // A new level: no view until its scene binds one.
    view_.reset();
    return *this;
}

void GameLogicObject::reset() {
    auto keep = scene;
    auto keepView = view_;
    *this = GameLogicObject();
    scene = keep;
    view_ = keepView;
}

bool GameLogicObject::initGameData(int lv) {
    LevelLoad load = loadLevelFile(lv);
    if (!load.data) {
        loadError = load.error;
        Log::e("%s", load.error.c_str());
        return false;
    }
    reset();
    level = lv;
    levelData = std::move(*load.data);
    playMusic();
    ballNum = levelData.BallNum;
    for (int c = 1; c <= levelData.ColorNum; ++c) bubbleColorSet.insert(c);
    for (int i = 1; i <= 4; ++i)
        if (levelData.Skill[static_cast<size_t>(i - 1)] == 1) skillList.push_back(i);
    lvTotalRowNum = currentRowTotal = GetLevelTotalRowNum();
    groupColorTable.clear();
    if (UserData.get("Life") == UserData.get("LifeTotal")) {
        UserData.saveInt("LifeConsumeTime", "LifeConsumeTime", static_cast<long long>(engine::clock::now()));
    }
    if (!UserData.on("UnlimitedLife") && !UserData.on("UnlimitedLifeForever")) LifeManager::addUserLife(-1);
    GameAnim::Create(scene.lock());
    GlobalData["LevelFirstPass"] = false;
    return true;
}

LevelView& GameLogicObject::view() const {
    // The HUD goes with its scene; the rules may still run a frame after.
    if (auto v = view_.lock()) return *v;
    return NullLevelView::instance();
}

std::optional<int> GameLogicObject::GetRandomSkill() const {
    if (skillList.empty()) return std::nullopt;
    return skillList[static_cast<size_t>(engine::Random::range(0, static_cast<long long>(skillList.size()) - 1))];
}
