#pragma once
// The native layer's report of a login outcome, by entry point.

#include <string>

// Routes "login_success", "login_error", "login_cancel" or "logout_success"
// to the running scene's login panels and the screens that follow the
// login; then, on the map, the side panel's connect controls follow it.
// Any other status is logged and changes nothing.
void facebookCallback(const std::string& status);

// facebookLoginSuccess, facebookLoginError, facebookLoginCancel and
// facebookLogoutSuccess, each passing its status to facebookCallback.
void registerFacebookEntryPoints();
