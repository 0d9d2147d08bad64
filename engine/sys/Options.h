#pragma once
// The program's command-line options. Each takes its value as the next
// argument or after '=' (--seed 7, --seed=7).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/sys/Platform.h"

namespace engine {

struct Options {
    int frameWidth = 720;    // --frame WxH, in pixels
    int frameHeight = 1280;
    bool headless = false;   // --headless: no window, no audio device
    std::optional<std::int64_t> frames;  // --frames N: stop after N frames
    std::string script;      // --script FILE: scripted input
    std::string screenshot;  // --screenshot FILE: PNG of the last frame
    std::string dataDir;     // --data-dir DIR: the writable directory
    std::optional<Platform> platform;  // --platform NAME
    std::string nativeConfig;          // --native-config FILE
    std::optional<std::uint64_t> seed;  // --seed N
    std::optional<double> clock;        // --clock T, seconds since the epoch
    bool help = false;                  // --help
};

struct OptionsResult {
    Options options;
    std::string error;  // empty when the arguments were good
    bool ok() const { return error.empty(); }
};

// Unknown options, missing and bad values give an error that names the
// option and what it expects.
OptionsResult parseOptions(int argc, const char* const* argv);

// The --help text.
std::string optionsUsage(const char* program);

}  // namespace engine
