#pragma once
// A test's child process killed outright at a point it chooses: the crash
// tests run a road in a fork of the test process and look at what the
// next start finds.

#include <chrono>
#include <functional>

namespace testsupport {

struct KilledChild {
    bool told = false;   // the child reached its point and said so in time
    char said = 0;       // what it said
    bool killed = false; // it died of the SIGKILL (not before)
};

// Runs `body` in a forked child. The byte `body` answers is sent to this
// process, and the child then waits to be killed; this process waits up to
// `timeout` for the byte, kills the child with SIGKILL and reaps it. A body
// that never answers is killed at the timeout (told false).
//
// The child shares this process's state as the fork left it: a test whose
// child writes the key-value store lets go of its own connection first and
// opens it again afterwards.
KilledChild runUntilToldThenKill(const std::function<char()>& body,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace testsupport
