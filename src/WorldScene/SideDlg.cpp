/*
 * Runs the map's side drawer: loads its layout, slides it between two points, swaps the content of
 * four tabs and answers the settings buttons. init fixes the geometry before the controls are
 * looked up and bound. A tab tap goes through prepare and then tabClicked, which reads
 * sideDlgActive and the tab flags to choose between opening, closing and switching. sideDlgActive
 * falls only in the last step of a slide-out, so a tap during a motion still counts as one on an
 * open panel. Dialogs and the mask belong to the host, looked up at each use because the scene is
 * held weakly.
 */
#include "WorldScene/SideDlg.h"

#include <cmath>

#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/DlgHost.h"
#include "Common/GPGS_Manager.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/ScreenFit.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Handler.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace {

// Seconds for a slide in either direction.
constexpr float kSlide = 0.2f;
// The first three order the children inside the panel and must keep low < body < current, or a tab
// would be drawn on the wrong side of the body. kParkedZ is the panel's own order in the host and
// is not compared with them.
constexpr int kButtonLowZ = 1, kButtonCurrentZ = 20, kBodyZ = 10, kParkedZ = 2;
// Height over width, as the frames are upright. Code below compares against this exact value, so
// an aspect meant as 16:9 has to be assigned from it.
constexpr double kWide = 16.0 / 9.0;

int dlgZ() { return static_cast<int>(Config.integer("DLG_Z")); }

bool onIPhoneOrIPad() {
    auto p = targetPlatform();
    return p == engine::Platform::iPhone || p == engine::Platform::iPad;
}

}  // namespace

// --- geometry ------------------------------------------------------------------

bool SideDlg::isSixteenByNine(float width, float height) {
    // A 750 x 1334 frame passes: 750 * 16/9 is 1333.33, off by 0.67. A 640 x 1136 frame does not:
    // 1137.78 is off by 1.78. The width check keeps an empty frame from matching.
    return width > 0 && std::abs(static_cast<double>(height) - static_cast<double>(width) * kWide) < 1.0;
}

// Three cases by aspect. Wider frames shrink the layout: r = 4/3 gives s = 0.8, x = 910 and y =
// 800 - oy. Taller frames keep s at its default of 1 and raise the panel instead: r = 19.5/9 gives
// k = 1, so y is 850 - oy on an iPhone and 950 - oy elsewhere. Neither formula is clamped, so
// aspects beyond these examples extrapolate.
SideDlgGeometry SideDlg::geometry(double r, engine::Platform p, float oy) {
    SideDlgGeometry g;
    if (r < kWide) {
        g.s = static_cast<float>(0.8 + 0.2 * (r - 4.0 / 3.0) / (4.0 / 9.0));
        g.x = 734 + 220 * g.s;
        g.y = 1280 - 600 * g.s - oy;
    } else if (r > kWide) {
        const double k = (r - kWide) / (3.5 / 9.0);
        g.x = 952;
        g.y = static_cast<float>((p == engine::Platform::iPhone ? 550 : 650) + 300 * k) - oy;
    } else {
        // Reached when r equals kWide to the last bit, which init ensures by assigning the
        // constant.
        g.x = 952;
        g.y = 680 - oy;
    }
    return g;
}

// --- building --------------------------------------------------------------------

std::shared_ptr<SideDlg> SideDlg::create(std::weak_ptr<SceneBase> scene) {
    // init runs after construction because it calls shared_from_this, which needs a shared_ptr to
    // own the object already.
    auto dlg = std::make_shared<SideDlg>(std::move(scene));
    dlg->init();
    return dlg;
}

SideDlg::~SideDlg() { FacebookHelper::removeLogoutListener(logoutListener_); }

// Null once the scene is gone or while it has no ui, so callers test the result before using it.
std::shared_ptr<DlgHost> SideDlg::host() const {
    auto s = scene_.lock();
    return s ? s->ui : nullptr;
}

void SideDlg::init() {
    // A frame within a pixel of 16:9 is taken as 16:9 exactly, so the aspect
    // is measured on the frame itself rather than compared as a ratio.
    auto& d = engine::Director::instance();
    // Without a view the configured frame size stands in for the real one.
    engine::Size frame = d.getView() ? d.getView()->getFrameSize() : d.displayConfig().frameSize;
    double r = GetFrameAspect();
    // Replacing the measured ratio with the constant selects the exact branch in geometry and also
    // makes the r != kWide test below skip the scaling.
    if (isSixteenByNine(frame.width, frame.height)) r = kWide;
    const SideDlgGeometry g = geometry(r, targetPlatform(), gVisibleOrigin.y);
    sideDlgNodeOriginX = g.x;
    sideDlgNodeOriginY = g.y;
    scaleIndex = g.s;

    layout = engine::ui::loadLayout("WorldScene/SideDlg.csb");
    addChild(layout);
    if (r != kWide) layout->setScale(scaleIndex);
    // Needs the origin set above, since parkingPoint only reads it back.
    setPosition(parkingPoint());

    // The lookup comes first: bindControls hands over the fields it fills, and the hiding and
    // ordering below work on them too.
    findControls();
    bindControls();
    // Held weakly, so the registered listener does not keep the panel alive after its map is gone.
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    logoutListener_ = FacebookHelper::addLogoutListener([weak] {
        if (auto self = weak.lock()) self->removeAllMessage();
    });

    SafeSetString(UILoader::seekNodeByName(layout, "ConnectText"), gLanguage["ConnectTip"]);
    SafeSetString(UILoader::seekNodeByName(layout, "LabelConnect"), gLanguage["Connect"]);
    SafeSetString(UILoader::seekNodeByName(layout, "SendAllLabel"), gLanguage["SendLives"]);
    SafeSetString(UILoader::seekNodeByName(layout, "NotificationLabel"), gLanguage["PanelNoti"]);
    SafeSetString(UILoader::seekNodeByName(layout, "ContactUsLabel"), gLanguage["ContactUs"]);
    SafeSetString(UILoader::seekNodeByName(layout, "QuitLabel"), gLanguage["Quit"]);

    // Whatever the layout file shows by default, the panel starts with no tab body, badge, cross
    // or empty-list text. The tabs turn on what they need when they are tapped.
    hidePanels();
    SafeSetVisible(messageNumBg, false);
    SafeSetVisible(achievementNumBg, false);
    SafeSetVisible(sendAllBtn, false);
    SafeSetVisible(soundCross, false);
    SafeSetVisible(musicCross, false);
    SafeSetVisible(connectFacebook, false);
    SafeSetVisible(emptyPanel, false);
    if (sendAllBtn) sendAllBtn->runAction(gAction.getButtonStandbyAction());
    if (sideDlgPanel) sideDlgPanel->setLocalZOrder(kBodyZ);
    setButtonsToLowZOrder();

    // The music and sound buttons are spread over the settings background by thirds: a width of
    // 600 puts them at 200 and 400. The quit and GPGS buttons are not offered on these devices.
    if (onIPhoneOrIPad()) {
        const float w = settingBg ? settingBg->getContentSize().width : 0;
        if (btnMusic) btnMusic->setPositionX(w / 3);
        if (btnSound) btnSound->setPositionX(w * 2 / 3);
        SafeSetVisible(btnConnectGPGS, false);
        SafeSetVisible(btnQuit, false);
    }
}

// A control missing from the layout is logged and left null, and one of an unexpected type also
// becomes null, though without a log line. The panel still gets built, which is why later code
// tests each pointer before calling on it.
void SideDlg::findControls() {
    auto node = [&](const char* name) {
        auto n = UILoader::seekNodeByName(layout, name);
        if (!n) Log::w("SideDlg: WorldScene/SideDlg.csb has no control \"%s\"", name);
        return n;
    };
    auto widget = [&](const char* name) { return std::dynamic_pointer_cast<engine::ui::Widget>(node(name)); };
    auto view = [&](const char* name) { return std::dynamic_pointer_cast<engine::ui::ScrollView>(node(name)); };

    sideDlgPanel = node("SideDlgPanel");
    title = node("Title");
    emptyPanel = node("EmptyPanel");
    // Searched below the empty panel alone, so the lookup is skipped when that panel is missing.
    tip1 = emptyPanel ? UILoader::seekNodeByName(emptyPanel, "Tip1") : nullptr;
    tip2 = emptyPanel ? UILoader::seekNodeByName(emptyPanel, "Tip2") : nullptr;
    connectFacebook = node("ConnectFacebook");
    messagePanel = node("MessagePanel");
    messageView = view("MessageView");
    messageBtn = widget("MessageBtn");
    messageNumBg = node("MessageNumBg");
    messageNumLabel = node("MessageNum");
    socialPanel = node("SocialPanel");
    socialView = view("SocialView");
    sendAllBtn = widget("SendAllFriendsLifeBtn");
    socialBtn = widget("SocialBtn");
    achievementPanel = node("AchievementPanel");
    achievementView = view("AchievementView");
    achievementBtn = widget("AchievementBtn");
    achievementNumBg = node("AchievementNumBg");
    achievementNumLabel = node("AchievementNum");
    settingPanel = node("SettingPanel");
    settingBg = node("SettingBg");
    settingBtn = widget("SettingBtn");
    btnSound = widget("BtnSound");
    btnMusic = widget("BtnMusic");
    // Both buttons have a child named RedCross. Searching inside each button keeps the two apart;
    // a search from the layout could not tell them from one another.
    soundCross = btnSound ? UILoader::seekNodeByName(btnSound, "RedCross") : nullptr;
    musicCross = btnMusic ? UILoader::seekNodeByName(btnMusic, "RedCross") : nullptr;
    btnQuit = widget("BtnQuit");
    notificationCheckBox = std::dynamic_pointer_cast<engine::ui::CheckBox>(node("NotificationCheckBox"));
    btnConnectGPGS = widget("BtnConnectGPGS");
    gpgsConnectLabel = node("GPGSConnectLabel");
    msd_connect_facebook_node = node("BtnSettingConnectFacebook");
    connectFacebookBtnLabel = node("FbConnectLabel");
    fbConnectReward = node("ConnectReward");
    btnContactUs = widget("BtnContactUs");
    btnRestorePurchase = widget("BtnRestorePurchase");
}

void SideDlg::bindControls() {
    auto self = std::static_pointer_cast<SideDlg>(shared_from_this());
    Action::bindClick(messageBtn, Handler(self, &SideDlg::messageBtnClicked));
    Action::bindClick(socialBtn, Handler(self, &SideDlg::socialBtnClicked));
    Action::bindClick(achievementBtn, Handler(self, &SideDlg::achievementBtnClicked));
    Action::bindClick(settingBtn, Handler(self, &SideDlg::settingBtnClicked));
    Action::bindClick(sendAllBtn, Handler(self, &SideDlg::sendAllFriendsLifeBtnClicked));
    Action::bindClick(btnSound, Handler(self, &SideDlg::soundBtnClicked));
    Action::bindClick(btnMusic, Handler(self, &SideDlg::musicBtnClicked));
    Action::bindClick(btnQuit, Handler(self, &SideDlg::quitBtnClicked));
    Action::bindClick(btnConnectGPGS, Handler(self, &SideDlg::connectGPGSBtnClicked));
    Action::bindClick(std::dynamic_pointer_cast<engine::ui::Widget>(msd_connect_facebook_node),
                      Handler(self, &SideDlg::msdConnectFacebookBtnClicked));
    // A second connect button, not kept in a field, shares the handler of the settings one.
    Action::bindClick(UILoader::seek<engine::ui::Widget>(layout, "BtnConnectFacebook"),
                      Handler(self, &SideDlg::msdConnectFacebookBtnClicked));
    Action::bindClick(btnContactUs, Handler(self, &SideDlg::feedbackBtnClicked));
    Action::bindClick(btnRestorePurchase, Handler(self, &SideDlg::restorePurchaseClicked));
    if (notificationCheckBox) {
        // The check box answers at once, outside the click lock.
        std::weak_ptr<SideDlg> weak = self;
        // The panel owns the check box and the check box owns this listener, so a shared capture
        // would form a cycle and neither would be freed.
        notificationCheckBox->setEventListener([weak](engine::ui::CheckBox*, engine::ui::CheckBox::Event e) {
            if (auto s = weak.lock()) s->selectedEvent(e == engine::ui::CheckBox::Event::Selected);
        });
    }
}

// --- small helpers -------------------------------------------------------------

engine::Vec2 SideDlg::openPoint() const {
    // The layout is scaled but the panel's position is not, so the width must be scaled before it
    // is subtracted. With s = 0.9 the parking x is 932, and a body 800 wide opens at 932 - 720 =
    // 212. Without a body the open and parking points coincide.
    const float w = sideDlgPanel ? sideDlgPanel->getContentSize().width : 0;
    return {sideDlgNodeOriginX - w * scaleIndex, sideDlgNodeOriginY};
}

std::shared_ptr<engine::ui::Widget> SideDlg::tabButton(Tab tab) const {
    switch (tab) {
    case Tab::Message: return messageBtn;
    case Tab::Social: return socialBtn;
    case Tab::Achievement: return achievementBtn;
    case Tab::Setting: return settingBtn;
    }
    return nullptr;
}

// Returns a reference so that tabClicked can both test and set the flag. Setting is served by the
// final return, which also gives the function a valid result on every path.
bool& SideDlg::tabFlag(Tab tab) {
    switch (tab) {
    case Tab::Message: return messagePanelActive;
    case Tab::Social: return socialPanelActive;
    case Tab::Achievement: return achievementPanelActive;
    case Tab::Setting: break;
    }
    return settingPanelActive;
}

void SideDlg::setButtonsToLowZOrder() {
    for (auto& b : {messageBtn, socialBtn, achievementBtn, settingBtn})
        if (b) b->setLocalZOrder(kButtonLowZ);
}

// Leaves emptyPanel and connectFacebook alone, as they are not tied to one tab; prepare and fill
// switch those themselves.
void SideDlg::hidePanels() {
    for (auto& p : {messagePanel, socialPanel, achievementPanel, settingPanel}) SafeSetVisible(p, false);
}

// A slide-out does not call this, so the last tab's flag stays set on a parked panel. The flags
// mean something only while sideDlgActive is true.
void SideDlg::unsetPanelActive() {
    messagePanelActive = socialPanelActive = achievementPanelActive = settingPanelActive = false;
}

void SideDlg::setButtonsBright() {
    for (auto& b : {messageBtn, socialBtn, achievementBtn, settingBtn})
        if (b) b->setBright(true);
}

void SideDlg::delSelf(const std::shared_ptr<engine::Node>& node) {
    if (node) node->removeFromParent();
}

// --- the tabs ------------------------------------------------------------------

void SideDlg::messageBtnClicked() {
    // Each tab handler prepares first and then picks the case, so the title and settings are
    // current before anything moves.
    prepare(Tab::Message);
    tabClicked(Tab::Message);
}

void SideDlg::socialBtnClicked() {
    prepare(Tab::Social);
    tabClicked(Tab::Social);
}

void SideDlg::achievementBtnClicked() {
    prepare(Tab::Achievement);
    tabClicked(Tab::Achievement);
}

void SideDlg::settingBtnClicked() {
    prepare(Tab::Setting);
    tabClicked(Tab::Setting);
}

// Runs on every tab tap, including the one that closes the panel, so nothing here may assume that
// the tab is about to open. What depends on the lists' counts is left to fill.
void SideDlg::prepare(Tab tab) {
    switch (tab) {
    case Tab::Message:
        hidePanels();
        SafeSetVisible(messagePanel, true);
        SafeSetString(title, gLanguage["Message"]);
        break;
    case Tab::Social:
        hidePanels();
        SafeSetString(title, gLanguage["Friends"]);
        break;
    case Tab::Achievement:
        Analytics::recEventValue("SideAchievementBtn", 1);
        SafeSetVisible(emptyPanel, false);
        hidePanels();
        SafeSetVisible(achievementPanel, true);
        SafeSetVisible(connectFacebook, false);
        SafeSetString(title, gLanguage["Achievements"]);
        break;
    case Tab::Setting:
        Analytics::recEventValue("SideSettingBtn", 1);
        SafeSetVisible(emptyPanel, false);
        SafeSetString(title, gLanguage["PanelSetting"]);
        // Read again at each tap, since the saved switches and the login states can change between
        // two visits to the tab.
        refreshSettings();
        hidePanels();
        SafeSetVisible(settingPanel, true);
        // The casts give the list a single element type. These controls are hidden again at each
        // tap, so showing one elsewhere lasts only until the next tap on this tab.
        for (auto& n : {std::static_pointer_cast<engine::Node>(btnConnectGPGS), msd_connect_facebook_node,
                        std::static_pointer_cast<engine::Node>(btnContactUs),
                        std::static_pointer_cast<engine::Node>(btnRestorePurchase), connectFacebook})
            SafeSetVisible(n, false);
        break;
    }
}

// Shows the body of a tab that is opening or being switched to, and never hides the other bodies;
// in a switch, tabClicked calls hidePanels first.
void SideDlg::fill(Tab tab) {
    // The first line of the text is shared and only the second differs by tab, so the argument is
    // a language key and not the text itself.
    auto emptyText = [&](const char* second) {
        SafeSetVisible(emptyPanel, true);
        SafeSetString(tip1, gLanguage["YouHave"]);
        SafeSetString(tip2, gLanguage[second]);
    };
    switch (tab) {
    case Tab::Message:
        SafeSetVisible(connectFacebook, false);
        SafeSetVisible(messagePanel, true);
        if (messageNum == 0) emptyText("NoMessages");
        else SafeSetVisible(emptyPanel, false);
        break;
    case Tab::Social:
        SafeSetVisible(connectFacebook, false);
        SafeSetVisible(socialPanel, true);
        // With no ranked rows there is nobody to send to, so the send-all button goes away
        // together with the list.
        if (rankNum == 0) {
            SafeSetVisible(sendAllBtn, false);
            emptyText("NoRank");
        } else {
            SafeSetVisible(emptyPanel, false);
            SafeSetVisible(sendAllBtn, true);
        }
        break;
    case Tab::Achievement:
        // A switch hides every body first: the tab's own shows again.
        SafeSetVisible(achievementPanel, true);
        initAchievement();
        break;
    case Tab::Setting: SafeSetVisible(settingPanel, true); break;
    }
}

void SideDlg::tabClicked(Tab tab) {
    // Null when the layout lacks the button; the panel still opens, closes and switches, only
    // without marking a tab.
    auto button = tabButton(tab);
    if (!sideDlgActive) {
        // Case A: the panel comes out on this tab.
        if (auto h = host()) {
            // The nest added here is given back by processDlgOut at the end of slideOut, so the
            // two must stay paired.
            h->addDlgNest();
            h->addBlackMask(true);
        }
        if (button) {
            button->setLocalZOrder(kButtonCurrentZ);
            button->setBright(false);
        }
        // Set before the motion starts, so a second tap during the slide-in closes or switches
        // instead of counting another dialog on the host.
        sideDlgActive = true;
        unsetPanelActive();
        tabFlag(tab) = true;
        setLocalZOrder(dlgZ() + 1);
        stopAllActions();
        // Filled before the slide begins, so the body does not come into view with the content of
        // the previous tab.
        fill(tab);
        show();
    } else if (tabFlag(tab)) {
        // Case B: the current tab again; the panel goes back.
        slideOut();
    } else {
        // Case C: another tab while out; the panel stays where it is.
        unsetPanelActive();
        tabFlag(tab) = true;
        hidePanels();
        fill(tab);
        // The earlier tab's button is still in front and dimmed. Resetting all four and then
        // marking the new one avoids having to know which it was.
        setButtonsToLowZOrder();
        setButtonsBright();
        if (button) {
            button->setLocalZOrder(kButtonCurrentZ);
            button->setBright(false);
        }
    }
}

void SideDlg::show() {
    // Checked at each opening, so the reward note is gone the next time the panel opens once
    // ConnectedFacebook has been saved.
    SafeSetVisible(fbConnectReward, !UserData.get("ConnectedFacebook").isTrue());
    runAction(engine::MoveTo::create(kSlide, openPoint()));
}

// There is no check of sideDlgActive on this path: a call on a parked panel would still run the
// host's closing step, so call it only while the panel is out.
void SideDlg::hide() { slideOut(); }

void SideDlg::slideOut() {
    // Drops a running slide together with its closing step. If the current tab is tapped again 0.1
    // s into a slide-out, the first closing step never runs and a new one comes 0.2 s later, still
    // once for the opening.
    stopAllActions();
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    // The weak capture lets the panel be destroyed in mid-slide; the closing step is then skipped.
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlide, parkingPoint()), engine::CallFunc::create([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto h = self->host()) h->processDlgOut();
        // Every tab goes back behind the body, also one a switch during the
        // slide-out brought to the front.
        self->setButtonsToLowZOrder();
        self->setLocalZOrder(kParkedZ);
        self->setButtonsBright();
        // Up to this point a tap was handled as one on an open panel. From here the next tap opens
        // it afresh, with a new nest and mask.
        self->sideDlgActive = false;
    })}));
}

// --- the settings tab ------------------------------------------------------------

void SideDlg::refreshSettings() {
    // The crosses mark what is off, so they show the opposite of the saved value, while the check
    // box shows its value directly.
    SafeSetVisible(soundCross, !UserData.get("Sound").isTrue());
    SafeSetVisible(musicCross, !UserData.get("Music").isTrue());
    if (notificationCheckBox) notificationCheckBox->setSelected(UserData.get("NotificationEnabled").isTrue());
    SafeSetString(gpgsConnectLabel, GPGS_Manager::isGPGSLoggedin() == true ? gLanguage["Logout"] : gLanguage["Connect"]);
    SafeSetString(connectFacebookBtnLabel,
                  FacebookHelper::isFacebookLoggedIn() == true ? gLanguage["Logout"] : gLanguage["Connect"]);
}

// Toggles from the saved value, not from the current volume. With Sound saved as true, on becomes
// false: the effects volume goes to 0, the cross appears and false is saved.
void SideDlg::soundBtnClicked() {
    const bool on = !UserData.get("Sound").isTrue();
    engine::Audio::instance().setEffectsVolume(on ? 1.f : 0.f);
    SafeSetVisible(soundCross, !on);
    UserData.saveBool("Sound", "Sound", on);
}

void SideDlg::musicBtnClicked() {
    const bool on = !UserData.get("Music").isTrue();
    // Music is silenced through its volume and not stopped, so turning it on again needs no
    // restart here.
    engine::Audio::instance().setMusicVolume(on ? 1.f : 0.f);
    SafeSetVisible(musicCross, !on);
    UserData.saveBool("Music", "Music", on);
}

// Plays the click itself and only records the choice; no notification is scheduled or cancelled at
// this point.
void SideDlg::selectedEvent(bool selected) {
    PlayEffect(Res::CLICK_EFFECT);
    UserData.saveBool("NotificationEnabled", "NotificationEnabled", selected);
}

void SideDlg::quitBtnClicked() {
    if (auto h = host()) h->showQuitDlg();
}

void SideDlg::connectGPGSBtnClicked() {
    // Only a logout changes the label at once. After a login request it keeps its text until
    // refreshSettings runs at the next tap on the settings tab.
    if (GPGS_Manager::isGPGSLoggedin() == true) {
        SafeSetString(gpgsConnectLabel, gLanguage["Connect"]);
        GPGS_Manager::logoutGPGS();
    } else {
        GPGS_Manager::loginGPGS();
    }
}

void SideDlg::msdConnectFacebookBtnClicked() {
    auto h = host();
    // Checked ahead of both directions, so a logout without a network also ends in the info
    // dialog.
    if (isNetworkConnected() != true) {
        if (h) h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    auto panels = h ? h->facebookConnectDlg : nullptr;
    if (!panels) return;
    if (FacebookHelper::isFacebookLoggedIn() == true) panels->facebookLogout();
    else panels->facebookLogin();
}

void SideDlg::feedbackBtnClicked() { SendMail(); }

void SideDlg::restorePurchaseClicked() {
    auto h = host();
    if (!h) return;
    // The answer goes to the host of whatever scene runs when it comes.
    auto onResult = [](const std::string& result) {
        // Neither the panel nor its host is captured, as the map may have been left before the
        // store answers.
        auto running = gCurrentScene.lock();
        auto ui = running ? running->ui : nullptr;
        if (!ui) return;
        // Only this exact word counts as success; any other answer leads to the failure dialog.
        const bool complete = result == "complete";
        // The outcome is shown, and the purchase saved, only once the waiting dialog has been
        // hidden. Capturing ui by value keeps that host alive until then.
        ui->hidePurchaseConnectDlg([ui, complete] {
            if (complete) {
                ui->showRestoreSuccessDlg();
                UserData.saveBool("BuyNoads", "BuyNoads", true, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
            } else {
                ui->showRestoreFailDlg();
            }
        });
    };
    h->showPurchaseConnectDlg([onResult] {
        if (isAndroid()) {
            // The signature says one int argument and no return value: the int is the handle from
            // onceCallback by which the Java side calls back.
            callAndroid(AndroidAppActivityClass, "restorePurchase", "(I)V",
                        {engine::NativeValue(onceCallback(onResult))});
        } else if (isIOS() || isMac()) {
            // Here the callback travels separately: the first call starts the restore and the
            // second hands over the handler for its answer.
            callIOS("IAPHelper", "restorePurchase",
                    engine::NativeTable{{"product", engine::NativeValue(std::string("restorePurchases"))}});
            callIOS("IAPHelper", "registerScriptHandler",
                    engine::NativeTable{{"scriptHandler", engine::NativeValue(onceCallback(onResult))}});
        }
    });
    // Set as soon as the request dialog has been asked for, without waiting for the store's
    // answer.
    GlobalData["PurchasingStatus"] = "NotPurchasing";
}
