#pragma once
// The game's leveled log. Each level prints its printf-style line when
// LOG_LEVEL of Config is at least its threshold: e 0, w 1, i 2, d 3, v 4.
// The entry point switches d off for the whole run.

namespace Log {

void v(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void d(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void i(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void w(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void e(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Makes d print nothing, whatever the level.
void silenceDebug();
// Undoes silenceDebug (tests).
void restoreDebug();

}  // namespace Log
