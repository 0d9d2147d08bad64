#pragma once
// The result panels of a store purchase, one holder per dialog host: the
// connecting panel (built at every show, destroyed at every hide, no
// button), the success panel (purchase or restore texts) and the failure
// panel, each built on its first show and kept for the scene's life.
//
// Every panel show counts itself in the host (the connecting panel too;
// hideConnectingDlg lowers it again). No panel puts a mask of its own up
// while the dialog that led here keeps one. Closing a panel (OK or close)
// hides it at once and settles the host's restore stack:
// - success: a pending entry (the dialog that bought) is dropped without
//   reopening it; then the next older entry is reopened, else the chain
//   ends (processDlgOut);
// - failure: the entry pushed last (the dialog that bought) is reopened,
//   else the chain ends.

#include <functional>
#include <memory>
#include <string>

#include "Common/DlgBase.h"

class PurchaseResultPanel;

class PurchaseDlg : public engine::Node {
public:
    using Then = std::function<void()>;

    static std::shared_ptr<PurchaseDlg> createPurchaseDlg(std::weak_ptr<SceneBase> scene);
    // Spelled as the hosts' dialog slots make their dialogs.
    static std::shared_ptr<PurchaseDlg> create(std::weak_ptr<SceneBase> scene) {
        return createPurchaseDlg(std::move(scene));
    }
    explicit PurchaseDlg(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // The connecting panel drops in; `then` runs once it is in. A panel
    // already up stays, and `then` runs at once.
    void showConnectingDlg(Then then);
    // Removes the connecting panel; false when none was up.
    bool hideConnectingDlg();
    bool connecting() const { return connecting_ != nullptr; }
    // The connecting panel's tip, by language key.
    void setConnectingTip(const std::string& key);
    std::shared_ptr<engine::ui::LayoutNode> connectingPanel() const { return connecting_; }

    void showPurchaseSuccessDlg();
    void showRestoreSuccessDlg();
    void showPurchaseFailDlg();
    void showRestoreFailDlg();

    std::shared_ptr<PurchaseResultPanel> successPanel() const { return success_; }
    std::shared_ptr<PurchaseResultPanel> failPanel() const { return fail_; }

private:
    std::shared_ptr<DlgHost> host() const;
    PurchaseResultPanel& success();
    PurchaseResultPanel& fail(bool restore);

    std::weak_ptr<SceneBase> scene_;
    std::shared_ptr<engine::ui::LayoutNode> connecting_;
    std::shared_ptr<PurchaseResultPanel> success_, fail_;
};

// The success or failure panel.
class PurchaseResultPanel : public DlgBase {
public:
    enum class Kind { Success, Fail };
    PurchaseResultPanel(std::weak_ptr<SceneBase> scene, Kind kind, bool restoreTexts)
        : DlgBase(std::move(scene)), kind_(kind), restoreTexts_(restoreTexts) {}
    static std::shared_ptr<PurchaseResultPanel> create(std::weak_ptr<SceneBase> scene, Kind kind,
                                                       bool restoreTexts);

    // Drops in; the success panel with the purchase or the restore texts.
    void show(bool restore);
    // OK and close alike.
    void closeClicked();

private:
    void init() override;
    Kind kind_;
    bool restoreTexts_;
};
