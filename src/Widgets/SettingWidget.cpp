/*
 * Drives the settings button and the fan of sound, music and quit buttons it opens. settingEnable
 * records whether the fan is open and decides whether a tap opens or folds it. Opening puts up the
 * host's black mask; folding leaves the mask to the caller, because the way to the leave dialog
 * still needs it. The sound and music choices live in UserData, not in the widget.
 */
#include "Widgets/SettingWidget.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/Res.h"
#include "Common/SceneBase.h"
#include "Common/ScreenFit.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/Handler.h"
#include "Lib/Log.h"
#include "Lib/UILoader.h"
#include "engine/audio/Audio.h"
#include "engine/ui/LayoutLoader.h"

namespace {
// Frames of the fan's animation: opening plays 0 to 30, and folding goes on from 30 to 35.
constexpr int kOpenFrom = 0, kOpenTo = 30, kCloseTo = 35;
constexpr float kMusicOnVolume = 0.92f;
}  // namespace

std::shared_ptr<SettingWidget> SettingWidget::create(std::weak_ptr<SceneBase> scene) {
    // init calls shared_from_this, which works only once a shared_ptr owns the object, so it
    // cannot run in the constructor.
    auto w = std::make_shared<SettingWidget>(std::move(scene));
    w->init();
    return w;
}

void SettingWidget::init() {
    layout_ = engine::ui::loadLayout(Res::WorldSceneSettingWidget_csb);
    addChild(layout_);
    btnSetting_ = UILoader::seek<engine::ui::Button>(layout_, "BtnSetting");
    arch_ = UILoader::seek<engine::ui::LayoutNode>(layout_, "SettingWidgetArch");
    btnSound_ = UILoader::seek<engine::ui::Button>(layout_, "BtnSound");
    btnMusic_ = UILoader::seek<engine::ui::Button>(layout_, "BtnMusic");
    btnQuit_ = UILoader::seek<engine::ui::Button>(layout_, "BtnQuit");
    // A missing control is only logged; the methods below check each pointer before they use it.
    if (!btnSetting_ || !arch_ || !btnSound_ || !btnMusic_ || !btnQuit_)
        Log::w("SettingWidget: %s lacks a control", Res::WorldSceneSettingWidget_csb.c_str());
    if (arch_) arch_->setVisible(false);

    auto scene = scene_.lock();
    if (scene && scene->name == "GameScene") {
        double r = GetFrameAspect();
        // In a level, frames narrower than 16:9 move the widget left in proportion. At 4:3 the
        // difference is 4/9, which gives the full 120; at 3:2 it is 5/18, which gives 75.
        if (r < 16.0 / 9.0) layout_->setPositionX(layout_->getPositionX() - static_cast<float>(120 * (16.0 / 9.0 - r) / (4.0 / 9.0)));
    }
    if (IsTallFrame()) layout_->setPositionY(layout_->getPositionY() - LevelLayerLift());

    auto self = std::static_pointer_cast<SettingWidget>(shared_from_this());
    Action::bindClick(btnSetting_, Handler(self, &SettingWidget::settingBtnClicked),
                      [weak = std::weak_ptr<SettingWidget>(self)] {
                          auto w = weak.lock();
                          auto h = w ? w->host() : nullptr;
                          // Asks the host whether the settings may be entered; with no host the
                          // tap is allowed.
                          return !h || h->canEnterSetting();
                      });
    Action::bindClick(btnSound_, Handler(self, &SettingWidget::soundBtnClicked));
    Action::bindClick(btnMusic_, Handler(self, &SettingWidget::musicBtnClicked));
    Action::bindClick(btnQuit_, Handler(self, &SettingWidget::quitBtnClicked));
}

std::shared_ptr<DlgHost> SettingWidget::host() const {
    auto scene = scene_.lock();
    return scene ? scene->ui : nullptr;
}

void SettingWidget::open() {
    // Both buttons are matched to the saved settings at every opening, so a change made elsewhere
    // shows here.
    if (btnMusic_) btnMusic_->setBright(UserData.get("Music").flag(true));
    if (btnSound_) btnSound_->setBright(UserData.get("Sound").flag(true));
    if (arch_) arch_->setVisible(true);
    if (auto h = host()) h->addBlackMaskWithZOrder(Config.integer("UI_ZORDER") + 1, true);
    if (arch_) arch_->gotoFrameAndPlay(kOpenFrom, kOpenTo, false);
    settingEnable = true;
    if (btnSetting_) btnSetting_->setBright(false);
}

// Safe to call on a closed fan, and does not touch the mask: callers remove it or hand it on.
void SettingWidget::fold() {
    // A closed fan is not folded again: replaying the fold would flash the
    // buttons at their open places.
    if (settingEnable && arch_) arch_->gotoFrameAndPlay(kOpenTo, kCloseTo, false);
    settingEnable = false;
    if (btnSetting_) btnSetting_->setBright(true);
}

void SettingWidget::settingBtnClicked() {
    if (!settingEnable) {
        open();
        return;
    }
    // Only this way of folding and closeSettingWidget take the mask down.
    if (auto h = host()) h->removeBlackMask();
    fold();
}

void SettingWidget::closeSettingWidget() {
    fold();
    if (auto h = host()) h->removeBlackMask();
}

void SettingWidget::soundBtnClicked() {
    auto& audio = engine::Audio::instance();
    // The new state is the opposite of the saved one; the volume, the button and the record then
    // all follow `on`, so they cannot drift apart.
    bool on = !UserData.get("Sound").flag(true);
    audio.setEffectsVolume(on ? 1.f : 0.f);
    if (btnSound_) btnSound_->setBright(on);
    UserData.saveBool("Sound", "Sound", on, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

void SettingWidget::musicBtnClicked() {
    auto& audio = engine::Audio::instance();
    bool on = !UserData.get("Music").flag(true);
    // Music that is on plays at 0.92, not at full volume as the effects do.
    audio.setMusicVolume(on ? kMusicOnVolume : 0.f);
    if (btnMusic_) btnMusic_->setBright(on);
    UserData.saveBool("Music", "Music", on, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

void SettingWidget::quitBtnClicked() {
    // Only an open fan leads to the leave dialog, once per opening.
    if (!settingEnable) return;
    // Clears settingEnable first, so another tap on quit during the fold is stopped by the check
    // above.
    fold();
    // The fan's mask stays: the leave dialog takes it over.
    if (auto h = host()) h->showQuitDlg();
}

// Affects the settings button alone; the sound, music and quit buttons keep their touch.
void SettingWidget::disableTouch() {
    if (btnSetting_) btnSetting_->setTouchEnabled(false);
}

void SettingWidget::enableTouch() {
    if (btnSetting_) btnSetting_->setTouchEnabled(true);
}
