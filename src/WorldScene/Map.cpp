/*
 * Builds the level map as one node kept in gMapNode and keeps it in step with the player's
 * progress and the view. Buttons and locks are placed once from position tables; refreshButtons()
 * then opens buttons and adds stars and numbers from gLevelList. The background is a sliding
 * window of pictures: preloadMap() works out the current frame from the map's offset, requests its
 * neighbours in the background and frees distant ones, while addVisibleMap() loads the window at
 * once. mapTable records which frames are held or requested. currentId links the two calls, so
 * preloadMap() has to run before addVisibleMap().
 */
#include "WorldScene/Map.h"

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/MapButtonPos.h"
#include "Facebook/FacebookHelper.h"
#include "Facebook/FriendPicture.h"
#include "Lib/NativeBridge.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr const char* kSheet = "Tex/stageui.plist";
constexpr const char* kDigits = "Fonts/dtgk_shuzi.png";
constexpr float kBtnScale = 0.95f;
// The social network's profile pictures are this many pixels square.
constexpr float kProfilePictureSide = 50;
// The drawing order within the map: the background lies behind everything else at -1, numbers
// stand one step above buttons so a neighbouring button cannot cover them, and the player's flag
// is in front.
constexpr int kBtnZ = 10, kLabelZ = 11, kCloudZ = 11, kFlagZ = 20, kFrameZ = -1, kGlowZ = 10;
// Frames held on each side of the current one.
constexpr int kHeldAround = 3;
// The band of shown buttons around the view's bottom edge.
constexpr float kShowBelow = 1000, kShowAbove = 2200;
// The flag stands this far above a button.
constexpr float kFlagRise = 80;
// Where a passed level's stars stand from its button's centre, and where
// the developer's opening of every level puts them.
constexpr Map::StarPlaces kStars{{{-22, 42, 0.8f, -35}, {0, 50, 0.85f, 0}, {22, 42, 0.8f, 35}}};
constexpr Map::StarPlaces kOpenAllStars{{{-25, 40, 0.95f, -35}, {0, 50, 1, 0}, {25, 40, 0.95f, 35}}};

int frameCount() { return static_cast<int>(Config.integer("MAP_FRAME")); }


std::shared_ptr<engine::Label> makeNumberLabel(int level) {
    // The digit picture is cut into cells of 20 by 28 pixels whose first cell stands for the full
    // stop. By character code the digit 0 is therefore the third cell.
    auto label = engine::Label::createWithCharMap(kDigits, 20, 28, '.');
    label->setString(std::to_string(level));
    label->setAnchorPoint({0.5f, 0.5f});
    // Large enough to read which level is which at a glance, also through
    // the current level's glow.
    label->setScale(1.3f);
    return label;
}

// A point relative to a button's centre, in the button's own space.
engine::Vec2 fromCentre(const engine::Node& btn, float dx, float dy) {
    // A child's position counts from the button's lower left corner, hence the half sizes. On a
    // button of 100 by 80, an offset of (0, -25) becomes (50, 15).
    auto s = btn.getContentSize();
    return {s.width / 2 + dx, s.height / 2 + dy};
}

}  // namespace

// The hard flag picks the family of pictures and the mode picks the ending, 1 for Pet and 2 for
// any other mode. The first name of each pair is the open look and the second the dimmed one.
LvBtnPictures LvBtnPicturesFor(bool hard, const std::string& mode) {
    const bool pet = mode == "Pet";
    if (hard) return pet ? LvBtnPictures{"dtgk_ludian_hard_1.png", "dtgk_ludian_hard2_1.png"}
                         : LvBtnPictures{"dtgk_ludian_hard_2.png", "dtgk_ludian_hard2_2.png"};
    return pet ? LvBtnPictures{"dtgk_ludian_guoguan_1.png", "dtgk_ludian_weikaiqi_1.png"}
               : LvBtnPictures{"dtgk_ludian_guoguan_2.png", "dtgk_ludian_weikaiqi_2.png"};
}

std::shared_ptr<Map> Map::createMap() {
    auto map = std::make_shared<Map>();
    map->setAnchorPoint({0, 0});
    return map;
}

// The buttons must exist before initMap(), because its call to preloadMap() decides which of them
// are visible. The map is also owned by a shared pointer before either call, as both use
// shared_from_this().
void BuildMapNode() {
    auto map = Map::createMap();
    gMapNode = map;
    map->initMapBtns();
    map->initMap();
}

// Null before the map has been built, or when gMapNode holds a node of another type.
std::shared_ptr<Map> Map::instance() { return std::dynamic_pointer_cast<Map>(gMapNode); }

// Gives the height of a frame's centre, since sprites are placed by their middle. The first frame
// has its own height and the rest share one. With heights of 1000 and 800, frame 1 is centred at
// 500, frame 2 at 1400 and frame 3 at 2200.
float Map::getMapYById(int id) {
    if (id <= 1) return static_cast<float>(Config.integer("FIRST_MAP_HEIGHT")) / 2;
    const float first = static_cast<float>(Config.integer("FIRST_MAP_HEIGHT"));
    const float common = static_cast<float>(Config.integer("COMMON_MAP_HEIGHT"));
    return first + common * static_cast<float>(id - 1) - common / 2;
}

float Map::getMapFrameHeightById(int id) {
    return static_cast<float>(id == 1 ? Config.integer("FIRST_MAP_HEIGHT") : Config.integer("COMMON_MAP_HEIGHT"));
}

std::string Map::frameFile(int id) { return "Tex/map/images/map" + std::to_string(id) + ".png"; }

// The map moves down to bring a higher button into view, so the result is negative for buttons
// above the offset. With a button at 1500 and an offset of 500 it is -1000. A level with no button
// gives 0.
float Map::mapYForLevel(int level) {
    auto it = LvBtnInfo.find(level);
    if (it == LvBtnInfo.end()) return 0;
    return -static_cast<float>(it->second.y - ButtonMapOffset);
}

// --- buttons -------------------------------------------------------------

void Map::initMapBtns() {
    auto& frames = engine::SpriteFrameCache::instance();
    if (!frames.isSheetLoaded(kSheet)) frames.addSpriteFramesWithFile(kSheet);
    // The click handlers hold the map weakly. The map owns its buttons and they own the handlers,
    // so a strong pointer here would form a ring that keeps the map alive for good.
    std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
    for (const auto& [lv, row] : LvBtnInfo) {
        auto pics = LvBtnPicturesFor(Config.isHardLevel(lv), GameModes.mode(lv));
        auto btn = std::make_shared<LvBtn>();
        // The pressed look is the normal picture again; the third picture is the one shown when
        // setButtonOpen() turns the brightness off.
        btn->loadTextures(pics.normal, pics.normal, pics.dimmed, engine::ui::TextureSource::SpriteFrame);
        btn->lv = lv;
        btn->setName("LvBtn" + std::to_string(lv));
        btn->setPosition(static_cast<float>(row.x), static_cast<float>(row.y));
        btn->setScale(kBtnScale);
        // A plain copy for the handler, since a lambda could not capture a structured binding
        // before C++20.
        const int level = lv;
        Action::bindClick(btn, [weak, level] {
            if (auto self = weak.lock()) self->onLvBtnReleased(level);
        });
        addChild(btn, kBtnZ);
        lvBtnList[lv] = btn;
    }
    for (const auto& [n, row] : LockBtnInfo) {
        auto lock = engine::ui::Button::create("xingxingjiesuo.png", "xingxingjiesuo.png", "xingxingjiesuo.png",
                                               engine::ui::TextureSource::SpriteFrame);
        lock->setName("Lock" + std::to_string(n));
        lock->setPosition(static_cast<float>(row.x), static_cast<float>(row.y));
        addChild(lock, kBtnZ);
        // Locks count from 1 and slot 0 is not used. With 10 slots the numbers 1 to 9 are kept. A
        // lock outside that range still stands on the map, but flagPosForLock() cannot find it.
        if (n >= 1 && n < static_cast<int>(GlobalData.MapLock.size()))
            GlobalData.MapLock[static_cast<size_t>(n)].lock = lock;
        else
            Log::w("Map: lock %d has no slot in MapLock", n);
    }
    // Numbers made now belong to the map, so they are drawn above every
    // button and hidden with theirs by preloadMap.
    refreshButtons(true);
}

// Brings the buttons in line with gLevelList. It can be called again and again, because stars and
// numbers that are already there are skipped. A button whose level has no row stays as it was, and
// a locked one is dimmed and gets neither stars nor number.
void Map::refreshButtons(bool building) {
    for (auto& [lv, btn] : lvBtnList) {
        if (!gLevelList.has(lv)) continue;
        const auto& row = gLevelList[lv];
        if (row.locked) {
            setButtonOpen(*btn, false);
            continue;
        }
        setButtonOpen(*btn, true);
        if (row.passed) addStars(*btn, row.star, kStars);
        // A number made later becomes the button's child, so it is placed in the button's space
        // and shown, hidden and scaled along with it. One made while building is placed in the
        // map's space instead.
        if (!building) {
            addLabelToButton(*btn);
        } else if (!btn->labelAdded) {
            auto label = makeNumberLabel(lv);
            label->setPosition(btn->getPositionX(), btn->getPositionY() - 25);
            addChild(label, kLabelZ);
            btn->label = label;
            btn->labelAdded = true;
        }
    }
}

// The look and the touch are switched together, so a dimmed button does not react and a bright one
// does.
void Map::setButtonOpen(LvBtn& btn, bool open) {
    btn.setBright(open);
    btn.setTouchEnabled(open);
}

void Map::addStars(LvBtn& btn, int stars, const StarPlaces& places) {
    std::shared_ptr<engine::Sprite>* slots[3] = {&btn.star1, &btn.star2, &btn.star3};
    for (int k = 0; k < 3 && k < stars; ++k) {
        auto& slot = *slots[k];
        // A filled slot is kept, so a better result adds only what is missing: going from 1 star
        // to 3 creates the second and third. More than 3 is treated as 3.
        if (slot) continue;
        const auto& p = places[static_cast<size_t>(k)];
        slot = engine::Sprite::createWithSpriteFrameName("dtgk_xing_zhong.png");
        slot->setPosition(fromCentre(btn, p.dx, p.dy));
        slot->setScale(p.scale);
        slot->setRotation(p.rotation);
        btn.addChild(slot);
    }
}

void Map::addLabelToButton(LvBtn& btn) {
    // The flag covers both kinds of number, the map's own and the button's, so a level never gets
    // two.
    if (btn.labelAdded) return;
    auto label = makeNumberLabel(btn.lv);
    label->setPosition(fromCentre(btn, 0, -25));
    btn.addChild(label);
    btn.label = label;
    btn.labelAdded = true;
}

void Map::updateLvPoints() {
    // Has to come first: it dims the next level while that row is still locked, and the step below
    // then opens that button again.
    refreshButtons(false);
    const int level = static_cast<int>(UserData.integer("Level", 1));
    const int total = static_cast<int>(Config.integer("LEVEL_TOTAL"));
    // The comparison with the total keeps level + 1 within the game. If level 20 is passed and 21
    // is still locked, button 21 is opened and its row unlocked in memory.
    if (level < total && gLevelList.has(level) && gLevelList.has(level + 1) && gLevelList[level].passed &&
        gLevelList[level + 1].locked) {
        // A win at an episode gate, before the gate opens.
        if (auto it = lvBtnList.find(level + 1); it != lvBtnList.end()) setButtonOpen(*it->second, true);
        gLevelList[level + 1].locked = false;
    }
}

void Map::showCurrentLv() {
    const int level = static_cast<int>(UserData.integer("Level", 1));
    auto it = lvBtnList.find(level);
    if (it == lvBtnList.end()) return;
    auto& btn = *it->second;
    setButtonOpen(btn, true);
    // Lets the touch travel on to what lies beneath, so a drag that begins on the current level's
    // button can still reach the map.
    btn.setSwallowTouches(false);
    if (gLevelList.has(level)) gLevelList[level].locked = false;
    // The old glow goes before the new one is made, so one glow at most is on the map even when
    // this is called repeatedly.
    removeCurrentLvAnim();
    auto glow = engine::ParticleSystem::create("Particle/current_lv.plist");
    if (auto tex = engine::TextureCache::instance().addImage("Particle/guangquan4.png")) glow->setTexture(tex);
    glow->setLife(0.8f);
    // A duration of -1 keeps the emitter running without end; removeCurrentLvAnim() is what takes
    // it away.
    glow->setDuration(-1);
    glow->setEmissionRate(5);
    glow->setPositionType(engine::ParticlePositionType::Relative);
    glow->setPosition(btn.getPosition());
    addChild(glow, kGlowZ);
    currentLevelEmitter = glow;
    addLabelToButton(btn);
}

void Map::removeCurrentLvAnim() {
    if (!currentLevelEmitter) return;
    currentLevelEmitter->removeFromParent();
    currentLevelEmitter.reset();
}

// Adds the sound, the sparkle and the number, but does not open the button or change gLevelList;
// opening is left to the other methods.
void Map::showLvOpenEffect(int level) {
    auto it = lvBtnList.find(level);
    if (it == lvBtnList.end()) return;
    PlayEffect(Res::LevelOpenEffect);
    auto sparkle = engine::ParticleSystem::create("Particle/lv_open.plist");
    if (auto tex = engine::TextureCache::instance().addImage("Particle/xx2.png")) sparkle->setTexture(tex);
    sparkle->setPositionType(engine::ParticlePositionType::Relative);
    sparkle->setPosition(it->second->getPosition() + engine::Vec2{0, 24});
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, kGlowZ);
    addLabelToButton(*it->second);
}

// Opens level 1 in three places: the button, the row in memory and the saved L1Locked value. The
// flag then pops up and the glow follows.
void Map::openFirstLevel() {
    auto it = lvBtnList.find(1);
    if (it == lvBtnList.end()) return;
    setButtonOpen(*it->second, true);
    it->second->setSwallowTouches(false);
    if (gLevelList.has(1)) gLevelList[1].locked = false;
    GameSaver::saveBool("L1Locked", false);
    std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
    // The flag's entrance takes 0.4 + 0.2 + 0.1 = 0.7 s, so the glow at 0.8 s starts just after
    // the flag has settled.
    delayCall(0.8f, [weak] {
        if (auto self = weak.lock()) self->showCurrentLv();
    }, shared_from_this());
    auto& flag = GlobalData.UserFlag;
    if (!flag) return;
    // A bobbing left from before must end here: it would run on through the entrance, and the one
    // started at its end would be added on top.
    flag->stopAllActions();
    flag->setPosition(flagPosForLevel(1));
    flag->setScale(0);
    flag->setVisible(true);
    flag->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.f),
         engine::CallFunc::create(StartFlagBobbing)}));
}

// The flag rises 12 and sinks 12 again, one second each way. The moves are relative and cancel
// out, so it does not drift, but it has to stand in its place before this starts.
void StartFlagBobbing() {
    if (!GlobalData.UserFlag) return;
    GlobalData.UserFlag->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(1.f, {0, 12}), engine::MoveBy::create(1.f, {0, -12})})));
}

// An unknown level gives the origin, which callers cannot tell from a real position at that point.
engine::Vec2 Map::flagPosForLevel(int level) const {
    auto it = lvBtnList.find(level);
    if (it == lvBtnList.end()) return {};
    return it->second->getPosition() + engine::Vec2{0, kFlagRise};
}

engine::Vec2 Map::flagPosForLock(int lock) const {
    // Slot 0, numbers past the end and slots whose lock was not created give the origin.
    if (lock < 1 || lock >= static_cast<int>(GlobalData.MapLock.size()) || !GlobalData.MapLock[lock].lock) return {};
    return GlobalData.MapLock[lock].lock->getPosition() + engine::Vec2{0, kFlagRise};
}

// Rebuilds what stands on each button and makes it usable without changing the rows in gLevelList,
// so the recorded progress remains as it was.
void Map::openAllLevels() {
    const int current = static_cast<int>(UserData.integer("Level", 1));
    for (auto& [lv, btn] : lvBtnList) {
        btn->removeAllChildren();
        // The slots are emptied along with the children; otherwise addStars() would take the
        // removed stars for present ones and add none.
        btn->star1 = btn->star2 = btn->star3 = nullptr;
        // A number made with the map belongs to the map; the button's own
        // comes below.
        if (btn->label && btn->label->getParent() == this) btn->label->removeFromParent();
        btn->label = nullptr;
        // Without this reset addLabelToButton() would return at once and the button would stay
        // without a number.
        btn->labelAdded = false;
        const bool hard = Config.isHardLevel(lv);
        auto mode = engine::Sprite::createWithSpriteFrameName(GameModes.mode(lv) == "Pet" ? "dtgk_jiaoyin.png"
                                                                                         : "dtgk_xingxing.png");
        mode->setPosition(hard ? fromCentre(*btn, 2, 6) : fromCentre(*btn, 0, 12));
        btn->addChild(mode);
        setButtonOpen(*btn, true);
        if (lv == current) btn->setSwallowTouches(false);
        if (gLevelList.has(lv) && gLevelList[lv].passed) addStars(*btn, gLevelList[lv].star, kOpenAllStars);
        addLabelToButton(*btn);
    }
}

// Lasts until the next preloadMap(), which decides each button's visibility anew.
void Map::hideLevelBtns() {
    for (auto& [lv, btn] : lvBtnList) btn->setVisible(false);
}

void Map::onLvBtnReleased(int level) {
    auto s = scene.lock();
    // A button under a dialog's mask (which lets touches through on the
    // map) opens nothing: a second dialog would stack on the first.
    if (s && s->mapUI() && s->mapUI()->hasDlgActive()) return;
    if (!s || s->touchMoved) {
        // A drag that ended on a button opens nothing; doLvEnter would clear
        // the flag, so the next touch starts clean either way.
        if (s) s->touchMoved = false;
        return;
    }
    if (auto host = s->mapUI()) host->doLvEnter(level);
}

void Map::getUserProfileImage() {
    if (FacebookHelper::isFacebookLoggedIn() != true) return;
    const Value url = GlobalData.get("UserImageUrl");
    const Value id = GlobalData.get("FacebookID");
    auto holder = GlobalData.UserFlagImageNode;
    if (!holder || !url.isText() || !id.isText()) return;
    // Shown already; otherwise (nothing yet, or the placeholder of a
    // download that failed) asked again: the map's entry and each login
    // come here, and the picture cache answers at once once it has it.
    if (FriendPicture::hasPicture(holder)) return;
    holder->removeAllChildren();
    // Scales the picture's side to the platform: 50 becomes 42.5 on Android, 70 on iOS and the
    // Mac, and stays 50 elsewhere.
    const float scale = isAndroid() ? 0.85f : (isIOS() || isMac()) ? 1.4f : 1.f;
    FriendPicture::show(holder, id.text(), url.text(), kProfilePictureSide * scale);
}

// --- frames and the flag ---------------------------------------------------

bool Map::initMap() {
    // One entry more than there are frames, so that ids from 1 can index the table directly; entry
    // 0 stays empty.
    mapTable.assign(static_cast<size_t>(frameCount()) + 1, MapFrame{});
    preloadMap(static_cast<float>(UserData.num("MapY")));
    auto& frames = engine::SpriteFrameCache::instance();
    if (!frames.isSheetLoaded(kSheet)) frames.addSpriteFramesWithFile(kSheet);
    auto cloud = engine::Sprite::createWithSpriteFrameName("top_cloud.png");
    cloud->setName("Cloud");
    cloud->setPosition(static_cast<float>(Cloud.x), static_cast<float>(Cloud.y));
    addChild(cloud, kCloudZ);
    mapHeight = static_cast<float>(Config.integer("MAP_HEIGHT"));
    mapWidth = static_cast<float>(Config.integer("MAP_WIDTH"));
    // The flag lives in GlobalData and outlasts any one map. The first map loads it and later ones
    // take it over.
    if (!GlobalData.UserFlag) {
        auto flag = engine::ui::loadLayout("WorldScene/UserNode.csb");
        GlobalData.UserFlag = flag;
        GlobalData.UserFlagImageNode = UILoader::seekNodeByName(flag, "ImageNode");
        if (FacebookHelper::isFacebookLoggedIn() == true) getUserProfileImage();
    }
    GlobalData.UserFlag->setVisible(false);
    // A node has one parent at a time, so the flag leaves its former map before joining this one.
    // GlobalData's pointer keeps it alive in between.
    GlobalData.UserFlag->removeFromParent();
    addChild(GlobalData.UserFlag, kFlagZ);
    return true;
}

// Re-centres the window on an offset of the map. It sets currentId and which buttons are visible,
// and asks for up to three frames on each side. The current frame itself is not requested here;
// addVisibleMap() loads it.
void Map::preloadMap(float mapY) {
    if (mapTable.empty()) mapTable.assign(static_cast<size_t>(frameCount()) + 1, MapFrame{});
    const int count = frameCount();
    const float a = std::fabs(mapY);
    // An offset of 0 gives frame 1, 700 gives 2 and 1500 gives 4, since 1500 / 720 rounds up to 3.
    // The clamp keeps the id within the table at both ends of the map.
    currentId = std::clamp(static_cast<int>(std::ceil(a / 720.f)) + 1, 1, count);
    for (auto& [lv, btn] : lvBtnList) {
        const float y = btn->getPositionY();
        // At an offset of 3000 the buttons between 2000 and 5200 are shown.
        const bool shown = y > a - kShowBelow && y < a + kShowAbove;
        btn->setVisible(shown);
        if (btn->label) btn->label->setVisible(shown);
    }
    for (int i = 1; i <= kHeldAround; ++i) {
        if (currentId + i <= count) loadFrameAsync(currentId + i);
        if (currentId - i >= 1) loadFrameAsync(currentId - i);
    }
    // Every frame further than 3 away goes, not only those exactly 4 away:
    // after a jump (a walk, a restore) the frames left behind would otherwise
    // stay held until the view passed them again.
    for (int id = 1; id <= count; ++id)
        if (std::abs(id - currentId) > kHeldAround && mapTable[static_cast<size_t>(id)].added) freeFrame(id);
}

// Loads on the calling thread, the current frame first and then outward, so the view has its
// background when this returns, except for frames that are already loading in the background.
void Map::addVisibleMap() {
    if (mapTable.empty()) mapTable.assign(static_cast<size_t>(frameCount()) + 1, MapFrame{});
    const int count = frameCount();
    loadFrameNow(currentId);
    for (int i = 1; i <= kHeldAround; ++i) {
        if (currentId + i <= count) loadFrameNow(currentId + i);
        if (currentId - i >= 1) loadFrameNow(currentId - i);
    }
}

void Map::loadFrameAsync(int id) {
    auto& entry = mapTable[static_cast<size_t>(id)];
    if (entry.added) return;
    // Set at the request and not at the arrival, so another re-centring during the load does not
    // ask for the same picture twice.
    entry.added = true;
    // The ticket ties the answer to this request. If the frame is freed, the ticket goes from 0 to
    // 1; if it is asked for again, the first answer still carries 0 and is ignored, and the second
    // one places the frame.
    const unsigned ticket = entry.ticket;
    std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
    engine::TextureCache::instance().addImageAsync(
        frameFile(id),
        [weak, id, ticket](const engine::TexturePtr& tex) {
            auto self = weak.lock();
            if (!self) return;
            auto& e = self->mapTable[static_cast<size_t>(id)];
            if (e.ticket != ticket || !e.added) {
                // Freed while it loaded: drop the late picture, unless the
                // frame has been asked for again since.
                if (tex && !e.added) engine::TextureCache::instance().removeTextureForKey(frameFile(id));
                return;
            }
            if (!tex) {
                e.added = false;  // the next re-centring tries again
                return;
            }
            self->placeFrame(id, tex);
        },
        weak);
}

bool Map::loadFrameNow(int id) {
    auto& entry = mapTable[static_cast<size_t>(id)];
    // True means held or requested: a frame that is still loading in the background counts too,
    // although its sprite is not there yet.
    if (entry.added) return true;
    std::string error;
    auto tex = engine::TextureCache::instance().addImage(frameFile(id), &error);
    if (!tex) {
        Log::w("Map: frame %d (%s) cannot be shown: %s", id, frameFile(id).c_str(), error.c_str());
        // The entry stays unmarked after a failure, so the next call tries the file again.
        return false;
    }
    entry.added = true;
    placeFrame(id, tex);
    return true;
}

void Map::placeFrame(int id, const engine::TexturePtr& tex) {
    auto& entry = mapTable[static_cast<size_t>(id)];
    if (entry.sprite) return;  // never shown twice
    auto sprite = engine::Sprite::createWithTexture(tex);
    // Frames are centred across the map and stacked by their middle heights.
    sprite->setPosition(mapWidth / 2, getMapYById(id));
    addChild(sprite, kFrameZ);
    entry.sprite = sprite;
}

void Map::freeFrame(int id) {
    auto& entry = mapTable[static_cast<size_t>(id)];
    // The sprite goes before its picture leaves the cache, because the sprite holds the texture
    // too and its memory would not be released while the sprite exists.
    if (entry.sprite) {
        entry.sprite->removeFromParent();
        entry.sprite.reset();
    }
    engine::TextureCache::instance().removeTextureForKey(frameFile(id));
    entry.added = false;
    // Makes any answer still on its way out of date, even if the frame is requested again before
    // it arrives.
    ++entry.ticket;
}

// Counts frames that are still loading as well as shown ones. After a re-centring that is at most
// 7: the current frame and three on each side.
int Map::framesHeld() const {
    int n = 0;
    for (const auto& e : mapTable) n += e.added ? 1 : 0;
    return n;
}
