#pragma once
// Sets up the platform services from the program's options, and takes them
// down at exit. The program's entry calls applyServiceOptions once, after
// parseOptions and before anything uses a service.

#include "engine/sys/Options.h"

namespace engine {

// The writable directory (--data-dir), the platform (--platform), the native
// layer (simulated for the phones and Mac, with --native-config), the random
// generator (--seed, else the time), the clock (--clock), and the audio
// device (none when --headless).
void applyServiceOptions(const Options& options);

// Drops pending HTTP requests (their callbacks do not run), closes the store
// (flushing it) and the audio device.
void shutdownServices();

}  // namespace engine
