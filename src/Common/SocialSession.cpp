#include "Common/SocialSession.h"

#include <vector>

std::optional<engine::TimerId> gGetFriendsScheduler;
std::optional<engine::TimerId> gGetUserImageUrlScheduler;

namespace socialSession {
namespace {
bool sLoggedIn = false;
unsigned sSession = 0;
std::vector<std::function<void()>>& listeners() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

bool loggedIn() { return sLoggedIn; }
unsigned current() { return sSession; }

void noteLogin() {
    sLoggedIn = true;
    ++sSession;
}

void noteLogout() {
    sLoggedIn = false;
    ++sSession;
}

void addLogoutListener(std::function<void()> listener) {
    if (listener) listeners().push_back(std::move(listener));
}

void runLogoutListeners() {
    // A listener may add another; the copy keeps the walk valid.
    const auto all = listeners();
    for (const auto& f : all) f();
}

void reset() {
    sLoggedIn = false;
    sSession = 0;
    listeners().clear();
    gGetFriendsScheduler.reset();
    gGetUserImageUrlScheduler.reset();
}

}  // namespace socialSession
