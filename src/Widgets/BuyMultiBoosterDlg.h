#pragma once
// Packs of 1, 3, 9 or 18 of one booster for diamonds, at growing
// discounts, on the map (the entry dialog's trays) and in a level (a
// booster button without stock, the retry dialog's trays). A pack is paid
// and stocked together, in one flush, or not at all. Too few diamonds lead
// to the diamond shop, which brings this dialog back when it closes or
// sells diamonds (restore name "BuyMultiBoosterDlg").

#include <array>

#include "Common/DlgBase.h"

class BuyMultiBoosterDlg : public DlgBase {
public:
    static std::shared_ptr<BuyMultiBoosterDlg> create(std::weak_ptr<SceneBase> scene);
    explicit BuyMultiBoosterDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    // The packs of booster `id`; `bought` runs once a pack is paid and
    // stocked (in a level: the level report counts it).
    void show(const std::string& id, Then bought = {});
    // Slides out; then, with a restore pending, `then` or the host's
    // restoreDlg, else the host's closing step.
    void hide(Then then = {});
    // Away at once, then `then`; without one the count comes down.
    void purchaseHide(Then then);

    // Pack 1 to 4.
    void buyBoosterBtnClicked(int pack);
    void btnCloseClicked();

    const std::string& booster() const { return name; }
    // The pack's size and price as the buttons carry them.
    struct Pack {
        int qnt = 0;
        int price = 0;
    };
    const std::array<Pack, 4>& packs() const { return packs_; }

    // The level report's slot of a booster bought here (0 for none).
    static int reportSlot(const std::string& id);

private:
    void init() override;
    std::string name;
    std::array<Pack, 4> packs_{};
    Then bought_;
};
