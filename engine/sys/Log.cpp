/*
 * Formats printf-style messages and hands each finished line to the sink, or to standard error
 * when none is set. The named functions and write pass through the level filter in vwrite;
 * writeUnfiltered goes straight to format, but shares the same sink.
 */
#include "engine/sys/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine::log {

namespace {
Level gLevel = Level::Info;
Sink gSink;

const char* tag(Level l) {
    switch (l) {
        case Level::Error: return "E";
        case Level::Warn: return "W";
        case Level::Info: return "I";
        case Level::Debug: return "D";
        case Level::Verbose: return "V";
    }
    return "?";
}

void format(Level l, const char* fmt, va_list ap) {
    // vsnprintf uses up its argument list, so the measuring pass gets a copy and ap stays fresh
    // for the second pass.
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // One more for the closing NUL: "hello" measures 5, needs 6, and the line takes 5.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), fmt, ap);
    std::string line(buf.data(), static_cast<size_t>(n));
    if (gSink) gSink(l, line);
    else fprintf(stderr, "[%s] %s\n", tag(l), line.c_str());
}

void vwrite(Level l, const char* fmt, va_list ap) {
    // Higher numbers are more detailed: at Info (2), Warn (1) passes and Debug (3) is dropped.
    if (static_cast<int>(l) > static_cast<int>(gLevel)) return;
    format(l, fmt, ap);
}
}  // namespace

void writeUnfiltered(Level l, const char* fmt, va_list ap) { format(l, fmt, ap); }

void setLevel(Level level) { gLevel = level; }
Level level() { return gLevel; }
Sink setSink(Sink sink) {
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

#define ENGINE_LOG_FN(name, lvl)              \
    void name(const char* fmt, ...) {         \
        va_list ap;                           \
        va_start(ap, fmt);                    \
        vwrite(lvl, fmt, ap);                 \
        va_end(ap);                           \
    }
ENGINE_LOG_FN(error, Level::Error)
ENGINE_LOG_FN(warn, Level::Warn)
ENGINE_LOG_FN(info, Level::Info)
ENGINE_LOG_FN(debug, Level::Debug)
#undef ENGINE_LOG_FN

void write(Level l, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite(l, fmt, ap);
    va_end(ap);
}

}  // namespace engine::log
