#pragma once
// The reward box: a title, a text and a number of diamonds. Closing it, by
// OK or by the close button, grants the diamonds once.

#include "Common/DlgBase.h"

class RewardDiamondDlg : public DlgBase {
public:
    static std::shared_ptr<RewardDiamondDlg> create(std::weak_ptr<SceneBase> scene);
    explicit RewardDiamondDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show(const std::string& title, const std::string& info, int amount);
    int amount() const { return amount_; }

private:
    void init() override;
    // Grants the amount through the host's provideDiamond, then moves out
    // and closes.
    void collectClicked();

    int amount_ = 0;
};
