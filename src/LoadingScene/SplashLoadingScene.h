#pragma once
// The loading screen: builds the run's shared state, loads or creates the
// player's record, preloads what stays cached for the run, starts the
// lives timer and hands over to the title. Its work is an ordered list of
// short steps, one per frame, so the screen keeps drawing and the bar moves.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"

class SplashLoadingScene : public engine::Layer {
public:
    // A step answers false, or throws, when the loading cannot go on.
    using Step = std::function<bool()>;

    // The number of steps the progress is measured against.
    static constexpr int resTotal = 28;

    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<SplashLoadingScene> create();

    // The layer last created: the target of the StartLoading entry point.
    static std::weak_ptr<SplashLoadingScene> lastCreated();

    // Starts a fresh step list from step 1 and the per-frame driver; what the
    // 0.1 s start timer does, and StartLoading at once. A list already
    // running is dropped where it stands; the count of steps done stays.
    void startLoading();

    int stepsDone() const { return count_; }
    bool isDone() const { return resLoadDone_; }
    // The percentage the label shows (0 before the first count).
    int shownPercent() const { return shown_; }

    // The loading layer's operations.
    void InitUI();
    bool InitGlobalData();
    void initLanguage();
    std::vector<Step> resFramePreload();
    void onUpdate(float dt);
    void InitAudio();
    void SendAnalytics();
    void closing();

    void onEnter() override;

private:
    void showProgress();
    bool runStep(const Step& step, size_t index);
    // Step 14 of a first run adds one step right after itself.
    void insertAfterCurrent(Step step);

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool ranOne_ = false;
    bool driverInstalled_ = false;
    int count_ = 0;
    int shown_ = 0;
    bool resLoadDone_ = false;
    double loadingMark_ = 0;  // processor time at step 2
    std::weak_ptr<engine::Node> progressLabel_;
    std::weak_ptr<engine::Node> loadingBar_;
    // The label, the bar and the bar's frame, shown together at step 2.
    std::vector<std::weak_ptr<engine::Node>> progressNodes_;
};
