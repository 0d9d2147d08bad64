/*
 * Carries out the show and close steps that dialogs call on their scene's host. A show raises
 * dlgNest and puts up the mask. A close lowers the count first and then asks for the mask's
 * removal, which is refused until the count is 0, so the order matters. During a shop detour
 * addRestore has pushed a name, and while restoreCount is above 0 processDlgOut leaves count and
 * mask alone for restoreDlg to settle.
 */
#include "Common/DlgHost.h"

#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "MaskLayer.h"
#include "engine/core/Actions.h"
#include "engine/ui/LayoutLoader.h"

DlgHost::DlgHost(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

void DlgHost::addDlgNest() {
    ++dlgNest;
    if (auto s = scene()) s->disableKeyboard();
}

void DlgHost::removeDlgNest() {
    --dlgNest;
    if (dlgNest < 0) Log::w("DlgHost: the open-dialog count fell to %d", dlgNest);
    if (dlgNest == 0)
        if (auto s = scene()) s->enableKeyboard();
}

void DlgHost::addBlackMaskWithZOrder(int z, bool swallow) {
    if (maskLayer) return;
    // The mask is owned by this host, so a strong capture would be a cycle that keeps both alive.
    // shared_from_this also needs the host to be held by a shared_ptr already, which rules out a
    // call from the constructor.
    std::weak_ptr<DlgHost> weak = std::static_pointer_cast<DlgHost>(shared_from_this());
    maskLayer = MaskLayer::create(static_cast<uint8_t>(Config.integer("BLACK_MASK_ALPHA")), swallow, [weak] {
        if (auto self = weak.lock()) self->onMaskTouchEnded();
    });
    addChild(maskLayer, z);
}

void DlgHost::addBlackMask(bool swallow) { addBlackMaskWithZOrder(maskZOrder(), maskSwallows(swallow)); }

void DlgHost::removeBlackMask() {
    if (!maskLayer || dlgNest != 0) return;
    maskLayer->removeFromParent();
    maskLayer.reset();
}

void DlgHost::processDlgOut() {
    if (restoreCount != 0) return;
    removeDlgNest();
    removeBlackMask();
}

void DlgHost::addRestore(const std::string& name) {
    // restoreDlg lowers restoreCount but leaves the list's size, so restoreCount is the real
    // depth. After one finished detour the list still has size 1, and the next push overwrites
    // slot 0.
    if (static_cast<int>(restoreDlgList.size()) <= restoreCount) restoreDlgList.resize(restoreCount + 1);
    restoreDlgList[restoreCount] = name;
    ++restoreCount;
}

void DlgHost::restoreDlg() {
    if (restoreCount <= 0) {
        processDlgOut();
        return;
    }
    removeDlgNest();
    removeDlgNest();
    // A copy, taken before the pop: an addRestore during reopenDlg would write to this same slot.
    std::string name = restoreDlgList[restoreCount - 1];
    --restoreCount;
    if (!reopenDlg(name)) {
        // Nothing reopens to hold the mask: close as a plain closing step.
        removeBlackMask();
    }
}

bool DlgHost::reopenDlg(const std::string& name) {
    Log::w("DlgHost: no dialog \"%s\" to reopen on this screen", name.c_str());
    return false;
}

void DlgHost::showTip(const std::string& text) {
    auto tip = engine::ui::loadLayout("Common/Tip.csb");
    SafeSetString(UILoader::seekNodeByName(tip, "Text"), text);
    tip->setPosition(gDesignSize.width / 2, gDesignSize.height / 2 + 120);
    // 1.2 s shown plus 0.8 s fading, then the tip removes itself, so no member has to keep it.
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::FadeOut::create(0.8f), engine::RemoveSelf::create()}));
    addChild(tip, Config.integer("DLG_Z") + 1);
}

// When `then` runs, the pending name stays on the stack for a later restoreDlg.
void DlgHost::endDetourExit(const std::function<void()>& then) {
    if (restoreCount > 0) {
        if (then) then();
        else restoreDlg();
    } else {
        processDlgOut();
    }
}

void DlgHost::notAvailable(const char* operation) const {
    Log::w("DlgHost: %s is not available on this screen yet", operation);
}

void DlgHost::setBoosterNum(const std::string&) {}
void DlgHost::setStartBoosterNum(const std::string&) {}

void DlgHost::provideDiamond(int delta) {
    // Flushed at once: diamonds the player has been shown must survive the
    // app being closed right after.
    UserData.saveInt("Gold", "Gold", UserData.get("Gold").toInt() + delta, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    setGold(UserData.get("Gold").toInt());
}

void DlgHost::setGold(int) {}

void DlgHost::addWatchVideoMove() { notAvailable("addWatchVideoMove"); }
void DlgHost::showSuperStreakDlg(const std::string&) { notAvailable("showSuperStreakDlg"); }
void DlgHost::showTextTeachDlg(const std::string&) { notAvailable("showTextTeachDlg"); }
