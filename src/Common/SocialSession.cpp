#include "Common/SocialSession.h"

#include <vector>

std::optional<engine::TimerId> gGetFriendsScheduler;
std::optional<engine::TimerId> gGetUserImageUrlScheduler;

namespace socialSession {
namespace {
bool sLoggedIn = false;
unsigned sSession = 0;
struct Listener {
    unsigned id;
    std::function<void()> run;
};
unsigned sLastListener = 0;
// Never destroyed: a screen still standing at the process's exit removes
// its listener after the statics have gone.
std::vector<Listener>& listeners() {
    static auto* all = new std::vector<Listener>;
    return *all;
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

unsigned addLogoutListener(std::function<void()> listener) {
    if (!listener) return 0;
    listeners().push_back({++sLastListener, std::move(listener)});
    return sLastListener;
}

void removeLogoutListener(unsigned id) {
    auto& all = listeners();
    std::erase_if(all, [id](const Listener& l) { return l.id == id; });
}

size_t logoutListenerCount() { return listeners().size(); }

void runLogoutListeners() {
    // A listener may add or remove one (a screen built or torn down by it);
    // the copy keeps the walk valid.
    const auto all = listeners();
    for (const auto& l : all) l.run();
}

void reset() {
    sLoggedIn = false;
    sSession = 0;
    listeners().clear();
    gGetFriendsScheduler.reset();
    gGetUserImageUrlScheduler.reset();
}

}  // namespace socialSession
