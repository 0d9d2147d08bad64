#pragma once
// The engine's log: printf-style lines on standard error, each with its
// level. Bad data from outside (files, servers, the store) is reported here
// with the source named; nothing here ever throws.

#include <cstdarg>
#include <functional>
#include <string>

namespace engine::log {

enum class Level { Error = 0, Warn = 1, Info = 2, Debug = 3, Verbose = 4 };

// Lines above this level are dropped. Default: Info.
void setLevel(Level level);
Level level();

// Receives every line that passes the level (tests capture warnings so).
// Returns the previous sink; an empty sink restores standard error.
using Sink = std::function<void(Level, const std::string&)>;
Sink setSink(Sink sink);

void write(Level level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// For logs that filter by a level of their own: writes the line whatever
// the engine's level.
void writeUnfiltered(Level level, const char* fmt, va_list args);
void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine::log
