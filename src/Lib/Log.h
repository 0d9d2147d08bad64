#pragma once
// The game's leveled log. Each level prints its printf-style line when the
// log's level is at least its threshold: e 0, w 1, i 2, d 3, v 4. The level
// is 1 until the configuration is built, which sets LOG_LEVEL of Config
// here. The entry point switches d off for the whole run.

namespace Log {

void v(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void d(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void i(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void w(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void e(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The level lines are printed up to.
void setLevel(int level);

// Makes d print nothing, whatever the level.
void silenceDebug();

}  // namespace Log
