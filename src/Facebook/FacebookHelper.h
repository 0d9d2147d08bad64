#pragma once
// The social network's state, as the native layer reports it. Only iPhone
// and iPad can report a login; the downloads of the friend list and the
// player's picture come with the social screens.

#include <functional>
#include <optional>

#include "Lib/Value.h"

class FacebookHelper {
public:
    // Android: false. iPhone, iPad: true when the native isFacebookLogin
    // answers 1, else (also when the call fails) false. Mac, Windows:
    // nothing, which callers take as not logged in.
    static std::optional<bool> isFacebookLoggedIn();
    // The player's social-network id: FacebookID of GlobalData when set,
    // else the native layer's (a failed call, an empty answer and "NoId"
    // give nothing). Windows: nothing. Nothing is stored here.
    static Value getFacebookID();
    // While logged in: the friend list and the player's picture address.
    // Nothing while not logged in.
    static void downloadInfo();
    static void doFacebookLogout();

    // Logged in now, as the outcome entry points last reported it: true
    // after a login success, false after a logout, an error or a cancel.
    static bool loggedIn();
    // Grows at every login and logout. An answer that captured an older
    // session than the current one belongs to an earlier login: drop it.
    static unsigned session();
    // Called, in the order added, at every logout (see onSocialLogout). For
    // the screens that hold social rows or markers; they live for the run.
    static void addLogoutListener(std::function<void()> listener);

};

// The player is now logged out: the session moves on and every logout
// listener runs.
void onSocialLogout();
