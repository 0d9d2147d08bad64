#pragma once
// The level's view: everything the level rules tell the screen, as verbs.
// The rules (GameLogic and its pieces on the board) know the screen only
// through this interface and never read it back for state; the level's HUD
// (GameSceneUI) implements it and is bound once the level scene has made it
// (GameLogicObject::bindView). NullLevelView draws nothing: the rules run
// with it on a bare level layer (the soak tests, rules tests) exactly as
// they run under the HUD, minus what only a player can answer (see
// presents()).
//
// Places are in world coordinates; nothing when the view shows no such
// control, and the rules then use a place of their own. Colours 1 to 5,
// skills 1 fire .. 4 wind, booster slots 1 to 4 (GameLogic's boosterTable).

#include <optional>
#include <string>

#include "engine/core/Geometry.h"

struct GraphTeachRow;
struct TextTeachRow;

class LevelView {
public:
    virtual ~LevelView() = default;

    // Whether a player sees this view. The goal panel, the lessons and the
    // video offer wait for a player's answer, so the rules start them only
    // then; without one the level goes straight to play.
    virtual bool presents() const = 0;

    // --- the launcher and the shots left ----------------------------------------
    // The count of shots left; pulsing red at 5 or fewer (setShootBubbleNum),
    // or plain whatever the count (the bonus shots count down so).
    virtual void setShootBubbleNum(int count) = 0;
    virtual void setShootBubbleNumNoWarn(int count) = 0;
    // The moves-left banner with the count.
    virtual void warnMoveLeft(int count) = 0;
    // The glow under the ready place in a colour or a skill; its hiding.
    virtual void updateReadyBubbleBg(int color) = 0;
    virtual void HideReadyBubbleBg() = 0;
    // Launcher place 1 to 4: ready, waiting 1, and waiting 2 and 1 of the
    // three-ball mode.
    virtual std::optional<engine::Vec2> launcherPlace(int node) const = 0;
    // Where the shots-left count stands (start boosters fly there).
    virtual std::optional<engine::Vec2> shotsCounterPlace() const = 0;
    // The launcher's character: its idle loop (again), a shot, the win, the loss.
    enum class Pose { Idle, Shot, Win, Loss };
    virtual void playCharacter(Pose pose) = 0;

    // --- score, stars, goal and combo ----------------------------------------------
    virtual void setScore(long long score) = 0;
    virtual void setScoreBarPercent(double percent) = 0;
    // Earned star i (1 to 3).
    virtual void showStar(int i) = 0;
    virtual void setGoalNum(int count) = 0;
    // Where the goal icon stands (kittens and stars fly there).
    virtual std::optional<engine::Vec2> goalPlace() const = 0;
    virtual void showCombo(int combo) = 0;

    // --- the skill bottles ---------------------------------------------------------
    // The counted fill of bottle `skill` changed (0 to 100; 100: it has just
    // filled up).
    virtual void showBottleFill(int skill, double percent) = 0;
    // Every frame: the shown fills move on toward the counted ones.
    virtual void advanceBottleFills() = 0;
    // The bottle at once full; every bottle empty (a skill went off).
    virtual void fillSkill(int skill) = 0;
    virtual void emptyAllSkills() = 0;
    // The bottle's skill was loaded: the bottle empties and its spark waits
    // `wait` seconds, then flies to `to` (the level layer) in `flight`.
    virtual void launchSkill(int skill, engine::Vec2 to, float wait, float flight) = 0;
    // The centre of a bottle in the level layer; (0, 0) without bottles.
    virtual engine::Vec2 bottlePosition(int skill) const = 0;

    // --- the controls ------------------------------------------------------------------
    virtual void setBoostersEnabled(bool on) = 0;
    virtual void setSkillsEnabled(bool on) = 0;
    virtual void setSettingsEnabled(bool on) = 0;
    virtual void setLauncherEnabled(bool on) = 0;
    virtual void setBackKeyEnabled(bool on) = 0;
    // Where a booster slot's button stands, while it is open; and that
    // button alone on again (a booster lesson).
    virtual std::optional<engine::Vec2> boosterButtonPlace(int slot) const = 0;
    virtual void enableBoosterButton(int slot) = 0;
    // The player's stock of a booster changed.
    virtual void showBoosterStock(const std::string& booster) = 0;
    // The launcher shows its two waiting places of the three-ball mode.
    virtual void showThreeBallLauncher() = 0;
    // Whether the scene steps its physics (the buckets and what falls).
    virtual void setPhysicsRunning(bool on) = 0;

    // --- the level start and the lessons --------------------------------------------
    // The hint of the intro scroll.
    virtual void showSpeedUp() = 0;
    virtual void hideSpeedUp() = 0;
    // The goal panel; when it has gone the view starts the lesson step
    // (GameLogic's doTeach).
    virtual void showTargetDlg(const std::string& mode) = 0;
    // The banner of an achievement nearly done, as the level starts.
    virtual void showAchievementBoard(bool offer) = 0;
    virtual void showGraphTeachDlg(const GraphTeachRow& lesson) = 0;
    // A text lesson; `bubble` is where the lesson bubble stands (the level
    // layer), lit when the lesson points at it.
    virtual void showTextTeachDlg(const TextTeachRow& lesson, engine::Vec2 bubble) = 0;
    virtual void showTeachHand() = 0;
    // A text lesson is over: its panel, mask and hand go.
    virtual void endTextTeach() = 0;
    // The offer of `bubbles` more bubbles for a video.
    virtual void showWatchVideoDlg(int bubbles) = 0;

    // --- the end of the level --------------------------------------------------------
    // The level is decided: an open leave dialog goes.
    virtual void closeQuitDlg() = 0;
    // The won level's stars (1 to 3) and score.
    virtual void showGameWinDlg(int stars, long long score) = 0;
    virtual void showGameFailDlg() = 0;
    // The road of a level given up: 2 out of moves, 3 left by the player.
    virtual void giveUpLevel(int result) = 0;
    // The fail dialog closes (the continue was bought, or cannot help).
    virtual void removeDlgNest() = 0;
    virtual void removeBlackMask() = 0;
    // The continue costs more diamonds than the player has: the shop,
    // and the fail dialog again when it closes.
    virtual void askForDiamonds() = 0;
    // The dialog of a booster the win unlocked (a view that presents).
    virtual void showBoosterUnlockDlg(const std::string& booster) = 0;
    // The level is over and left: to the map.
    virtual void leaveToMap() = 0;
};

// The view that draws nothing (a bare level layer; the level bot's and
// the soak tests' boards). It presents nothing, so no goal panel, lesson
// or video offer waits for a player; leaving the level leaves it where it is.
class NullLevelView final : public LevelView {
public:
    static NullLevelView& instance();

    bool presents() const override { return false; }
    void setShootBubbleNum(int) override {}
    void setShootBubbleNumNoWarn(int) override {}
    void warnMoveLeft(int) override {}
    void updateReadyBubbleBg(int) override {}
    void HideReadyBubbleBg() override {}
    std::optional<engine::Vec2> launcherPlace(int) const override { return std::nullopt; }
    std::optional<engine::Vec2> shotsCounterPlace() const override { return std::nullopt; }
    void playCharacter(Pose) override {}
    void setScore(long long) override {}
    void setScoreBarPercent(double) override {}
    void showStar(int) override {}
    void setGoalNum(int) override {}
    std::optional<engine::Vec2> goalPlace() const override { return std::nullopt; }
    void showCombo(int) override {}
    void showBottleFill(int, double) override {}
    void advanceBottleFills() override {}
    void fillSkill(int) override {}
    void emptyAllSkills() override {}
    void launchSkill(int, engine::Vec2, float, float) override {}
    engine::Vec2 bottlePosition(int) const override { return {}; }
    void setBoostersEnabled(bool) override {}
    void setSkillsEnabled(bool) override {}
    void setSettingsEnabled(bool) override {}
    void setLauncherEnabled(bool) override {}
    void setBackKeyEnabled(bool) override {}
    std::optional<engine::Vec2> boosterButtonPlace(int) const override { return std::nullopt; }
    void enableBoosterButton(int) override {}
    void showBoosterStock(const std::string&) override {}
    void showThreeBallLauncher() override {}
    void setPhysicsRunning(bool) override {}
    void showSpeedUp() override {}
    void hideSpeedUp() override {}
    void showTargetDlg(const std::string&) override {}
    void showAchievementBoard(bool) override {}
    void showGraphTeachDlg(const GraphTeachRow&) override {}
    void showTextTeachDlg(const TextTeachRow&, engine::Vec2) override {}
    void showTeachHand() override {}
    void endTextTeach() override {}
    void showWatchVideoDlg(int) override {}
    void closeQuitDlg() override {}
    void showGameWinDlg(int, long long) override {}
    void showGameFailDlg() override {}
    void giveUpLevel(int) override {}
    void removeDlgNest() override {}
    void removeBlackMask() override {}
    void askForDiamonds() override {}
    void showBoosterUnlockDlg(const std::string&) override {}
    void leaveToMap() override {}
};
