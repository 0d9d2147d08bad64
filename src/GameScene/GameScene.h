#pragma once
// A level's root layer. The engine scene around it carries the physics
// world (gravity 980 units/s² down). Entering it sets the level up in a
// fixed order (the level rules, the HUD, the background, the bucket row,
// the board, the launcher, the guide dots, the walls, the handlers, the
// intro scroll, the one-second timer); each frame steps the physics and
// the rules; touches aim and fire, the back key asks to leave; physics
// contacts are routed to the rules. A level file that cannot be played
// ends in a message and the way back to the map.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/SceneBase.h"
#include "GameScene/PhysicsTag.h"
#include "engine/core/Input.h"
#include "engine/physics/PhysicsWorld.h"

class GameSceneUI;

// The node that carries the wall box (tag EDGEBOX_TAG).
class WallNode : public engine::Node, public PhysicsTagged {};

class GameScene : public SceneBase {
public:
    // The level as a player sees it: the HUD and its dialogs, bound as the
    // rules' view. Or played unseen (the level bot): no HUD and no dialog,
    // the rules run with the view that draws nothing, so no goal panel,
    // lesson or offer waits for an answer.
    enum class Seen { ByAPlayer, Unseen };
    static std::shared_ptr<engine::Scene> createScene(Seen seen = Seen::ByAPlayer);
    GameScene();

    // The engine scene with the physics world made by the last createScene.
    static std::weak_ptr<engine::Scene> scene;
    static engine::PhysicsWorld* physicsWorld();

    // The background of a level: bg2 for levels 0 to 15 modulo 45, bg3 for
    // 16 to 30, bg1 for 31 to 44.
    static std::string backgroundFor(int level);

    void onEnter() override;
    void onExit() override;
    // Back to the map (From of GlobalData "GameScene").
    void restoreProgress() override;
    void pauseGame() override { updatePhysics = false; }
    void resumeGame() override { updatePhysics = true; }
    // The win-streak countdown, once a second.
    void updateTimingFunctions() override;
    // The HUD's first values.
    void initUI();

    // The contact rules: whether two touching bodies interact. Called
    // inside the physics step.
    bool onContactBegin(const engine::PhysicsContact& contact);
    // A falling bubble touched a slab: kept for the rules, which take it
    // after the step (processBubbleInBucket).
    void bubbleInBucket(engine::Node* falling, engine::Node* slab);

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    std::shared_ptr<GameSceneUI> gameUI() const;

    std::shared_ptr<engine::Node> bg;
    std::shared_ptr<WallNode> wallNode;
    // True once the game steps the physics itself (after the first 3 s).
    bool updatePhysics = false;
    std::optional<engine::TimerId> updateTimingFunctionsSchedulerEntry;
    // The level was read and built; false when its file was refused.
    bool levelLoaded = false;
    // Falling bubble and slab of each slab contact since the last frame.
    std::vector<std::pair<std::shared_ptr<engine::Node>, std::shared_ptr<engine::Node>>> bucketContacts;

    void update(float dt) override;

protected:
    std::shared_ptr<DlgHost> makeUI() override;
    void onBackKey() override;

private:
    Seen seen_ = Seen::ByAPlayer;
    void init();
    void createEdgeBox();
    void showFieldEdges();
    void installHandlers();
};

// The live level scene; empty while no level runs.
extern std::weak_ptr<GameScene> gGameSceneHandler;
