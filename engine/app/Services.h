#pragma once
// The composition of the engine's services, the one module above all the
// others (see engine/README.md): it sets the services up from the program's
// options, hands the polls of the modules that know no frame loop (the HTTP
// client, the native layer) to the Director as frame services, and takes
// everything down at exit. The program's entry calls applyServiceOptions
// once, after parseOptions and before anything uses a service.

#include "engine/sys/Options.h"

namespace engine {

// The writable directory (--data-dir), the platform (--platform), the native
// layer (simulated for the phones and Mac, with --native-config), the random
// generator (--seed, else the time), the clock (--clock), the audio device
// (none when --headless), and joinFrameLoop.
void applyServiceOptions(const Options& options);

// The HTTP client's and the native layer's polls become frame services of
// the Director, once each; after Director::reset() (tests) they are added
// again. Scripts learn the native layer's commands, native-answer and
// native-callback (README.md).
void joinFrameLoop();

// Drops pending HTTP requests (their callbacks do not run), closes the store
// (flushing it) and the audio device.
void shutdownServices();

}  // namespace engine
