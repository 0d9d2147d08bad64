#pragma once
// Scripted input for headless runs and scenario tests. A script is a text
// file, one command a line, '#' starts a comment:
//
//   wait N                   let N frames pass
//   tap X Y                  touch down and up at frame pixel (X, Y)
//   press X Y / move X Y / release X Y
//   drag X1 Y1 X2 Y2 [N]     touch down, N moves (default 10, 1 to 36000), touch up
//   back                     the back key, pressed and released
//   screenshot FILE          PNG of what the frame shows now
//   expect-scene NAME        fail unless the running scene is named NAME
//   wait-scene NAME [N]      wait up to N frames (default 600) for it
//   quit                     end the run here
//   mark TEXT                TEXT in this frame's line of the frame log
//
// Services above the frame loop add commands of their own (addCommand);
// app adds the simulated native layer's native-answer and native-callback.
//
// Coordinates are pixels of the frame with the origin at its top-left
// corner, as in a screenshot. Each command acts at the start of a frame,
// before that frame's input phase.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class ScriptRunner {
public:
    // A command of another module: called at its frame with the words after
    // the verb and the line's text after the first of them (trimmed);
    // answers why it failed, or nothing when it did its work.
    using Handler = std::function<std::string(const std::vector<std::string>& args, const std::string& rest)>;
    // The command verb, with at least minArgs words, in every script loaded
    // from now on; a second addition under a verb replaces the first.
    static void addCommand(std::string verb, int minArgs, Handler handler);

    // Nothing is run when the file cannot be read; error() tells why.
    bool load(const std::string& path);
    bool loadText(const std::string& text, const std::string& sourceName = "script");

    // Called at the start of every frame.
    void tick();
    bool finished() const { return pc_ >= commands_.size() && pending_.empty() && waitFrames_ == 0; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool quitRequested() const { return quit_; }

private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line;
        std::string rest;  // the text after the first argument
    };
    // The second half of a tap, drag or back press, spread over the coming frames.
    struct Pending {
        enum Kind { Move, Release, BackUp } kind;
        Vec2 px;
    };
    void fail(const Command& c, const std::string& why);
    bool runOne(const Command& c);  // false when it has to wait
    Vec2 toDesign(Vec2 px) const;

    std::string source_;
    std::vector<Command> commands_;
    size_t pc_ = 0;
    long waitFrames_ = 0;
    long sceneWaitLeft_ = -1;
    std::deque<Pending> pending_;  // one per coming frame
    std::string error_;
    bool quit_ = false;
};

}  // namespace engine
