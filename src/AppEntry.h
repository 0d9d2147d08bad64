#pragma once
// The program's start: the resource search paths, the platform, the native
// store and language on iOS and Mac, the view, and the loading screen.

#include <string>

// Runs once, from the first frame's start (after the engine's options and
// services are set up).
void startGame();

// The global error handler: logs a separator, the message and where it came
// from, and answers the message.
std::string __G__TRACKBACK__(const std::string& message);

// Where the generated resources are: $ORBALON_RES_DIR, else "res" beside the
// program's folder, else the build's resource tree.
std::string resourceRoot();
