/*
 * Runs the loading screen frame by frame against the resource directory, with sound and native
 * calls recorded, and checks the order of its steps, the percentage shown, what is cached
 * afterwards and which scene follows. A step runs in one frame and is counted in the next, so many
 * expectations depend on the difference between the step at work and the steps done. A first run
 * has 29 steps and a saved game 28, which shifts the later step numbers by one. load() plays a
 * whole loading up to the title; tests that look at single frames build the scene and step it
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppEntry.h"
#include "Common/ApplicationHooks.h"
#include "Common/LifeManager.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Conf/BoosterConfig.h"
#include "Conf/GameModes.h"
#include "Conf/NotificationConfig.h"
#include "Common/GameSaver.h"
#include "Common/LevelManager.h"
#include "LogCapture.h"
#include "LoadingScene/LoadingLists.h"
#include "LoadingScene/SplashLoadingScene.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "Widgets/RewardDiamondDlg.h"
#include "ServicesFixture.h"
#include "engine/audio/Audio.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

class Loading : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        LevelManager::reset();
        // What earlier tests of this process loaded or built must not count.
        testsupport::clearResourceCaches();
        // The step probes take a filled table as proof that its step has run, so the tables must
        // start empty. The same goes for the recorded sounds, which are reset at the end.
        gBoosterConfig = {};
        GameModes.mods.clear();
        NotificationConfig = {};
        std::string res = ORBALON_RES_DIR;
        files::addSearchPath(std::filesystem::path(res).parent_path().string());
        files::addSearchPath(res);
        Audio::instance().reset();
    }
    void TearDown() override {
        LevelManager::reset();
        ServicesTest::TearDown();
    }

    // Runs a loading screen until the title replaces it (or the frames run
    // out) and answers the percentage shown after each counted step.
    std::vector<int> load(int maxFrames = 200) {
        // lastCreated() has to be asked right after createScene(), since each new screen takes its
        // place. The layer is locked afresh every frame, as it may go away with its scene.
        auto scene = SplashLoadingScene::createScene();
        layer = SplashLoadingScene::lastCreated();
        Director::instance().replaceScene(scene);
        std::vector<int> shown;
        int counted = 0;
        for (int i = 0; i < maxFrames; ++i) {
            step();
            auto l = layer.lock();
            if (!l) break;  // replaced by the title
            // A value is noted only when the count has moved, so the list has one entry for each
            // counted step and not one for each frame.
            if (l->stepsDone() > counted) {
                counted = l->stepsDone();
                shown.push_back(l->shownPercent());
            }
            // Being done is not enough to stop, because the title comes some frames later. After a
            // failed loading the screen stays, and the loop then runs to maxFrames.
            if (l->isDone() && runningName() != "SplashLoadingScene") break;
        }
        return shown;
    }
    std::string runningName() {
        auto s = Director::instance().getRunningScene();
        return s ? s->getName() : "";
    }
    std::vector<int> userLoadingEvents() {
        std::vector<int> values;
        // The second argument is read without a check, so a UserLoading event has to carry a whole
        // number there.
        for (auto& c : callsTo("UmengHelper.umEvent"))
            if (c.args.size() == 2 && c.args[0].asText() == "UserLoading") values.push_back(*c.args[1].asInt());
        return values;
    }
    // Weak, so that the fixture does not keep a screen alive that the director has let go.
    std::weak_ptr<SplashLoadingScene> layer;
};

TEST_F(Loading, SavedGameTakes28StepsAndShowsEachPercentage) {
    load();  // a first run makes the record
    ASSERT_EQ(runningName(), "MainScene");
    auto shown = load();
    // The percentage is the steps done out of 28, rounded up: 1 of 28 is 3.57 and shows 4, 2 of 28
    // is 7.14 and shows 8, 7 of 28 is exactly 25.
    EXPECT_EQ(shown, (std::vector<int>{4,  8,  11, 15, 18, 22, 25, 29, 33, 36, 40, 43, 47, 50,
                                       54, 58, 61, 65, 68, 72, 75, 79, 83, 86, 90, 93, 97, 100}));
    EXPECT_EQ(runningName(), "MainScene");
}

TEST_F(Loading, TheStepsDoTheirWorkInOrder) {
    // Each probe becomes true in the frame its step runs, before that step
    // is counted: so the count then is the step's number less one.
    struct Probe {
        const char* what;
        int step;
        std::function<bool()> done;
    };
    // Preloaded sounds are looked up among the recorded calls, so the probe becomes true as soon
    // as the call is made.
    auto sound = [](const std::string& path) {
        for (auto& c : Audio::instance().recordedCalls())
            if (c.op == "preloadEffect" && c.path == path) return true;
        return false;
    };
    // The numbers are those of a first run. Its extra step comes after the level list at 14, so
    // from the episode locks on each number is one higher than in a saved game.
    std::vector<Probe> probes = {
        {"run state", 2, [] { return GlobalData.get("PurchasingStatus") == Value("NotPurchasing"); }},
        {"booster table", 3, [] { return !gBoosterConfig.Booster.empty(); }},
        {"game modes", 3, [] { return !GameModes.mods.empty(); }},
        {"first particles", 4, [] { return TextureCache::instance().getTextureForKey("Particle/guangdian1.png") != nullptr; }},
        {"last particles", 7, [] { return TextureCache::instance().getTextureForKey("Particle/ice_skill/snow.png") != nullptr; }},
        {"level sheet", 8, [] { return SpriteFrameCache::instance().isSheetLoaded("Tex/gamesceneui.plist"); }},
        {"map sheet", 9, [] { return SpriteFrameCache::instance().isSheetLoaded("Tex/stageui.plist"); }},
        {"skills", 10, [] { return AnimationCache::instance().getAnimation("IceSkillUse") != nullptr; }},
        {"pop", 11, [] { return AnimationCache::instance().getAnimation("BubbleRemove") != nullptr; }},
        {"phoenix", 12, [] { return AnimationCache::instance().getAnimation("Phoenix") != nullptr; }},
        {"masks", 13, [] { return AnimationCache::instance().getAnimation("sparkle") != nullptr; }},
        {"level list", 14, [] { return gLevelList.size() == 615; }},
        {"episode locks", 16, [] { return GlobalData.MapLock.size() == 40; }},  // a first run: 14a came between
        {"map node", 17, [] { return gMapNode != nullptr; }},
        {"ranking holder", 18, [] { return gFBRankDlg != nullptr; }},
        {"notification texts", 21, [] { return !NotificationConfig.NotificationOneLifeContent.empty(); }},
        {"lives timer", 22, [] { return Director::instance().getScheduler().isScheduled(LifeManager::timerId()); }},
        {"first sounds", 23, [&] { return sound(Res::CLICK_EFFECT); }},
        {"last sounds", 29, [&] { return sound(Res::PhoenixLightEffect); }},
    };
    auto scene = SplashLoadingScene::createScene();
    // The strong pointer keeps the layer readable in the loop even after its scene has been
    // replaced.
    auto l = SplashLoadingScene::lastCreated().lock();
    Director::instance().replaceScene(scene);
    std::map<std::string, int> seenAt;
    for (int i = 0; i < 100 && !l->isDone(); ++i) {
        step();
        // Only the first sighting counts. The skill animations, for example, appear while 9 steps
        // are counted, which gives step 10. A probe that never becomes true reads as 0 below and
        // fails there.
        for (auto& p : probes)
            if (!seenAt.count(p.what) && p.done()) seenAt[p.what] = l->stepsDone() + 1;
    }
    for (auto& p : probes) EXPECT_EQ(seenAt[p.what], p.step) << p.what;
}

TEST_F(Loading, FirstRunTakesOneStepMoreAndStaysAtAHundred) {
    auto shown = load();
    ASSERT_EQ(shown.size(), 29u);
    // The 28th step already makes 100. The extra one would come to 103.57, so the value has to be
    // capped.
    EXPECT_EQ(shown[27], 100);
    EXPECT_EQ(shown[28], 100);
    EXPECT_EQ(runningName(), "MainScene");
}

TEST_F(Loading, UserLoadingIsSentAtTheQuartersWhileTheMapWasNeverEntered) {
    asPlatform(Platform::Android);
    load();
    // With 28 steps the quarters fall exactly on steps 7, 14, 21 and 28.
    EXPECT_EQ(userLoadingEvents(), (std::vector<int>{25, 50, 75, 100}));  // not again after the 29th step
    // The reset clears the calls of the first loading, so that the list below can be empty; the
    // platform is then set up again.
    native::reset();
    asPlatform(Platform::Android);
    GameSaver::saveBool("FirstEnter", false);  // the map has been entered once
    load();
    EXPECT_TRUE(userLoadingEvents().empty());
}

TEST_F(Loading, OneStepAFrameThenTheTitle) {
    auto scene = SplashLoadingScene::createScene();
    auto l = SplashLoadingScene::lastCreated().lock();
    Director::instance().replaceScene(scene);
    // A step is counted in the frame after it ran; the frame that counts the
    // last one closes the loading.
    std::vector<int> counted;
    for (int i = 0; i < 100 && !l->isDone(); ++i) {
        step();
        // The count is noted in every frame, so a frame without a new step would leave a double
        // here and two steps in one frame a gap. Twenty-nine values rising by one rule out both.
        if (l->stepsDone() > 0) counted.push_back(l->stepsDone());
    }
    ASSERT_EQ(counted.size(), 29u) << "a first run has 29 steps";
    for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i], static_cast<int>(i) + 1);
    step(10);
    EXPECT_EQ(runningName(), "MainScene");
}

TEST_F(Loading, TheBarItsFrameAndThePercentageWaitOnTheVisibleBottomEdgeForStepTwo) {
    // At a design width of 720 this frame shows 720 / 768 * 1024 = 960 of the 1280 design height,
    // which leaves (1280 - 960) / 2 = 160 hidden at the bottom. The bar laid out at 300 therefore
    // sits at 460 and the label at 240 at 400.
    startEngine({768, 1024});  // no border: the visible area starts 160 up
    auto scene = SplashLoadingScene::createScene();
    auto l = SplashLoadingScene::lastCreated().lock();
    const std::pair<const char*, float> laidOutAt[] = {{"LoadingBarBg", 300}, {"LoadingBar", 300}, {"ProgressLabel", 240}};
    for (auto [name, y] : laidOutAt) {
        auto n = ui::seekNodeByName(l, name);
        ASSERT_TRUE(n) << name;
        EXPECT_FLOAT_EQ(n->getPositionY(), y + 160) << name;
        EXPECT_FALSE(n->isVisible()) << name;
    }
    // A step is counted the frame after it runs: they appear with step 2.
    Director::instance().replaceScene(scene);
    // Holds the steps counted when each node was first seen. The expected 1 means that step 2 was
    // running, and -1 stands for a node that never appeared.
    std::map<std::string, int> countWhenShown;
    for (int i = 0; i < 30 && l->stepsDone() < 3; ++i) {
        step();
        for (auto [name, y] : laidOutAt)
            if (!countWhenShown.count(name) && ui::seekNodeByName(l, name)->isVisible())
                countWhenShown[name] = l->stepsDone();
    }
    for (auto [name, y] : laidOutAt) EXPECT_EQ(countWhenShown.count(name) ? countWhenShown[name] : -1, 1) << name;
}

TEST_F(Loading, AFailedStepEndsTheLoadingAndTheScreenStays) {
    auto scene = SplashLoadingScene::createScene();
    auto l = SplashLoadingScene::lastCreated().lock();
    // The resources vanish after the screen is up: the first preload (step
    // 4, particle images) finds nothing.
    files::reset();
    // The reset takes the search paths away; the writable path is set again so that the save
    // directory stays known.
    files::setWritablePath(dir.path());
    testsupport::LogCapture log;
    Director::instance().replaceScene(scene);
    step(60);
    // isDone() means that the loading has ended, not that it succeeded. The failed step is not
    // counted, so the count stops at 3, and the level list of step 14 is never filled.
    EXPECT_TRUE(l->isDone());
    EXPECT_EQ(l->stepsDone(), 3);
    EXPECT_EQ(gLevelList.size(), 0) << "no later step ran";
    EXPECT_EQ(runningName(), "SplashLoadingScene");
    EXPECT_EQ(log.count("step 4 failed"), 1u);
}

TEST_F(Loading, EveryPreloadIsCachedAfterwards) {
    load();
    ASSERT_EQ(runningName(), "MainScene");
    for (auto& list : LoadingLists::particleImages())
        for (auto& image : list) EXPECT_TRUE(TextureCache::instance().getTextureForKey(image)) << image;
    for (auto& sheet : LoadingLists::sheets()) EXPECT_TRUE(SpriteFrameCache::instance().isSheetLoaded(sheet.plist));
    for (auto& row : LoadingLists::animations()) {
        auto anim = AnimationCache::instance().getAnimation(row.name);
        ASSERT_TRUE(anim) << row.name;
        // Both ends of the frame range belong to the animation: first 1 and last 8 would make 8
        // frames.
        EXPECT_EQ(anim->getFrameCount(), static_cast<size_t>(row.last - row.first + 1)) << row.name;
        EXPECT_FLOAT_EQ(anim->getDelayPerFrame(), row.delay) << row.name;
    }
    std::vector<std::string> preloaded;
    for (auto& c : Audio::instance().recordedCalls())
        if (c.op == "preloadEffect") preloaded.push_back(c.path);
    // The check goes one way: each listed sound must have been preloaded, and further preloads
    // would not fail it.
    for (auto& list : LoadingLists::soundEffects())
        for (auto& e : list) EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), e), preloaded.end()) << e;
}

TEST_F(Loading, TheLanguageComesFromTheNativeAnswerOnIOSAndIsEnglishOnMac) {
    struct Case {
        Platform platform;
        nlohmann::json answer;
        Language expected;
    };
    // Answers 1 to 4 choose a language. An unknown number such as 9 and a failed call both fall
    // back to English. On Mac the answer 2, German on iPhone, has no effect.
    const Case cases[] = {
        {Platform::iPhone, {{"result", 1}}, Language::French},
        {Platform::iPhone, {{"result", 2}}, Language::German},
        {Platform::iPad, {{"result", 3}}, Language::Spanish},
        {Platform::iPhone, {{"result", 4}}, Language::Portuguese},
        {Platform::iPhone, {{"result", 9}}, Language::English},
        {Platform::iPhone, {{"ok", false}}, Language::English},
        {Platform::Mac, {{"result", 2}}, Language::English},  // step 2 chooses again on Mac
    };
    for (auto& c : cases) {
        native::reset();
        // The scripted answer must be in place before startGame(), because the language is chosen
        // while the game starts.
        asPlatform(c.platform, {{"LanguageManager.judgeSelectedLanguage", c.answer}});
        gLanguage.reset();
        Director::instance().reset();
        Director::instance().configureDisplay({true, {720, 1280}});
        startGame();
        step(10);  // past step 2
        EXPECT_EQ(gLanguage.language(), c.expected) << engine::platformName(c.platform) << " " << c.answer.dump();
        // The resources keep a language of their own, which has to agree with the chosen one.
        EXPECT_EQ(gRes.language(), c.expected);
    }
}

// The whole road of the welcome-back gift: a run that ends as the desktop
// ends it saves the quit time; the next start's loading takes its time stamp
// and the title it hands over to opens the reward box for the days away.
TEST_F(Loading, TheTitleAfterTheLoadingWelcomesBackAPlayerAwayForDays) {
    struct Case {
        int daysAway;
        int diamonds;  // 0: no box
    };
    // The cases share one store and one clock that moves on by 3, 6 and 30 days. Each case quits
    // anew before its jump, so the days away count from its own quit and do not add up to 39.
    for (Case c : {Case{3, 0}, Case{6, 20}, Case{30, 60}}) {
        SCOPED_TRACE(c.daysAway);
        load();
        ASSERT_EQ(runningName(), "MainScene");
        // The hooks must run before the clock is moved, since they save the time from which the
        // absence is measured.
        runQuitHooks();
        engine::clock::set(engine::clock::now() + c.daysAway * 86400.0);
        load();
        ASSERT_EQ(runningName(), "MainScene");
        step(30);  // the box's entry motion
        auto title = std::dynamic_pointer_cast<MainScene>(gCurrentScene.lock());
        ASSERT_TRUE(title);
        auto ui = std::dynamic_pointer_cast<MainSceneUI>(title->ui);
        ASSERT_TRUE(ui);
        // Without a reward the box may be missing or merely closed; either will do as long as no
        // dialog is counted as open.
        if (!c.diamonds) {
            EXPECT_TRUE(!ui->rewardDlg || !ui->rewardDlg->isOpen());
            EXPECT_EQ(ui->dlgNest, 0);
            continue;
        }
        ASSERT_TRUE(ui->rewardDlg);
        EXPECT_TRUE(ui->rewardDlg->isOpen());
        EXPECT_TRUE(ui->rewardDlg->isVisible());
        EXPECT_EQ(ui->rewardDlg->amount(), c.diamonds);
        auto shown = ui::seekNodeByName<ui::Text>(ui->rewardDlg, "DiamondNum");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getString(), "+" + std::to_string(c.diamonds));
        EXPECT_EQ(ui->dlgNest, 1);
    }
}
