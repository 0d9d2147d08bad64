#pragma once
// The game's side of the social network, called on the class. The login
// lives in the native layer; the run keeps the player's id, the friend list
// and the player's picture address, and the session (SocialSession.h) that
// tells the answers of the current login from late ones. Only iPhone and
// iPad can report a login.
//
// Downloads: downloadInfo asks the native layer for the friend list and the
// picture address at once and again every 30 s (gGetFriendsScheduler,
// gGetUserImageUrlScheduler, at most one of each) until a usable answer
// comes. Every answer is bound to the session it was asked in: one that
// comes after a logout, an error, a cancel or a new login is dropped.

#include <functional>
#include <optional>
#include <string>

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
    // The native login and logout requests; the outcome comes later through
    // the entry points (FacebookCallback.h). A logout request ends the
    // session here at once (onSocialLogout). Windows: nothing.
    static void doFacebookLogin();
    static void doFacebookLogout();
    // While logged in: the friend list and the player's picture address,
    // each unless one of its kind is on its way.
    static void downloadInfo();
    // Stops both retry timers and clears their slots.
    static void canceldownloadInfo();

    // Logged in now, as the outcome entry points last reported it: true
    // after a login success, false after a logout, an error or a cancel.
    static bool loggedIn();
    // Grows at every login and logout. An answer that captured an older
    // session than the current one belongs to an earlier login: drop it.
    static unsigned session();
    // Called, in the order added, at every logout, error and cancel (see
    // onSocialLogout). For the screens that hold social rows or markers; one
    // that lives shorter than the run removes its listener, by the id
    // answered, when it goes.
    static unsigned addLogoutListener(std::function<void()> listener);
    static void removeLogoutListener(unsigned id);
    // The friends' ranking follows the friend list (refresh: ask again for
    // the level at hand) and the login state (connectionChanged). Its
    // holder registers both; until then, and after a reset, nothing runs.
    static void setRankingHooks(std::function<void()> refresh, std::function<void()> connectionChanged);
    static void rankingRefresh();
    static void rankingConnectionChanged();

    // A login the native layer already holds when the run starts: the
    // session begins, the id is taken, the downloads start.
    static void takeExistingLogin();
    // After a login success: a new session, the id asked afresh (an
    // account change brings a new id), the downloads.
    static void takeLogin();
    // After a logout, a login error or a cancel: the session ends, the
    // timers stop, the id, the picture address and the friend list become
    // nothing, and the player's picture leaves the flag.
    static void forgetLogin();

    // The Android answers (the callbacks of getFriends and getUserImageUrl).
    static void dealAndroidFriendList(const std::string& text);
    static void dealAndroidUserImage(const std::string& text);
};

// The player is now logged out: the session moves on and every logout
// listener runs.
void onSocialLogout();

// The retry timers' ticks: one request of their kind, while logged in, none
// on its way and the value still missing.
void getFriendsInfo();
void getUserImageUrl();
// The iPhone and iPad answers.
void dealFriendList(const std::string& text);
void dealFriendInfo(const std::string& text);
void dealUserImage(const std::string& text);
