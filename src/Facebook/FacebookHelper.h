#pragma once
// The social network's state, as the native layer reports it. Only iPhone
// and iPad can report a login; the downloads of the friend list and the
// player's picture come with the social screens.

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
};
