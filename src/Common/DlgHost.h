#pragma once
// The dialog host: the `ui` of each scene, which every dialog of the scene
// talks to. It keeps the count of open dialogs (the scene's back key is off
// while it is above 0), the one dimming mask shared by nested dialogs, and
// on the map and in a level the restore stack for detours to a shop.
//
// A dialog pairs its show (count + 1, mask up) with exactly one lowering: the
// closing step processDlgOut at the end of its exit motion, its share of
// restoreDlg after a shop detour, or removeDlgNest. The mask comes down only
// when the count is 0.
//
// The title, the map and the level derive their hosts from this class and
// say where they differ (mask z order and swallowing, what follows a closing
// step, which dialogs a restore reopens).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

class SceneBase;
class MaskLayer;
class PurchaseDlg;
class BuyDiamondDlg;
class BuyMultiBoosterDlg;
class BuyBoosterDlg;
class FacebookConnectDlg;

class DlgHost : public engine::Node {
public:
    explicit DlgHost(std::weak_ptr<SceneBase> scene);

    // The count of open dialogs; 0 when made, no lower bound.
    int dlgNest = 0;
    // The one mask slot.
    std::shared_ptr<MaskLayer> maskLayer;
    // Pending restores and the names to come back to (map and level).
    int restoreCount = 0;
    std::vector<std::string> restoreDlgList;

    std::shared_ptr<SceneBase> scene() const { return scene_.lock(); }

    // --- the contract, in order --------------------------------------------
    // count + 1; the scene's back key off.
    virtual void addDlgNest();
    // count - 1; the back key on again when the count is then exactly 0.
    virtual void removeDlgNest();
    // A mask of alpha BLACK_MASK_ALPHA under the dialogs when none is up.
    // Whether it swallows touches is the host's rule (the map asks `swallow`).
    virtual void addBlackMask(bool swallow = false);
    // A mask at z order z in the host, swallowing or not, when none is up
    // (the level's settings fan puts its own under the fan).
    void addBlackMaskWithZOrder(int z, bool swallow);
    // Removes the mask when the count is 0.
    virtual void removeBlackMask();
    // The closing step of a dialog's exit motion: without a pending restore,
    // removeDlgNest then removeBlackMask.
    virtual void processDlgOut();
    // Pushes the name of the dialog to come back to after a shop detour.
    virtual void addRestore(const std::string& name);
    // With a restore pending: the closing shop's and the hidden dialog's
    // counts off, the dialog pushed last reopened, the name popped.
    // Otherwise processDlgOut.
    virtual void restoreDlg();
    // The end of a buying dialog's exit motion: with a restore pending,
    // `then` (what follows takes the count over) or else restoreDlg;
    // without one the closing step.
    void endDetourExit(const std::function<void()>& then);
    // The message box (InfoDlg), made on first use at the host's z order.
    virtual void showInfoDlg(const std::string& text) = 0;
    // The quit dialog of the scene.
    virtual void showQuitDlg() = 0;
    // A short text on a plate (layout "Common/Tip") above the screen's
    // centre, which fades out after 1.2 s; no count, no mask (map, level).
    virtual void showTip(const std::string& text);
    // The shops, each made on first use at DLG_Z and kept: the diamond
    // shop, the booster packs of a booster, one charge of a skill.
    virtual void showBuyDiamondDlg();
    virtual void showBuyMultiBoosterDlg(const std::string& name);
    virtual void showBuyBoosterDlg(const std::string& name);
    virtual void setBoosterNum(const std::string& name);
    virtual void setStartBoosterNum(const std::string& name);
    // Changes the diamond balance, saves it at once and shows it (setGold);
    // the reward box and the rewards of the map and the level come here.
    virtual void provideDiamond(int delta);
    // Shows a balance (the map's top bar; nothing elsewhere).
    virtual void setGold(int n);
    // The store's panels (PurchaseDlg, made on the first of these at
    // DLG_Z, or at purchaseConnectZ when the connecting panel makes it).
    // showPurchaseConnectDlg runs `then` once the panel is in;
    // hidePurchaseConnectDlg takes it away (nothing when none is up) and
    // runs `then` at once.
    virtual void showPurchaseConnectDlg(std::function<void()> then);
    virtual void hidePurchaseConnectDlg(std::function<void()> then);
    // The connecting panel's tip, by language key, while it is up.
    void setPurchaseConnectTip(const std::string& key);
    virtual void showPurchaseSuccessDlg();
    virtual void showPurchaseFailDlg();
    virtual void showRestoreSuccessDlg();
    virtual void showRestoreFailDlg();
    virtual void addWatchVideoMove();
    virtual void showSuperStreakDlg(const std::string& status);
    virtual void showTextTeachDlg(const std::string& lesson);

    // A touch on the mask has ended (map: close the side panel; level: close
    // the settings fan; title: nothing).
    virtual void onMaskTouchEnded() {}
    // Whether the settings fan's button may act now, asked on each of its
    // touch events: in a level while the board is idle, elsewhere always.
    virtual bool canEnterSetting() const { return true; }

protected:
    // The mask's z order in the host, and whether it swallows when the
    // caller asked `swallow`.
    virtual int maskZOrder() const = 0;
    virtual bool maskSwallows(bool asked) const = 0;
    // The dialog held in `slot`: made for this scene and added at z order z
    // on first use, then kept for the scene's life.
    template <class D>
    D& dialog(std::shared_ptr<D>& slot, int z) {
        if (!slot) {
            slot = D::create(scene_);
            addChild(slot, z);
        }
        return *slot;
    }
    // Reopens a dialog by the name a restore pushed; false for a name this
    // host does not know (logged).
    virtual bool reopenDlg(const std::string& name);
    // Logs a call the host cannot serve yet.
    void notAvailable(const char* operation) const;
    // Where a panel holder made by the connecting panel stands.
    virtual int purchaseConnectZ() const;
    PurchaseDlg& purchasePanels(int z);

public:
    std::shared_ptr<PurchaseDlg> purchaseDlg;
    std::shared_ptr<BuyDiamondDlg> buyDiamondDlg;
    std::shared_ptr<BuyMultiBoosterDlg> buyMultiBoosterDlg;
    std::shared_ptr<BuyBoosterDlg> buyBoosterDlg;
    // The social login's panels of this scene, made by each host's init at
    // its z order for them.
    std::shared_ptr<FacebookConnectDlg> facebookConnectDlg;

protected:

    std::weak_ptr<SceneBase> scene_;
};
