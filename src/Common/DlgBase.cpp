/*
 * Takes a dialog from parked to open to closing and back, and keeps the host's mask and count in
 * step. A show asks beginShow and then runs its entry motion; a hide asks beginHide and hands its
 * exit motion to runExit, which finishes in endHide. When one of the begin methods answers false,
 * the caller must stop there, since nothing was changed. The scene is held only weakly, so the
 * host's steps are skipped once it is gone.
 */
#include "Common/DlgBase.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/ScreenFit.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/ui/LayoutLoader.h"

float GetDlgScale(const std::string& sceneName, bool tallRule) {
    constexpr double wide = 16.0 / 9.0, tall = 19.5 / 9.0;
    double r = GetFrameAspect();
    if (r < wide) {
        // An aspect of 1.5 gives 0.85 + 0.15 * 0.375 = 0.906, or 1.094 in a level. There is no
        // clamp: below 4:3 the value goes under 0.85.
        double s = 0.85 + 0.15 * (r - 4.0 / 3.0) / (4.0 / 9.0);
        return static_cast<float>(sceneName == "GameScene" ? 2 - s : s);
    }
    if (r > wide && tallRule && sceneName == "MainScene")
        return static_cast<float>(0.8 + 0.2 * (r - tall) / (wide - tall));
    return 1;
}

std::shared_ptr<DlgHost> DlgBase::host() const {
    auto s = scene();
    return s ? s->ui : nullptr;
}

std::string DlgBase::sceneName() const {
    auto s = scene();
    return s ? s->name : std::string();
}

bool DlgBase::loadLayout(const std::string& file) {
    layout_ = engine::ui::loadLayout(file);
    // Added even when it turns out empty, so openLayout can still scale it and later lookups
    // simply find nothing.
    addChild(layout_);
    if (layout_->getChildrenCount() == 0) {
        Log::w("Dialog layout %s holds nothing", file.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<engine::Node> DlgBase::control(const std::string& name) const {
    auto node = UILoader::seekNodeByName(layout_, name);
    if (!node) Log::w("Dialog layout %s has no control \"%s\"", layout_ ? layout_->getFile().c_str() : "?", name.c_str());
    return node;
}

void DlgBase::bindWidget(const std::string& name, std::function<void()> handler) {
    Action::bindClick(control<engine::ui::Widget>(name), std::move(handler));
}

void DlgBase::setLabel(const std::string& name, const std::string& text) { SafeSetString(control(name), text); }

void DlgBase::setLevelTitle(const std::string& name, int level) {
    const bool hard = Config.isHardLevel(level);
    // Mark and scale are set for ordinary levels too, because a kept dialog may have shown a hard
    // level before.
    SafeSetVisible(control("Difficult"), hard);
    if (auto title = control(name)) title->setScale(hard ? 0.8f : 1.f);
    setLabel(name, gLanguage[hard ? "HardLevel" : "Level"] + " " + std::to_string(level));
}

bool DlgBase::openLayout(const std::string& file, engine::Vec2 parkAt, bool tallRule) {
    bool loaded = loadLayout(file);
    // The scale goes on the layout, not on the dialog node, so a motion that scales the dialog to
    // 1 does not undo it.
    layout_->setScale(GetDlgScale(sceneName(), tallRule));
    park(parkAt);
    return loaded;
}

engine::Vec2 DlgBase::aboveVisibleArea() {
    return {gVisibleOrigin.x + gVisibleSize.width / 2, gVisibleOrigin.y + 1.5f * gVisibleSize.height};
}

void DlgBase::park(engine::Vec2 p) {
    // Remembered because endHide and hideAtOnce return the dialog to this place. The state is left
    // to the caller.
    parkAt_ = p;
    setPosition(p);
    setVisible(false);
}

bool DlgBase::beginShow(bool swallowMask) {
    if (state_ == State::Open) return false;
    bool counted = state_ == State::Closing;  // its count was never lowered
    // Also drops a running exit motion together with its endHide, which would otherwise park the
    // dialog just reopened.
    stopAllActions();
    state_ = State::Open;
    setVisible(true);
    // When a closing dialog is taken back, the mask from its first show stays and swallowMask has
    // no effect.
    if (!counted) {
        if (auto h = host()) {
            h->addBlackMask(swallowMask);
            h->addDlgNest();
        }
    }
    return true;
}

bool DlgBase::beginHide() {
    if (state_ != State::Open) return false;
    // Mask and count stay as they are until the exit motion is over.
    state_ = State::Closing;
    return true;
}

bool DlgBase::hideAtOnce() {
    if (state_ != State::Open) return false;
    stopAllActions();
    state_ = State::Parked;
    park(parkAt_);
    if (auto h = host()) {
        h->removeDlgNest();
        h->removeBlackMask();
    }
    return true;
}

void DlgBase::endHide(Then then) {
    // Set before the continuation runs, so that it may show this same dialog again.
    state_ = State::Parked;
    park(parkAt_);
    if (then) {
        // The host's closing step is skipped on this path, so the count stays raised for the
        // dialog that opens next.
        then();
        return;
    }
    if (auto h = host()) h->processDlgOut();
}

void DlgBase::runExit(engine::ActionPtr motion, Then then) {
    // The dialog owns the action and the action owns this closure, so a strong pointer here would
    // keep the dialog alive through itself.
    std::weak_ptr<DlgBase> weak = std::static_pointer_cast<DlgBase>(shared_from_this());
    // The motion must be one that ends, such as a sequence: the cast does not check, and after an
    // endless one endHide would not be reached.
    runAction(engine::Sequence::create(
        {std::static_pointer_cast<engine::FiniteTimeAction>(motion), engine::CallFunc::create([weak, then] {
             if (auto self = weak.lock()) self->endHide(then);
         })}));
}
