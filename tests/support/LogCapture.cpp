/*
 * Takes over the log while the object lives: the constructor lowers the threshold to Debug and
 * installs a sink that stores lines, and the destructor puts both back. The queries search the
 * stored lines.
 */
#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() : previousLevel_(engine::log::level()) {
    engine::log::setLevel(engine::log::Level::Debug);
    previous_ = engine::log::setSink(
        [this](engine::log::Level l, const std::string& text) { lines_.push_back({l, text}); });
}

LogCapture::~LogCapture() {
    engine::log::setSink(std::move(previous_));
    engine::log::setLevel(previousLevel_);
}

bool LogCapture::has(engine::log::Level atLeast, std::initializer_list<std::string_view> words) const {
    for (const auto& line : lines_) {
        // A larger number is a less severe level, so lines less severe than atLeast are skipped.
        if (static_cast<int>(line.level) > static_cast<int>(atLeast)) continue;
        bool all = true;
        // The words may stand in any order, but all in the same line.
        for (auto w : words) all = all && line.text.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::vector<std::string> LogCapture::warnings() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (static_cast<int>(line.level) <= static_cast<int>(engine::log::Level::Warn)) out.push_back(line.text);
    return out;
}

// Counts matching lines, not occurrences, and only those warnings() returns.
size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (const auto& w : warnings())
        if (w.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
