#pragma once
// The world map's root layer. A new one is made each time the map is
// switched to; it adopts the map node kept for the run (gMapNode), makes its
// dialog host and HUD (`ui`, a WorldSceneUI), and on entry decides from the
// hand-over of GlobalData what the player sees first: the opening of level 1
// on a first start, the queued dialogs and the current level's entry dialog
// after the title, the rating flow, an episode lock, an event or the flag's
// walk after a win, the buy-lives or cross-promotion dialog after a loss.
//
// It also scrolls the map by drag and fling, runs the map's one-second
// timers (the HUD and the event countdowns) and offers the hooks that the
// shop, the lives timer and the social layer call on the map.
//
// The one class is split by concern over short files: WorldScene.cpp (made,
// entered with its map node and host, the back key, left),
// WorldSceneArrival.cpp (the routing after the title, a win or a loss),
// WorldSceneFlagWalk.cpp (the flag's walk and the map following it),
// WorldSceneTimers.cpp (the one-second timers, the countdown texts and the
// hooks) and WorldSceneScroll.cpp (drag, fling and the map's bounds).

#include <memory>
#include <string>
#include <vector>

#include "Common/SceneBase.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"

class Map;
class WorldSceneUI;

class WorldScene : public SceneBase {
public:
    static std::shared_ptr<engine::Scene> createScene();
    WorldScene();

    // --- the scene (WorldScene.cpp) -----------------------------------------
    void onExit() override;
    // Enters the map anew (From of GlobalData "RestoreData").
    void restoreProgress() override;
    void pauseGame() override;
    void resumeGame() override;
    std::shared_ptr<WorldSceneUI> mapUI() const;
    // Runs the achievement check and, unless coming from the title, the
    // banners; answers how many kinds were newly reached.
    void updateAchievementFunc();

    // --- the arrival routing (WorldSceneArrival.cpp) -------------------------
    void onEnter() override;
    // The flag at the current level, its glow and the remembered position.
    void ShowCurrentLevel();
    bool PassAllLevel() const;
    bool IsShowRate() const;
    bool IsShowIosRate() const;
    bool IsShowIosSpecialRate() const;
    static bool CanShowIosSpecialRate();

    // --- the flag's walk (WorldSceneFlagWalk.cpp) ----------------------------
    // The flag walks to Level of UserData with the map following, then that
    // level's entry opens.
    void doMoveForward();
    // A first win: the walk mask, the flag at the previous level, and the
    // walk after 2.5 s for each new achievement banner.
    void ProcessUserFlag();
    // After a win at an episode gate: the flag walks to lock n and the
    // new-episode dialog opens.
    void moveToLock(int lock);
    static int getLockNum(int level);

    // --- timers and hooks (WorldSceneTimers.cpp) -----------------------------
    void updateTimingFunctions() override;
    void processFacebookConnection() override;
    void stopSuperSale() override;

    // --- scrolling (WorldSceneScroll.cpp) ------------------------------------
    bool onTouchBegan(const engine::Touch& t);
    void onTouchMoved(const engine::Touch& t);
    void onTouchEnded(const engine::Touch& t);
    // One frame of the fling.
    void onUpdate(float dt);
    void update(float dt) override;
    // The limits of the map node's position for the current view.
    float minMapY() const;
    float maxMapY() const;
    float minMapX() const;

    std::shared_ptr<Map> mapNode;
    // True once the current touch has moved 20 units or more in x or in y
    // from where it touched down (no tap then).
    bool touchMoved = false;
    bool gameStart = false;
    int achievementNum = 0;
    int lvToEnter = 0;

    float touchX = 0, touchY = 0;
    float beginX = 0, beginY = 0;
    double dragStartTM = 0, dragEndTM = 0, dragTM = 0;
    engine::Vec2 dragDis;
    float dragSpeedX = 0, dragSpeedY = 0;
    bool dragging = false;
    bool mapNeedPreload = false;

    engine::TimerId updateUISchedulerEntry = 0;
    engine::TimerId updateTimingFunctionsSchedulerEntry = 0;
    engine::TimerId processFacebookScheduler = 0;
    engine::TimerId mapFollowEnterLevelEntry = 0;

protected:
    // WorldScene.cpp
    std::shared_ptr<DlgHost> makeUI() override;
    void onBackKey() override;

private:
    // WorldScene.cpp
    void init();
    void InitMap();
    // WorldSceneArrival.cpp
    void ProcessFirstStartGameEnter();
    void ProcessStartGameEnter();
    void ProcessGameWinEnter();
    void ProcessGameFailEnter();
    void StartFirstGame();
    // WorldSceneFlagWalk.cpp
    void mapFollowCallback();
    void mapFollowEnterLevel();
    void putForwardMask();
    void followFlag(float rise);
    // WorldSceneTimers.cpp
    void StartUpdate();
    // WorldSceneScroll.cpp
    void AddListener();
    void clampMap();

    std::shared_ptr<engine::Node> touchNode_;
    std::shared_ptr<engine::TouchListener> listener_;
    std::vector<int> newAchievements_;
};

// The live map scene; empty while no map runs.
extern std::weak_ptr<WorldScene> gWorldSceneHandler;

// The countdown texts of the map (WorldSceneTimers.cpp): "HH:MM:SS" with
// the hours not wrapped, "DD:HH:MM:SS", and "MM:SS" of a time to the next
// life. Negative times read as 0.
std::string FormatHMS(long long seconds);
std::string FormatDHMS(long long seconds);
std::string FormatMS(long long seconds);
