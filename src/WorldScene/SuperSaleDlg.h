#pragma once
// The timed sale's dialog: the running offer (its discount, diamonds,
// price and the time left) and its buy button, which buys through the
// store (Android, iPhone, iPad) or grants at once (the desktops). One per
// map host, made on first use above the other dialogs (DLG_Z + 100) and
// kept for the scene; it drops in from the top.
//
// close is the animated exit (the close button, and before a purchase);
// hide takes the dialog away at once when the map's countdown finds the
// offer over, and then goes on as any closing does (the next queued
// dialog, or the pending walk).

#include <memory>
#include <string>

#include "Common/DlgBase.h"

class SuperSaleDlg : public DlgBase {
public:
    static std::shared_ptr<SuperSaleDlg> create(std::weak_ptr<SceneBase> scene);
    explicit SuperSaleDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}

    void show();
    // The exit upward; then, with a restore pending, `then` (or the host's
    // restoreDlg), otherwise the host's closing step.
    void close(Then then = {});
    // Gone at once at the offer's end.
    void hide();
    // Writes the time left ("%.2d:%.2d:%.2d"); nothing once it is over.
    void setTimer(double secondsLeft);

    void closeDlgBtnClicked();
    void buySuperSaleBtnClicked();

    // From show until close or hide: the map's countdown reads it.
    bool active = false;

private:
    void init() override;
    // The store's protocol: the diamond shop pushed as what a failure
    // reopens, the exit, the connecting panel, then the store request (and,
    // with grantAtOnce, the success at once).
    void buyThroughStore(int type, const std::string& productId, bool grantAtOnce);
};
