#pragma once
// One charge of a skill for diamonds, in a level: opened by a tap on a
// bottle that is not charged, it fills that bottle at once. In level 7 the
// first opening for Fire in each attempt is free (the lesson points at
// that bottle; TeachBuyFireSKill of GlobalData). Too few diamonds lead to
// the diamond shop, whose closing brings this dialog back for the same
// skill (restore name "BuyBoosterDlg").

#include "Common/DlgBase.h"

class BuyBoosterDlg : public DlgBase {
public:
    static std::shared_ptr<BuyBoosterDlg> create(std::weak_ptr<SceneBase> scene);
    explicit BuyBoosterDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // The charge of skill `id`; `bought` runs once it is paid (in a level:
    // the bottle fills).
    void show(const std::string& id, Then bought = {});
    void hide();
    // Takes the dialog away at once and runs `then`.
    void purchaseHide(Then then);

    void btnBuyClicked();
    void btnCloseBuyBoosterDlgClicked();

    const std::string& skill() const { return name; }
    bool isFree() const { return freePurchase; }

private:
    void init() override;
    std::string name;
    bool freePurchase = false;
    Then bought_;
};
