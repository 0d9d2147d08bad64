#include "Lib/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Conf/Config.h"
#include "engine/sys/Log.h"

namespace Log {

namespace {
bool gDebugSilenced = false;

// Before the configuration is built the configured level, 1, applies.
int configuredLevel() { return Config.get("LOG_LEVEL").isNumber() ? Config.integer("LOG_LEVEL") : 1; }

void vprint(int threshold, engine::log::Level level, const char* fmt, va_list ap) {
    if (configuredLevel() < threshold) return;
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), fmt, ap);
    // The game decides what prints; the engine's own level must not hide it.
    auto old = engine::log::level();
    engine::log::setLevel(engine::log::Level::Verbose);
    engine::log::write(level, "%s", buf.data());
    engine::log::setLevel(old);
}
}  // namespace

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

void silenceDebug() { gDebugSilenced = true; }
void restoreDebug() { gDebugSilenced = false; }

}  // namespace Log
