/*
 * Decides whether a failed check stops the program, and carries out the stop. The on/off answer is
 * settled on first use and then kept, unless setEnabled has stored one before; fail logs before it
 * asks for that answer.
 */
#include "engine/sys/Check.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/sys/Log.h"

namespace engine::check {

namespace {
std::optional<bool> gEnabled;
StopHandler gStop;

bool fromEnvironment() {
    // A set variable beats the build's default both ways: "0" or an empty value means off,
    // anything else on.
    if (const char* v = std::getenv("ORBALON_CHECKS")) return std::strcmp(v, "0") != 0 && *v;
#ifdef ORBALON_CHECKS_DEFAULT_ON
    return true;
#else
    return false;
#endif
}
}  // namespace

bool enabled() {
    if (!gEnabled) gEnabled = fromEnvironment();
    return *gEnabled;
}

void setEnabled(bool on) { gEnabled = on; }

StopHandler setStopHandler(StopHandler handler) {
    StopHandler old = std::move(gStop);
    gStop = std::move(handler);
    return old;
}

bool fail(const char* condition, const char* message, const char* file, int line) {
    const char* base = std::strrchr(file, '/');
    std::string text = std::string(message) + " [check " + condition + " failed at " + (base ? base + 1 : file) +
                       ":" + std::to_string(line) + "]";
    log::error("%s", text.c_str());
    if (!enabled()) return false;
    if (gStop) {
        gStop(text);
        return false;
    }
    std::abort();
}

}  // namespace engine::check
