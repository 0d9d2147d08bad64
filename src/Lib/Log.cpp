/*
 * Filters the game's log lines by level and hands those that pass to the engine's writer. The
 * debug function has a silence flag on top of its threshold, and nothing here clears that flag
 * once it is set.
 */
#include "Lib/Log.h"

#include <cstdarg>

#include "engine/sys/Log.h"

namespace Log {

namespace {
bool gDebugSilenced = false;
// At 1, w (threshold 1) and e (0) print, while i (2), d (3) and v (4) do not.
int gLevel = 1;

void vprint(int threshold, engine::log::Level level, const char* fmt, va_list ap) {
    // The game's own level decides what prints; the engine's does not hide it.
    if (gLevel >= threshold) engine::log::writeUnfiltered(level, fmt, ap);
}
}  // namespace

// Defines the functions that differ only in threshold and engine level; d is written out because
// it tests its flag first.
#define GAME_LOG_FN(name, threshold, level) \
    void name(const char* fmt, ...) {       \
        va_list ap;                         \
        va_start(ap, fmt);                  \
        vprint(threshold, level, fmt, ap);  \
        va_end(ap);                         \
    }
GAME_LOG_FN(v, 4, engine::log::Level::Verbose)
GAME_LOG_FN(i, 2, engine::log::Level::Info)
GAME_LOG_FN(w, 1, engine::log::Level::Warn)
GAME_LOG_FN(e, 0, engine::log::Level::Error)
#undef GAME_LOG_FN

void d(const char* fmt, ...) {
    if (gDebugSilenced) return;
    va_list ap;
    va_start(ap, fmt);
    vprint(3, engine::log::Level::Debug, fmt, ap);
    va_end(ap);
}

void setLevel(int level) { gLevel = level; }

void silenceDebug() { gDebugSilenced = true; }

}  // namespace Log
