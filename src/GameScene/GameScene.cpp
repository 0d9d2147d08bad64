#include "GameScene/GameScene.h"

#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/PhysicsTag.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/SuperStreakDlg.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutNode.h"

std::weak_ptr<GameScene> gGameSceneHandler;
std::weak_ptr<engine::Scene> GameScene::scene;

std::shared_ptr<engine::Scene> GameScene::createScene(Seen seen) {
    auto s = engine::Scene::create();
    engine::PhysicsWorld::attachTo(*s, {0, static_cast<float>(Config.num("GRAVITY"))});
    scene = s;
    auto layer = std::make_shared<GameScene>();
    layer->seen_ = seen;
    layer->init();
    return wrapInScene(layer, s);
}

engine::PhysicsWorld* GameScene::physicsWorld() {
    auto s = scene.lock();
    return s ? engine::PhysicsWorld::of(*s) : nullptr;
}

std::string GameScene::backgroundFor(int level) {
    int r = ((level % 45) + 45) % 45;
    if (r <= 15) return "GameScene/Bg/bg2.png";
    if (r <= 30) return "GameScene/Bg/bg3.png";
    return "GameScene/Bg/bg1.png";
}

GameScene::GameScene() { name = "GameScene"; }

void GameScene::init() {
    // On tall frames the level has a shorter design height and is raised by
    // 150k, so touches arrive 150k above the layer's own coordinates.
    if (IsTallFrame()) {
        SwitchToFixedWidthMode(true);
        setPositionY(getPositionY() + LevelLayerLift());
    } else {
        SwitchToFixedHeightMode();
    }
    engine::Audio::instance().preloadEffect(Res::GameWinMusic);
    keyboard_enabled = true;
    GlobalData["TeachBuyFireSKill"] = true;
}

std::shared_ptr<GameSceneUI> GameScene::gameUI() const { return std::dynamic_pointer_cast<GameSceneUI>(ui); }

std::shared_ptr<DlgHost> GameScene::makeUI() {
    if (seen_ == Seen::Unseen) return nullptr;
    return std::make_shared<GameSceneUI>(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void GameScene::onEnter() {
    SceneBase::onEnter();
    auto self = std::static_pointer_cast<GameScene>(shared_from_this());
    GlobalData["From"] = "GameScene";
    holdHandle(gGameSceneHandler);
    levelLoaded = GameLogic.create(self).initGameData(gCurrentLevel);
    // The click lock, gCurrentScene and the HUD with its dialog host.
    startScene();
    Analytics::recStartLevel(gCurrentLevel);
    auto hud = gameUI();
    // The rules tell this HUD what happens from now on (unseen: nothing).
    GameLogic.bindView(hud);
    AdaptFixHeightScreen(self);
    installBackKey();
    if (!levelLoaded) {
        // The file was refused (the log names it and what is wrong): the
        // player is told, and OK leads back to the map.
        if (hud) hud->showLevelNotLoaded(gLanguage["LevelNotLoaded"]);
        return;
    }
    if (hud) hud->init();
    auto background = engine::Sprite::create(backgroundFor(gCurrentLevel));
    background->setPosition(360, 640);
    background->setScale(1.3333333f);
    addChild(background, 0);
    bg = background;
    showFieldEdges();
    GameLogic.createBucket();
    GameLogic.createGameBubbles();
    GameLogic.createShootBubble();
    GameLogic.createWaitBubble();
    GameLogic.createGuideLinePoints();
    GameLogic.createRewardWords();
    createEdgeBox();
    initUI();
    installHandlers();
    GameLogic.disableShowGameGoalTouches();
    GameLogic.initMoveBubblesUp();
    updateTimingFunctions();
    std::weak_ptr<GameScene> weak = self;
    updateTimingFunctionsSchedulerEntry = engine::Director::instance().getScheduler().schedule(
        [weak](float) {
            if (auto s = weak.lock()) s->updateTimingFunctions();
        },
        1);
}

void GameScene::initUI() {
    auto hud = gameUI();
    if (!hud) return;
    const auto& g = GameLogic;
    GameSceneUI::LevelStart start;
    start.level = g.level;
    start.ballNum = g.ballNum;
    start.mode = g.levelData.GameMode;
    start.goalNum = g.levelData.GoalNum;
    start.starMarks = {g.p1, g.p2, g.p3};
    for (size_t i = 0; i < start.skills.size(); ++i) start.skills[i] = g.skillBottles[i].active;
    hud->initUI(start);
}

void GameScene::installHandlers() {
    auto self = std::static_pointer_cast<GameScene>(shared_from_this());
    std::weak_ptr<GameScene> weak = self;
    if (auto* world = physicsWorld()) {
        world->setContactBeginListener([weak](const engine::PhysicsContact& c) {
            auto s = weak.lock();
            return s ? s->onContactBegin(c) : false;
        });
    }
    scheduleUpdate(0);
    // The world steps on its own for the first 3 s; then the game steps it.
    runAction(engine::Sequence::create({engine::DelayTime::create(3), engine::CallFunc::create([weak] {
                                            auto s = weak.lock();
                                            if (!s) return;
                                            if (auto* world = physicsWorld()) world->setAutoStep(false);
                                            s->updatePhysics = true;
                                        })}));
    auto touches = engine::TouchListener::create();
    touches->onTouchBegan = [weak](const engine::Touch& t) {
        auto s = weak.lock();
        return s && s->onTouchBegan(t);
    };
    touches->onTouchMoved = [weak](const engine::Touch& t) {
        if (auto s = weak.lock()) s->onTouchMoved(t);
    };
    touches->onTouchEnded = [weak](const engine::Touch& t) {
        if (auto s = weak.lock()) s->onTouchEnded(t);
    };
    touches->onTouchCancelled = [](const engine::Touch&) { GameLogic.hideGuideLine(); };
    addTouchListener(touches);
}

void GameScene::showFieldEdges() {
    // Where the frame is wider than the field (a tablet), the shots and the
    // guide dots bounce off walls the player must see: the sky beyond them
    // is dimmed and each wall is a rail standing just outside the field.
    const float beyond = gVisibleOffsetX;
    if (beyond <= 0) return;
    const float bottom = -LevelLayerLift(), height = gVisibleSize.height;
    for (float x : {-beyond, gDesignSize.width}) {
        auto dim = engine::ColorLayer::create({18, 36, 84, 110}, beyond, height);
        dim->setPosition(x, bottom);
        addChild(dim, 1);
    }
    for (float x : {-9.f, gDesignSize.width + 9}) {
        auto rail = engine::Sprite::createWithSpriteFrameName("field_rail.png");
        if (!rail) continue;
        rail->setPosition(x, bottom + height / 2);
        rail->setScaleY(height / rail->getContentSize().height);
        addChild(rail, 2);
    }
}

void GameScene::createEdgeBox() {
    engine::Size game = gGameRectSize;
    auto body = engine::PhysicsBody::createEdgeBox({game.width + 16, 3 * game.height},
                                                   {.density = 100, .restitution = 1, .friction = 0}, 10,
                                                   {360, 1.5f * game.height});
    body->setCategoryBitmask(Res::edgeBox_CategoryBitmask);
    body->setCollisionBitmask(Res::edgeBox_CollisionBitmask);
    body->setContactTestBitmask(Res::edgeBox_ContactTestBitmask);
    wallNode = std::make_shared<WallNode>();
    wallNode->tag = Config.integer("EDGEBOX_TAG");
    wallNode->setPhysicsBody(body);
    addChild(wallNode);
}

void GameScene::update(float) {
    if (!levelLoaded) return;
    if (updatePhysics)
        if (auto* world = physicsWorld()) {
            // Whoever turns the game's stepping on (the 3 s hand-over, a drop,
            // a win) ends the platform's, so the world never steps twice.
            world->setAutoStep(false);
            world->step(engine::Director::kFrameTime);
        }
    // The contacts of this frame's step (the game's or, in the first 3 s,
    // the platform's) reach the rules after it.
    auto contacts = std::move(bucketContacts);
    bucketContacts.clear();
    for (const auto& [falling, slab] : contacts) GameLogic.processBubbleInBucket(falling.get(), slab.get());
    GameLogic.updateFallingBubbles();
    GameLogic.updateGameLogic();
}

bool GameScene::onContactBegin(const engine::PhysicsContact& c) {
    if (!c.nodeA || !c.nodeB) return false;
    auto a = physicsTagOf(c.nodeA), b = physicsTagOf(c.nodeB);
    const int wall = Config.integer("EDGEBOX_TAG");
    if (a == wall || b == wall) return true;
    if (!a || !b) return false;
    if (*a == GameConfig::DROP_BUBBLE_TAG && *b == GameConfig::DROP_BUBBLE_TAG) return false;
    if (*b > GameConfig::BUCKET_TAG) bubbleInBucket(c.nodeA, c.nodeB);
    else if (*a > GameConfig::BUCKET_TAG) bubbleInBucket(c.nodeB, c.nodeA);
    return true;
}

void GameScene::bubbleInBucket(engine::Node* falling, engine::Node* slab) {
    bucketContacts.emplace_back(falling->shared_from_this(), slab->shared_from_this());
}

bool GameScene::onTouchBegan(const engine::Touch& t) {
    auto& g = GameLogic;
    if (!levelLoaded || !g.isTouchEnabled() || g.levelComplete) return true;
    // A tap on the goal banner takes it away and starts the lesson step at
    // once (which runs once however it is reached); the finger does not aim.
    if (auto hud = gameUI(); g.statusShowGameGoal && hud && hud->targetDlg) {
        hud->targetDlg->stopAllActions();
        hud->targetDlg->setVisible(false);
        g.statusShowGameGoal = false;
        g.doTeach();
        return false;
    }
    if (g.teachText) {
        g.teachText = false;
        g.processTeach();
        return true;
    }
    g.simCount = 0;
    g.simGuideLine(t.getLocation());
    g.bubbleMoveSpeedFactor += 1;
    g.bubbleMoveSpeedUp();
    return true;
}

namespace {

bool aimingIgnored(const GameLogicObject& g) {
    return g.statusShowGameGoal || g.teaching || !g.isTouchEnabled() || g.levelComplete;
}

}  // namespace

void GameScene::onTouchMoved(const engine::Touch& t) {
    if (!levelLoaded || aimingIgnored(GameLogic)) return;
    GameLogic.simGuideLine(t.getLocation());
}

void GameScene::onTouchEnded(const engine::Touch& t) {
    if (!levelLoaded || aimingIgnored(GameLogic)) return;
    GameLogic.hideGuideLine();
    GameLogic.shootBubble(t.getLocation());
}

void GameScene::onBackKey() {
    if (levelLoaded && !GameLogic.canEnterQuit()) return;
    if (ui) ui->showQuitDlg();
}

void GameScene::updateTimingFunctions() {
    if (!SuperStreakManager::isRunning()) return;
    const double left = SuperStreakManager::GetSuperStreakRemainTM();
    auto host = gameUI();
    auto dlg = host ? host->superStreakDlg : nullptr;
    if (left > 0) {
        if (dlg) dlg->setRemainTime(static_cast<long long>(left));
        return;
    }
    // The streak ends under an open streak dialog: the dialog goes, and the
    // level's road goes on as its button would have led.
    if (dlg && dlg->active) dlg->expire();
    SuperStreakManager::StopSuperStreak();
}

void GameScene::onExit() {
    engine::Audio::instance().stopMusic();
    // A cannon's fuse loops until a turn without one; the level's end is
    // the last turn.
    StopEffect(GameLogic.igniteEffectId);
    GameLogic.igniteEffectId.reset();
    auto& scheduler = engine::Director::instance().getScheduler();
    // Every global timer the level owns ends with it.
    for (auto* id : {&GameLogic.shootRestBubblesScheduler, &GameLogic.startBoosterScheduler,
                     &updateTimingFunctionsSchedulerEntry}) {
        if (*id) scheduler.unschedule(**id);
        id->reset();
    }
    SceneBase::onExit();
}

void GameScene::restoreProgress() {
    GlobalData["From"] = "GameScene";
    SwitchScene("WorldScene");
}
