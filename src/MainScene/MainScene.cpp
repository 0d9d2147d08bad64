/*
 * Runs the title screen's life: entry builds the title, then adds the back key, music, sign-in and
 * a possible welcome-back gift, and exit stops the music. The title object is made by makeUI and
 * kept in ui; titleUI casts it back and gives null while there is none. What touches the title in
 * onEnter therefore has to follow startScene.
 */
#include "MainScene/MainScene.h"

#include "Common/GPGS_Manager.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/TimeManager.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/PushService.h"
#include "MainScene/MainSceneUI.h"
#include "engine/audio/Audio.h"

std::shared_ptr<engine::Scene> MainScene::createScene() {
    auto layer = std::make_shared<MainScene>();
    layer->init();
    return wrapInScene(layer);
}

MainScene::MainScene() { name = "MainScene"; }

void MainScene::init() { GlobalData["From"] = "MainScene"; }

void MainScene::onEnter() {
    SceneBase::onEnter();
    // Frees the click lock, becomes gCurrentScene and builds the title.
    startScene();
    installBackKey();
    keyboard_enabled = true;
    if (auto title = titleUI()) title->showStartGameBtn();
    PlayMusic(Res::MainBg, true);
    if (GPGS_Manager::isGPGSLoggedin() == true) GPGS_Manager::loginGPGS();
    giveWelcomeBackReward();
}

void MainScene::onExit() {
    engine::Audio::instance().stopMusic();
    SceneBase::onExit();
}

void MainScene::processFacebookConnection() {
    if (auto title = titleUI()) title->updateUIForFacebookStatus(true);
}

void MainScene::processFacebookDisconnection() {
    if (auto title = titleUI()) title->updateUIForFacebookStatus(false);
}

std::shared_ptr<MainSceneUI> MainScene::titleUI() const { return std::dynamic_pointer_cast<MainSceneUI>(ui); }

std::shared_ptr<DlgHost> MainScene::makeUI() {
    return MainSceneUI::create(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void MainScene::onBackKey() {
    if (!ui || ui->dlgNest > 0) return;
    ui->showQuitDlg();
}

int WelcomeBackDiamonds(long long daysAway) {
    // Two whole days away look up the reward day for 3. No reward day, or one without an entry in
    // RecallReward, gives 0.
    int day = PushService::GetNotificationRewardDay(static_cast<double>(daysAway + 1));
    if (day <= 0) return 0;
    auto it = Config.RecallReward.find(day);
    return it == Config.RecallReward.end() ? 0 : it->second;
}

void MainScene::giveWelcomeBackReward() {
    long long days = TimeManager::GetLeaveDay(Config.on("RECALL_REWARD_CHECK_NETWORK_TIME"));
    int diamonds = WelcomeBackDiamonds(days);
    // The flag is set only when there is a gift to give, so an entry worth 0 diamonds does not use
    // up the run's single gift.
    if (diamonds <= 0 || GlobalData.get("RecallRewardReceived").isTrue()) return;
    GlobalData["RecallRewardReceived"] = true;
    if (auto title = titleUI()) title->showWelcomeBackDlg(gLanguage["WelcomeBack"], gLanguage["WelcomeBackInfo"], diamonds);
}
