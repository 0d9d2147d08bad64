/*
 * Shows the loading screen and runs the start-up work as a list of steps, one per frame, so the
 * progress can be drawn in between. Shortly after entry startLoading() builds the list and
 * installs a per-frame driver; onUpdate() then counts the step before, runs the next one and, when
 * none is left, calls closing(), which switches to the main scene. A step that fails or throws
 * ends the loading where it stands. The order of the steps matters: shared state and configuration
 * come first, then the art, then the player's record and what depends on it.
 */
#include "LoadingScene/SplashLoadingScene.h"

#include <cmath>
#include <exception>

#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/ApplicationHooks.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/LifeManager.h"
#include "Common/MyServer.h"
#include "Common/RemoteConfigManager.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/SetGameStarted.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/NotificationConfig.h"
#include "Conf/StoryConfig.h"
#include "Conf/TeachConfig.h"
#include "Facebook/FBRankDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lib/DeviceQueries.h"
#include "Lib/NativeBridge.h"
#include "Lib/PushService.h"
#include "MainScene/MainScene.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "LoadingScene/LoadingLists.h"
#include "LoadingScene/LoadingSteps.h"
#include "LoadingScene/TableGenerators.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/sys/Platform.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "WorldScene/Map.h"

using namespace engine;

namespace {
// Weak, so remembering the last layer does not keep it alive; whoever takes it must lock it and
// expect null.
std::weak_ptr<SplashLoadingScene> gLastLoadingLayer;

// Stops at the first picture that cannot be loaded, and the false ends the whole loading through
// runStep().
bool preloadImages(const std::vector<std::string>& images) {
    for (auto& path : images) {
        std::string why;
        if (!TextureCache::instance().addImage(path, &why)) {
            Log::w("loading: particle image '%s' is missing: %s", path.c_str(), why.c_str());
            return false;
        }
        TextureCache::instance().keepForRun(path);  // the effects find them in the cache from the start
    }
    return true;
}

bool preloadSheet(const LoadingLists::Sheet& s) {
    // The call answers a number of frames, and 0 is taken as failure.
    if (SpriteFrameCache::instance().addSpriteFramesWithFile(s.plist, s.image) == 0) {
        Log::w("loading: the sprite sheet '%s' could not be loaded", s.plist.c_str());
        return false;
    }
    return true;
}

// One row of the animation table: its sheet into the frame cache, then the
// animation by name, restoring the sprite's frame when it ends.
bool loadAnim(const LoadingLists::AnimRow& row) {
    if (!SpriteFrameCache::instance().isSheetLoaded(row.plist) &&
        SpriteFrameCache::instance().addSpriteFramesWithFile(row.plist, row.image) == 0) {
        Log::w("loading: the animation sheet '%s' could not be loaded", row.plist.c_str());
        return false;
    }
    auto anim = Animation::createWithPattern(row.pattern, row.first, row.last, row.delay);
    // A partial animation is refused too: a row from 9 to 19 must yield exactly 11 frames.
    if (!anim || anim->getFrameCount() != static_cast<size_t>(row.last - row.first + 1)) {
        Log::w("loading: the animation '%s' lacks frames in '%s'", row.name.c_str(), row.plist.c_str());
        return false;
    }
    AnimationCache::instance().addAnimation(anim, row.name);
    return true;
}

// Runs every row marked with this step and stops at the first failure. A step number without rows
// succeeds.
bool loadAnimGroup(int step) {
    for (auto& row : LoadingLists::animations())
        if (row.step == step && !loadAnim(row)) return false;
    return true;
}

// What the preloading of a sound answers is not looked at, so unlike a picture a sound cannot end
// the loading by returning a failure.
bool preloadSounds(const std::vector<std::string>& effects) {
    for (auto& e : effects) Audio::instance().preloadEffect(e);
    return true;
}
}  // namespace

std::shared_ptr<Scene> SplashLoadingScene::createScene() {
    auto scene = Scene::create();
    scene->setName("SplashLoadingScene");
    scene->addChild(create());
    return scene;
}

std::shared_ptr<SplashLoadingScene> SplashLoadingScene::create() {
    auto layer = std::make_shared<SplashLoadingScene>();
    gLastLoadingLayer = layer;
    gVisibleSize = Director::instance().getVisibleSize();
    gVisibleOrigin = Director::instance().getVisibleOrigin();
    layer->InitUI();
    return layer;
}

std::weak_ptr<SplashLoadingScene> SplashLoadingScene::lastCreated() { return gLastLoadingLayer; }

void SplashLoadingScene::onEnter() {
    // The callback holds the layer weakly, so a screen that goes away before the delay is over is
    // neither kept alive nor touched.
    Layer::onEnter();
    // The screen is up before any loading work; it starts 0.1 s after entry.
    std::weak_ptr<SplashLoadingScene> self = std::static_pointer_cast<SplashLoadingScene>(shared_from_this());
    scheduleOnce(
        [self](float) {
            if (auto layer = self.lock()) layer->startLoading();
        },
        0.1f);
}

void SplashLoadingScene::startLoading() {
    // A list under way is dropped where it stands; the count goes on.
    steps_ = resFramePreload();
    next_ = 0;
    ranOne_ = false;
    resLoadDone_ = false;
    // Installed once per layer; a second driver would run two steps in a frame.
    if (!driverInstalled_) {
        std::weak_ptr<SplashLoadingScene> self = std::static_pointer_cast<SplashLoadingScene>(shared_from_this());
        Director::instance().getScheduler().scheduleUpdate(shared_from_this(), 0, [self](float dt) {
            if (auto l = self.lock()) l->onUpdate(dt);
        });
        driverInstalled_ = true;
    }
}

// Turns both a false answer and a standard exception into one result, so nothing derived from
// std::exception reaches the scheduler. The logged number starts at 1; on a first run the extra
// step after 14 makes later steps log one higher than their numbers in the list below.
bool SplashLoadingScene::runStep(const Step& step, size_t index) {
    try {
        if (step()) return true;
        Log::w("loading: step %zu failed; the loading stops here", index + 1);
    } catch (const std::exception& e) {
        Log::w("loading: step %zu failed (%s); the loading stops here", index + 1, e.what());
    }
    return false;
}

// Meant to be called from within a running step: next_ has already moved on by then, so the new
// step lands directly behind the running one and is taken in the next frame.
void SplashLoadingScene::insertAfterCurrent(Step step) {
    steps_.insert(steps_.begin() + static_cast<long>(next_), std::move(step));
}

void SplashLoadingScene::onUpdate(float) {
    if (resLoadDone_) return;
    // A step is counted one frame after it ran, so the bar shows finished work. The last step is
    // counted in the same call that then reaches closing().
    if (ranOne_) {
        ++count_;
        showProgress();
    }
    if (next_ < steps_.size()) {
        ranOne_ = true;
        // A copy, because the step may insert into steps_, which can move or destroy the stored
        // function while it runs.
        Step step = steps_[next_];
        size_t index = next_++;
        // Marks the loading as over without calling closing(), so after a failure the loading
        // screen stays up.
        if (!runStep(step, index)) resLoadDone_ = true;
        return;
    }
    // Set before closing(), so a further update cannot switch scenes a second time.
    resLoadDone_ = true;
    closing();
}

void SplashLoadingScene::showProgress() {
    // If resTotal were 28, a count of 7 would give exactly 25 and be reported, while a count of 8
    // would give 28.57 and show as 29%.
    double p = count_ * 100.0 / resTotal;
    // The whole-number remainder is tested first, so rounding cannot fake a quarter. Testing
    // before the cap below keeps a count beyond the total from reporting 100 again.
    bool quarter = (count_ * 100) % resTotal == 0 && (p == 25 || p == 50 || p == 75 || p == 100);
    if (quarter) {
        // Read from the saver because the early quarters come before step 14 has loaded UserData.
        // A missing answer counts as a player who has not entered the map yet.
        auto firstEnter = GameSaver::readBool("FirstEnter");
        if (!firstEnter || *firstEnter) Analytics::recEventValue("UserLoading", static_cast<int>(p));
    }
    // The count can pass the total, through the extra step of a first run or a restarted list.
    if (p > 100) p = 100;
    shown_ = static_cast<int>(std::ceil(p));
    if (auto label = std::dynamic_pointer_cast<ui::Text>(progressLabel_.lock()))
        label->setString(std::to_string(shown_) + "%");
    if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(loadingBar_.lock())) bar->setPercent(static_cast<float>(shown_));
}

// Builds the picture and remembers the progress controls by weak pointer; the layout owns them. A
// control missing from the layout is passed over here and wherever the progress is shown.
void SplashLoadingScene::InitUI() {
    auto fill = ColorLayer::create({232, 232, 232, 255});
    fill->setScale(1.5f);  // covers what lies outside the design area on odd frames
    addChild(fill, -1);
    auto layout = ui::loadLayout("LoadingScene/LoadingScene.csb");
    addChild(layout);
    layout->gotoFrameAndPlay(0, 120, true);
    auto label = ui::seekNodeByName(layout, "ProgressLabel");
    auto bar = ui::seekNodeByName<ui::LoadingBar>(layout, "LoadingBar");
    if (bar) bar->setPercent(0);
    // Laid out on the design's bottom edge, kept on the visible one; hidden
    // until step 2.
    for (auto& n : {label, std::static_pointer_cast<Node>(bar), ui::seekNodeByName(layout, "LoadingBarBg")}) {
        if (!n) continue;
        AdaptNoBorderBottomPos(n);
        n->setVisible(false);
        progressNodes_.push_back(n);
    }
    progressLabel_ = label;
    loadingBar_ = bar;
}

// Puts the run's shared values back to their starting state. GlobalData is reset before the flags
// are written, as the reset would otherwise wipe them, and the level list is emptied until step 14
// fills it.
bool SplashLoadingScene::InitGlobalData() {
    gDesignSize = {720, 1280};
    gUpDlgPos = {gDesignSize.width / 2, gDesignSize.height * 1.5f};
    gLeftDlgPos = {-gDesignSize.width / 2, gDesignSize.height / 2};
    GlobalData.reset();
    auto& g = GlobalData;
    g["DownloadingFriendsUrl"] = false;
    g["DownloadingUserImageUrl"] = false;
    g["DownloadingUserProfileImage"] = false;
    g["CurrentTimestamp"] = -1;
    g["RecallRewardReceived"] = false;
    g["Version"] = getVersionNum();
    g["PurchasingStatus"] = "NotPurchasing";
    g["loginFromRankDialog"] = true;
    g["TeachBuyFireSKill"] = true;
    g["IsRetry"] = false;
    g["ShowEpisodeLockDlg"] = false;
    g["GetVideoRewardBooster"] = false;
    g["StreakRewardType"] = -1;
    gLevelList.clear();
    return true;
}

void SplashLoadingScene::initLanguage() {
    Language l = Language::English;
    // Android follows the device and iOS keeps what is already selected; elsewhere it is English.
    // Texts and resources are switched together so they match.
    if (isAndroid()) l = languageOfDevice(deviceLanguage());
    else if (isIOS()) return;  // the entry point chose already
    gLanguage.select(l);
    gRes.select(l);
}

// Anything but a stored true means silence, a missing setting included. It therefore has to run
// after the player's record is loaded.
void SplashLoadingScene::InitAudio() {
    Audio::instance().setMusicVolume(UserData.get("Music").isTrue() ? 0.92f : 0.f);
    Audio::instance().setEffectsVolume(UserData.get("Sound").isTrue() ? 1.f : 0.f);
}

void SplashLoadingScene::SendAnalytics() {
    if (UserData.get("LoginCount") == Value(1)) Analytics::recEventValue("SecondLoginLevel", UserData.get("Level"));
    Analytics::emptyAnalyticsFile();
    const Value& promoted = AdConfig.get("CrossPromotionAppName_Android");
    // Both checks are strict: an unanswered query about the app is not taken as installed, and
    // RewardCrossPromotion must be a stored false. Setting it to true makes this happen once.
    if (isAppInstalled(promoted.isText() ? std::optional<std::string>(promoted.text()) : std::nullopt) == true &&
        UserData.get("RewardCrossPromotion").isFalse()) {
        UserData.set("RewardCrossPromotion", true);
        GameSaver::saveBool("RewardCrossPromotion", true, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    }
}

// Only builds the list; nothing runs until onUpdate() takes a step. The steps for pictures, sheets
// and sounds hold references into tables that live for the whole program. Those using the layer
// hold a plain this, which stays valid because the driver locks the layer for the length of each
// call.
std::vector<SplashLoadingScene::Step> SplashLoadingScene::resFramePreload() {
    std::vector<Step> s;
    // 1: nothing, so the first frame only draws.
    s.push_back([] { return true; });
    // 2: the run's shared state and the language.
    s.push_back([this] {
        if (!InitGlobalData()) return false;
        initLanguage();
        // Shown only now that the language is selected.
        for (auto& w : progressNodes_)
            if (auto n = w.lock()) n->setVisible(true);
        // Start of the time that closing() reports, so step 1 and the delay before it are not
        // included.
        loadingMark_ = clock::processorTime();
        Config.reset();
        AdConfig.reset();
        initSceneGlobals();
        registerApplicationHooks();
        MyServer::mirrorSaves();
        return true;
    });
    // 3: the configuration objects and the services.
    s.push_back([] {
        gStoryConfig = StoryConfig::create();
        gAchievementConfig = AchievementConfig::create();
        gTeachConfig = TeachConfig::create();
        gBoosterConfig = BoosterConfig::create();
        RemoteConfigManager::GetConfig();
        GameModes.init();
        PushService::unRegisterAllNotifications();
        TimeManager::getNetworkTime();  // takes CurrentTimestamp; its answer is no time
        FacebookHelper::takeExistingLogin();
        return true;
    });
    // 4 to 7: particle images.
    for (auto& list : LoadingLists::particleImages()) s.push_back([&list] { return preloadImages(list); });
    // 8, 9: the level's and the map's sheets.
    for (auto& sheet : LoadingLists::sheets()) s.push_back([&sheet] { return preloadSheet(sheet); });
    // 10 to 13: frame animations.
    for (int step = 10; step <= 13; ++step) s.push_back([step] { return loadAnimGroup(step); });
    // 14: the level list and the player's record; a first run takes one more step.
    s.push_back([this] {
        // On a first run the login count and the wheel's reset move to a step of their own, placed
        // before the developer switches.
        PlayerRecordLoad r = loadPlayerRecord();
        gCurrentLevel = r.currentLevel;
        if (r.firstRun)
            insertAfterCurrent([] {
                afterPlayerRecord();
                return true;
            });
        return true;
    });
    // 15: developer switches and the episode locks.
    s.push_back([] {
        applyDeveloperSwitches(gCurrentLevel);
        // One lock for every 15 levels above 45: a LEVEL_TOTAL of 300 gives 17 locks, and MapLock
        // gets 19 entries so that index 18 exists.
        int locks = (Config.integer("LEVEL_TOTAL") - 45) / 15;
        GlobalData["LockNum"] = locks;
        GlobalData.MapLock.assign(static_cast<size_t>(locks) + 2, {});  // entries 1..LockNum+1
        return true;
    });
    // 16: the developer generators (switched off), and the world-map node
    // with its buttons and flag, kept for the run.
    s.push_back([] {
        RunTableGenerators();
        BuildMapNode();
        return true;
    });
    // 17: the holder of the friends' ranking, kept for the run.
    s.push_back([] {
        gFBRankDlg = FBRankDlg::create();
        return true;
    });
    // 18 to 21.
    s.push_back([this] {
        // These three all read the record from step 14. The analytics go before the update of
        // older saves and report the level as it was loaded.
        InitAudio();
        SendAnalytics();
        updateNewFeatureUForOldVersionUsers();
        return true;
    });
    s.push_back([] {
        calculateAttendence();
        return true;
    });
    // 20: the texts of the local notifications.
    s.push_back([] {
        NotificationConfig.init();
        return true;
    });
    s.push_back([] {
        LifeManager::StartUpdateLife();
        return true;
    });
    // 22 to 28: sound effects.
    for (auto& list : LoadingLists::soundEffects()) s.push_back([&list] { return preloadSounds(list); });
    return s;
}

// Runs once, after the last step has succeeded. The main scene is put in place first, then the ad
// layer is told what was bought, and only then is the ad configuration asked for, with
// SetGameStarted handed on and not called here.
void SplashLoadingScene::closing() {
    Analytics::recEventValue("GameLoadingTime", static_cast<int>(std::floor(clock::processorTime() - loadingMark_)));
    Director::instance().replaceScene(MainScene::createScene());
    // The remove-banner item tells the ad layer as remove ads does, at every
    // start, not only when it is bought.
    Ad::setJbuyNoAds(UserData.get("BuyNoads").isTrue() || UserData.get("BuyNoBanner").isTrue());
    MyServer::getAdConfig(SetGameStarted);
}
