// Checks the stored record a scenario leaves: record_check STORE KEY=VALUE...
// Each KEY must hold VALUE ("(none)" for a key that is not there; "~RE":
// a value the regular expression RE matches whole). Prints
// every mismatch and exits 1 when there is one.
// record_check --write STORE FILE writes FILE's "key=value" lines into the
// store (a prepared record to start a scenario from).
// record_check --term-at FILE PROGRAM ARGS... runs the program and ends it
// with SIGTERM once FILE exists (a screenshot its script takes); it exits
// as the program does.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"

namespace {

int runUntil(const char* file, char** argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv);
        std::perror(argv[0]);
        ::_exit(127);
    }
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (::access(file, F_OK) == 0) {
            // The screenshot is written whole before the next frame starts.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "record_check: the program ended by signal %d\n", WTERMSIG(status));
    return 1;
}

// A pattern over the whole stored text. The standard library's matcher
// recurses once a character for a leading ".*", which overflows the stack on
// a record of all 615 levels (under the sanitizers at once): such a pattern
// is searched for as the text's end instead, the same test.
bool matches(const std::string& text, const std::string& pattern) {
    if (pattern.starts_with(".*"))
        return std::regex_search(text, std::regex("(?:" + pattern.substr(2) + ")$"));
    return std::regex_match(text, std::regex(pattern));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--term-at") == 0) return runUntil(argv[2], argv + 3);
    if (argc < 2) {
        std::fprintf(stderr, "usage: record_check STORE KEY=VALUE...\n");
        return 2;
    }
    engine::KeyValueStore kv;
    if (std::strcmp(argv[1], "--write") == 0 && argc == 4) {
        std::ifstream in(argv[3]);
        if (!in || !kv.open(argv[2])) {
            std::fprintf(stderr, "record_check: %s could not be written from %s\n", argv[2], argv[3]);
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            size_t eq = line.find('=');
            if (eq != std::string::npos) kv.setString(line.substr(0, eq), line.substr(eq + 1));
        }
        return kv.flush() ? 0 : 1;
    }
    if (!kv.open(argv[1])) {
        std::fprintf(stderr, "record_check: %s could not be opened\n", argv[1]);
        return 1;
    }
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        std::string want = argv[i];
        size_t eq = want.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "record_check: \"%s\" is not KEY=VALUE\n", argv[i]);
            return 2;
        }
        std::string key = want.substr(0, eq), value = want.substr(eq + 1);
        std::string got = kv.getString(key).value_or("(none)");
        bool same = value.size() > 1 && value[0] == '~' ? matches(got, value.substr(1)) : got == value;
        if (!same) {
            std::fprintf(stderr, "the stored %s is \"%s\", not \"%s\"\n", key.c_str(), got.c_str(), value.c_str());
            ++bad;
        }
    }
    kv.reset();
    return bad ? 1 : 0;
}
