#pragma once
// Captures the engine's log lines while alive (and restores the previous sink),
// so a test can check that bad data was reported and with what words.

#include <string>
#include <string_view>
#include <vector>

#include "engine/sys/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::log::Level level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    // Whether some line of at least that severity contains every one of words.
    bool has(engine::log::Level atLeast, std::initializer_list<std::string_view> words) const;
    // The warning and error lines only.
    std::vector<std::string> warnings() const;
    // How many warning or error lines contain the text.
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    engine::log::Sink previous_;
    engine::log::Level previousLevel_;
};

}  // namespace testsupport
