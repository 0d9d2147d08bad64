#pragma once
// The social login as this run last heard of it, kept apart from the native
// layer's own state: answers from the native layer come late and in any
// order, and a login or a logout between a request and its answer must be
// told apart. FacebookHelper (src/Facebook) is the one place that moves it.

#include <functional>
#include <optional>

#include "engine/core/Scheduler.h"

// The retry timers of the social downloads: the id of a repeating global
// timer, or nothing. At most one of each runs.
extern std::optional<engine::TimerId> gGetFriendsScheduler;
extern std::optional<engine::TimerId> gGetUserImageUrlScheduler;

namespace socialSession {

// True after a login success, false after a logout, an error or a cancel.
bool loggedIn();
// Grows at every login and logout.
unsigned current();
void noteLogin();
void noteLogout();
// Run, in the order added, at every logout. The answer names the listener
// for removeLogoutListener (0 for an empty function, which is not added):
// a listener of a screen goes with the screen.
unsigned addLogoutListener(std::function<void()> listener);
void removeLogoutListener(unsigned id);
size_t logoutListenerCount();
void runLogoutListeners();

// Logged out, session 0, no listeners, no timer slots (the timers
// themselves go with the scheduler's own reset).
void reset();

}  // namespace socialSession
