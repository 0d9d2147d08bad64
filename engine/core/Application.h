#pragma once
// The program's run: configures the display, starts the game, and drives the
// frame loop until the window closes, the game ends, the frame budget or the
// script runs out, or SIGTERM arrives.

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct RunConfig {
    bool headless = false;
    Size frameSize{720, 1280};
    long frames = -1;        // stop after this many frames; -1 runs on
    std::string script;      // scripted input (see ScriptRunner)
    std::string screenshot;  // PNG of the last frame
    std::string windowTitle; // empty: the view's name
};

class Application {
public:
    // `start` runs once before the first frame; it creates the view and
    // runs the first scene. `beforeQuit` runs when the window is closed,
    // SIGTERM arrives or the game ends itself (Director::end), before the
    // program ends, so the game can save.
    // Answers the process exit code: 0, or 1 when the script failed.
    static int run(const RunConfig& config, const std::function<void()>& start,
                   const std::function<void()>& beforeQuit = {});
};

}  // namespace engine
