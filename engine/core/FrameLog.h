#pragma once
// A line per frame of the loop, for measuring what a player's frames cost:
// the times of the frame's update, drawing and showing, the main thread's
// own processor time (which other programs' load on the machine does not
// change) and the process's (worker threads included), and the pixels sent
// to the window. The program writes it when ORBALON_FRAME_LOG names a file.
//
// The file starts with a header line naming the columns; times are in
// microseconds. A script's `mark TEXT` ends up in the last column of the
// next frame's line, so a measurement can find the moments it played.

#include <cstdio>
#include <string>

namespace engine {

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // False (and a log line) when the file cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // Around one frame of the loop: begin() before its update, the two
    // marks between its parts, end() after the frame is shown.
    void begin();
    void updated();
    void drawn();
    void end(long long pixelsSent);

    // Written with the next frame's line; marks in one frame are joined.
    void mark(const std::string& text);

private:
    std::FILE* file_ = nullptr;
    unsigned long long frame_ = 0;
    double wall0_ = 0, wallUpdated_ = 0, wallDrawn_ = 0;
    double thread0_ = 0, process0_ = 0;
    std::string mark_;
};

}  // namespace engine
