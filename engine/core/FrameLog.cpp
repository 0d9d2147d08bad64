/*
 * Times each frame by differences between clock readings: begin() takes the starting values,
 * updated() and drawn() note the points between, and end() writes the line. Without an open file
 * these calls do nothing.
 */
#include "engine/core/FrameLog.h"

#include <ctime>

#include "engine/sys/Log.h"

namespace engine {

namespace {
double microseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
}  // namespace

FrameLog::~FrameLog() { close(); }

bool FrameLog::open(const std::string& path) {
    // Reopening ends the earlier log; numbering restarts, with 1 on the first line.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        log::warn("frame log: cannot write '%s'", path.c_str());
        return false;
    }
    std::fprintf(file_, "frame update_us draw_us present_us thread_cpu_us process_cpu_us pixels_sent mark\n");
    frame_ = 0;
    return true;
}

void FrameLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void FrameLog::begin() {
    if (!file_) return;
    // All three start equal, so a part whose mark is never called counts as zero instead of
    // reaching back into an earlier frame. Readings of 1000, 1400, 2900 and 3000 give 400, 1500
    // and 100.
    wall0_ = wallUpdated_ = wallDrawn_ = microseconds(CLOCK_MONOTONIC);
    thread0_ = microseconds(CLOCK_THREAD_CPUTIME_ID);
    process0_ = microseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameLog::updated() {
    if (file_) wallUpdated_ = wallDrawn_ = microseconds(CLOCK_MONOTONIC);
}

void FrameLog::drawn() {
    if (file_) wallDrawn_ = microseconds(CLOCK_MONOTONIC);
}

void FrameLog::end(long long pixelsSent) {
    if (!file_) return;
    const double wall = microseconds(CLOCK_MONOTONIC);
    const double thread = microseconds(CLOCK_THREAD_CPUTIME_ID) - thread0_;
    const double process = microseconds(CLOCK_PROCESS_CPUTIME_ID) - process0_;
    std::fprintf(file_, "%llu %.0f %.0f %.0f %.0f %.0f %lld %s\n", ++frame_, wallUpdated_ - wall0_,
                 wallDrawn_ - wallUpdated_, wall - wallDrawn_, thread, process, pixelsSent,
                 mark_.empty() ? "-" : mark_.c_str());
    mark_.clear();
}

// Text gathers even while no file is open and waits for the next line written: "a b" then "c"
// becomes "a_b,c".
void FrameLog::mark(const std::string& text) {
    if (!mark_.empty()) mark_ += ',';
    // One word: the columns are split at spaces.
    for (char c : text) mark_ += (c == ' ' || c == '\n' || c == '\t') ? '_' : c;
}

}  // namespace engine
