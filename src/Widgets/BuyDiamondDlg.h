#pragma once
// The diamond shop of the map and the level: five packs of diamonds bought
// in the platform store (Android, iPhone, iPad), the remove-banner item for
// 30 diamonds (everywhere), and remove ads, bought or, when the native
// layer said so (IsRestorePurchase), restored. It slides in from the left
// and keeps its count until it slides out; a store purchase pushes
// "BuyDiamondDlg" on the host's restore stack, so a failure brings the shop
// back and a success leaves it closed (PurchaseDlg).

#include "Common/DlgBase.h"

class BuyDiamondDlg : public DlgBase {
public:
    static std::shared_ptr<BuyDiamondDlg> create(std::weak_ptr<SceneBase> scene);
    explicit BuyDiamondDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    // Slides out; with a restore pending `then` (or the host's restoreDlg)
    // follows, otherwise the host's closing step (`then` is not run).
    void hide(Then then = {});

    void closeBtnClicked();
    // Button "Buy" + type (1 to 7).
    void buyDiamondBtnClicked(int type);
    void buyRemoveBanner();
    // The store purchase of a pack or remove ads, from the shop.
    void storePurchase(int type, const std::string& productId);
    void doBuyDiamond(int type, const std::string& productId);

    // Seconds a restore request waits for the store.
    static constexpr float kRestoreTimeout = 60;

private:
    void init() override;
    void showOwnedMarks(bool banner, bool ads);
    void restorePurchase();
};
