/*
 * Prepares and clears the state of a level, and gives the other rules their view and their
 * coloured bubbles. create seeds the random generator and binds the layer; initGameData then loads
 * the level file, resets the state and derives the starting values from the file. Later makeBubble
 * decodes a bubble code and takes its colour from dealColour, which works on the colour bag and
 * group table that the reset emptied. The layer and view bindings outlive a reset.
 */
#include "GameScene/GameLogic.h"

#include <cmath>
#include <string>

#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/UserData.h"
#include "GameScene/ColorBag.h"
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

// Needs a pool that is not empty. With 50 dots at positions 1 to 50, one call leaves positions 2
// to 51, and the returned dot stands at 51.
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
    // For example, 1700123456 gives "123456", reversed "654321"; the fastest digit leads, so
    // starts a second apart get seeds far apart.
    std::string digits = std::to_string(seconds);
    std::string lastSix = digits.size() > 6 ? digits.substr(digits.size() - 6) : digits;
    std::string reversed(lastSix.rbegin(), lastSix.rend());
    engine::Random::seed(std::stoull(reversed));
    scene = levelLayer;
    // A new level: no view until its scene binds one.
    view_.reset();
    return *this;
}

// Assigning a fresh object restores the initialisers in the header, so a new field needs no line
// here unless it must survive, as the two bindings do.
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
    // The reset waits until the file has loaded, so a refused level leaves the old state whole;
    // level and levelData are set after it because it would wipe them.
    reset();
    level = lv;
    levelData = std::move(*load.data);
    playMusic();
    ballNum = levelData.BallNum;
    for (int c = 1; c <= levelData.ColorNum; ++c) bubbleColorSet.insert(c);
    for (int i = 1; i <= 4; ++i) {
        SkillBottle& bottle = skillBottles[static_cast<size_t>(i - 1)];
        bottle.active = levelData.Skill[static_cast<size_t>(i - 1)] == 1;
        if (!bottle.active) continue;
        skillList.push_back(i);
        bottle.chargeNeedNum = levelData.SkillChargeNum[static_cast<size_t>(i - 1)];
    }
    // At least 1, so a zero third threshold cannot divide by zero. Thresholds 3000, 6000 and 10000
    // give marks at 0.3, 0.6 and 1.
    const double s3 = std::max(1, levelData.Star3Score);
    p1 = levelData.Star1Score / s3;
    p2 = levelData.Star2Score / s3;
    p3 = 1;
    lvTotalRowNum = currentRowTotal = GetLevelTotalRowNum();
    groupColorTable.clear();
    // Compared before the life is taken, so the time is stamped only when the player comes in with
    // full lives.
    if (UserData.get("Life") == UserData.get("LifeTotal")) {
        UserData.saveInt("LifeConsumeTime", "LifeConsumeTime", static_cast<long long>(engine::clock::now()));
    }
    if (!UserData.on("UnlimitedLife") && !UserData.on("UnlimitedLifeForever")) LifeManager::addUserLife(-1);
    GameAnim::Create(scene.lock());
    GlobalData["LevelFirstPass"] = false;
    return true;
}

// The reference does not keep the view alive, so fetch it for each use instead of storing it.
LevelView& GameLogicObject::view() const {
    // The HUD goes with its scene; the rules may still run a frame after.
    if (auto v = view_.lock()) return *v;
    return NullLevelView::instance();
}

std::optional<int> GameLogicObject::GetRandomSkill() const {
    const int skill = drawSkill(skillList);
    if (skill < 1) return std::nullopt;
    return skill;
}

// Not a plain query: the bag rule makes a draw, and the first bubble of a group also stores its
// colour. Call it once per bubble made.
int GameLogicObject::dealColour(long long code) {
    auto decoded = decodeBubbleCode(code);
    // An invalid code makes a plain bubble from the bag (Bubble logs it).
    const ColorRule rule = decoded.bubble ? decoded.bubble->colorRule : ColorRule::Bag;
    switch (rule) {
        case ColorRule::Fixed: return decoded.bubble->color;
        case ColorRule::Bag: return drawFromColorBag(countColorSet, bubbleColorSet, levelData.ColorNum);
        case ColorRule::Group: {
            const int key = decoded.bubble->groupKey;
            if (auto it = groupColorTable.find(key); it != groupColorTable.end()) return it->second;
            return groupColorTable[key] = drawFromColorBag(countColorSet, bubbleColorSet, levelData.ColorNum);
        }
        case ColorRule::None: break;
    }
    return NO_COLOR;
}

BubblePtr GameLogicObject::makeBubble(long long code, int row, int col, const std::shared_ptr<engine::Node>& parent,
                                      int z, engine::Vec2 at) {
    auto b = Bubble::create(code, dealColour(code), row, col, parent, z, at.x, at.y);
    auto decoded = decodeBubbleCode(code);
    // An invalid code counts as a plain bubble here as in dealColour, so it never notes a cloud
    // cell.
    const BubbleType kind = decoded.bubble ? decoded.bubble->kindType : BubbleType::BUBBLE;
    if (kind == BubbleType::COLOR_CLOUD_BUBBLE || kind == BubbleType::CLOUD_BUBBLE) cloudBubbleList.push_back({row, col});
    return b;
}
