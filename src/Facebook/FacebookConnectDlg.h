#pragma once
// The social login's panels in one scene: connecting (while the player's
// login or logout is on its way), connected (with the first-connect reward)
// and disconnected (logged out, a failed or a cancelled login). One
// invisible holder per scene host (title z 200, map 210, level 1200); each
// panel is built on its first show, stands in the holder at z 1005 and
// lives as long as the scene.
//
// The host's count: a flow the player starts (facebookLogin /
// facebookLogout) counts as one open dialog from the connecting panel on,
// and the result panel that ends it takes that count over and lowers it
// when it closes. A result panel the native layer brings without such a
// flow (a login the player did not start) counts itself, with the mask, so
// every close lowers exactly what was raised. A panel already up is not
// shown again, and each is closed once.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;
class DlgHost;

class FacebookConnectDlg : public engine::Node {
public:
    using Then = std::function<void()>;

    static std::shared_ptr<FacebookConnectDlg> createFacebookConnectDlg(std::weak_ptr<SceneBase> scene);
    explicit FacebookConnectDlg(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // The player's login and logout: the connecting panel, then the native
    // request. The outcome comes through the entry points (facebookCallback).
    void facebookLogin();
    void facebookLogout();

    // The reactions to the four outcomes.
    void onLoggedIn();
    void onLoggedInError();
    void onLoggedInCancel();
    void onLoggedOut();

    // The connected panel: hasData (the score server holds saved progress)
    // shows OK, otherwise the reward button.
    void showFacebookConnectedDlg(bool hasData);
    // The disconnected panel for "disconnected", "error" or "cancel"; `then`
    // runs once it is in.
    void showFacebookDisconnectedDlg(const std::string& status, Then then = {});
    // The connecting panel (the logout tip when isLogout); `then` once it
    // is in.
    void showConnectingDlg(Then then, bool isLogout);

    // The scene's own step as the connected panel closes (the map puts away
    // its invitation to connect); nothing when not set.
    Then onConnectedClosed;

    // The status of the last disconnected panel.
    std::string status;
    std::shared_ptr<engine::ui::LayoutNode> connectingDlg, facebookConnectedDlg, facebookDisconnectedDlg;

    // Whether each result panel is up (shown and not yet closing).
    bool connectedOpen() const { return connectedOpen_; }
    bool disconnectedOpen() const { return disconnectedOpen_; }

private:
    std::shared_ptr<DlgHost> host() const;
    std::string sceneName() const;
    std::shared_ptr<engine::ui::LayoutNode> buildPanel(const std::string& file, engine::Vec2 parkAt);
    // The connecting panel back to its parking place at once; the count it
    // held (if any) goes to the panel that shows now, else that panel takes
    // a count of its own.
    void takeFlowCount();
    void connectedClicked();
    void disconnectedClicked();
    void closePanel(const std::shared_ptr<engine::ui::LayoutNode>& panel);

    std::weak_ptr<SceneBase> scene_;
    bool flowCounted_ = false;  // the connecting panel's count, not yet handed on
    bool connectedOpen_ = false, disconnectedOpen_ = false;
};
