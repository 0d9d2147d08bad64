/*
 * Forks a child that reports one byte through a pipe and then waits, so that the parent can kill
 * it at a known point and report how it ended.
 */
#include "KilledChild.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

KilledChild runUntilToldThenKill(const std::function<char()>& body, std::chrono::milliseconds timeout) {
    KilledChild out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const char said = body();
        if (::write(fds[1], &said, 1) != 1) ::_exit(2);
        // The child must not return, or it would carry on running the parent's tests.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    // A child that exits early also wakes poll, but read then gives 0 bytes and told stays false.
    out.told = ::poll(&p, 1, static_cast<int>(timeout.count())) == 1 && ::read(fds[0], &out.said, 1) == 1;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return out;
}

}  // namespace testsupport
