/*
 * Builds the title from its layout, places its parts to suit the frame's aspect and carries the
 * player from Play to the map. A tap on Play shows the waiting mark and sends the login report;
 * the answer comes back through a weak pointer to onLoginAnswered, which starts the change of
 * scene. Dialogs are opened through the host's dialog helper, each with its own member to hold it.
 */
#include "MainScene/MainSceneUI.h"

#include <cmath>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/MyServer.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Handler.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/RewardDiamondDlg.h"
#include "WorldScene/QuitGameDlg.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/sys/Platform.h"
#include "engine/sys/Random.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr float kPlayY = 240;
// Below Play's centre, the waiting mark's.
constexpr float kWaitingMarkBelowPlay = 122;

}  // namespace

std::shared_ptr<MainSceneUI> MainSceneUI::create(std::weak_ptr<SceneBase> scene) {
    auto ui = std::make_shared<MainSceneUI>(std::move(scene));
    // init calls shared_from_this, which needs a shared_ptr that already owns the object, so this
    // work cannot move into the constructor.
    ui->init();
    return ui;
}

void MainSceneUI::init() {
    engine::Random::seedFromClock();
    mainNode = engine::ui::loadLayout(kLayout);
    bottom = UILoader::seekNodeByName(mainNode, "bottom");
    startBtn = UILoader::seek<engine::ui::Widget>(mainNode, "BtnStart");
    connectFacebookBtn = UILoader::seek<engine::ui::Widget>(mainNode, "BtnConnectFacebook");
    startLabel = UILoader::seekNodeByName(mainNode, "StartLabel");
    connectFacebookLabel = UILoader::seekNodeByName(mainNode, "ConnectFacebookLabel");
    connectReward = UILoader::seekNodeByName(mainNode, "ConnectReward");
    waitingMark = UILoader::seekNodeByName(mainNode, "wifi_3");
    if (!startBtn) Log::w("title: %s has no Play button \"BtnStart\"", kLayout);

    SafeSetVisible(connectReward, false);
    SafeSetVisible(waitingMark, false);
    updateUIForFacebookStatus(false);
    SafeSetString(startLabel, gLanguage["Start"]);
    SafeSetString(connectFacebookLabel, gLanguage["Connect"]);
    // On a 4:3 frame the whole layout drops by 50. This has to come before the flowers are placed,
    // because their position subtracts the layout's y and so cancels the drop for them. The small
    // tolerance is there because the aspect is a computed floating-point value.
    if (std::abs(GetFrameAspect() - 4.0 / 3.0) < 1e-6) mainNode->setPositionY(mainNode->getPositionY() - 50);
    // The flowers lie along the bottom edge of what the frame shows, which
    // on frames wider than 16:9 is above the design's.
    if (auto flowers = UILoader::seekNodeByName(mainNode, "Flowers"))
        flowers->setPositionY(flowers->getPositionY() + engine::Director::instance().getVisibleOrigin().y -
                              mainNode->getPositionY());

    auto self = std::static_pointer_cast<MainSceneUI>(shared_from_this());
    if (startBtn) Action::bindClick(startBtn, Handler(self, &MainSceneUI::startBtnClicked));
    if (connectFacebookBtn) Action::bindClick(connectFacebookBtn, Handler(self, &MainSceneUI::connectFacebookClicked));

    facebookConnectDlg = FacebookConnectDlg::createFacebookConnectDlg(scene_);
    addChild(facebookConnectDlg, Config.integer("GAME_UI_Z") + 100);
    if (auto root = scene()) root->addChild(mainNode, 1);
    mainNode->gotoFrameAndPlay(0, 100, true);
}

void MainSceneUI::showInfoDlg(const std::string& text) { dialog(infoDlg, Config.integer("DLG_Z")).show(text); }

// The z is 1000 above the one the message and reward boxes ask for.
void MainSceneUI::showQuitDlg() { dialog(quitDlg, Config.integer("DLG_Z") + 1000).show(); }

void MainSceneUI::showWelcomeBackDlg(const std::string& title, const std::string& text, int diamonds) {
    dialog(rewardDlg, Config.integer("DLG_Z")).show(title, text, diamonds);
}

void MainSceneUI::updateUIForFacebookStatus(bool) {
    if (!startBtn) return;
    // Play starts again from the fixed height on each call and the lift below is measured from it,
    // so repeated calls give the same layout instead of adding up.
    startBtn->setPosition({startBtn->getPositionX(), kPlayY});
    SafeSetVisible(connectFacebookBtn, false);
    double r = GetFrameAspect();
    if (r < 16.0 / 9.0) {
        // f runs from 0 at 16:9 to 1 at 4:3. A 3:2 frame gives f 0.625, so Play stands at 240 +
        // 93.75 = 333.75, the meadow is lifted by 93.75 and the waiting mark lands at 211.75.
        // There is no upper clamp: a frame narrower than 4:3 lifts Play beyond 390.
        double f = (16.0 / 9.0 - r) / (4.0 / 9.0);
        startBtn->setPosition({startBtn->getPositionX(), static_cast<float>(kPlayY + 150 * f)});
        SafeSetPosition(connectFacebookBtn, {startBtn->getPositionX(), 200});
    }
    // What stands around Play moves with it: the bubble piles (with the
    // bubbles floating over them) stay above it, the waiting mark below it.
    float lift = startBtn->getPositionY() - kPlayY;
    SafeSetPosition(UILoader::seekNodeByName(mainNode, "Meadow"), {0, lift});
    if (waitingMark) waitingMark->setPositionY(startBtn->getPositionY() - kWaitingMarkBelowPlay);
}

void MainSceneUI::showStartGameBtn() {
    if (!startBtn) return;
    startBtn->setVisible(true);
    // Clears a pulse left from an earlier call, so that two never run on the button together.
    startBtn->stopAllActions();
    startBtn->runAction(Action::getButtonStandbyAction());
}

void MainSceneUI::startBtnClicked() {
    // The visibility test also guards the rotation: a second tap while the mark is showing must
    // not add another endless spin on top of the first. One turn takes a second.
    if (waitingMark && !waitingMark->isVisible()) {
        waitingMark->setVisible(true);
        waitingMark->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
    }
    std::weak_ptr<MainSceneUI> weak = std::static_pointer_cast<MainSceneUI>(shared_from_this());
    MyServer::sendLogin([weak](std::optional<int>) {
        // An answer that comes after the title is gone has nothing to do.
        if (auto self = weak.lock()) self->onLoginAnswered();
    });
}

void MainSceneUI::onLoginAnswered() {
    // Only the first answer leads on; another would start a second change
    // of scene from a title already on its way out.
    if (leaving_) return;
    leaving_ = true;
    if (waitingMark) {
        // The spin repeats forever and has to be stopped explicitly; hiding the mark alone does
        // not remove the action.
        waitingMark->stopAllActions();
        waitingMark->setVisible(false);
    }
    Ad::showOpenAd();
    SwitchScene("WorldScene");
    // The flag is cleared in the player's record along with the event, so later logins do not
    // report it again unless something sets the flag anew.
    if (UserData.get("FirstClickLogin").isTrue()) {
        UserData.saveBool("FirstClickLogin", "FirstClickLogin", false);
        Analytics::recEventValue("FirstClickLogin", 1);
    }
}

// On platforms other than these four the click ends here without any message; only past that test
// is a missing network reported to the player.
void MainSceneUI::connectFacebookClicked() {
    auto p = engine::platform();
    if (p != engine::Platform::Android && p != engine::Platform::iPhone && p != engine::Platform::iPad &&
        p != engine::Platform::Mac)
        return;
    if (isNetworkConnected() != true) {
        showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    // The title never shows this button; the flow stands ready all the same.
    if (facebookConnectDlg) facebookConnectDlg->facebookLogin();
}
