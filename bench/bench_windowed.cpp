// The real program in a window, as a player runs it: processor time from
// launch to the title, processor use at rest on the title, on the map and
// on a level (in cores: 1 is one core busy), and peak resident memory.
// Each iteration is one run of the program; use --benchmark_repetitions.
//
// It needs an X display: the one in DISPLAY, else an Xvfb of its own
// (1280 x 1024, as a laptop without GPU drivers). Without either every
// benchmark is skipped with a message. Audio is off (SDL's dummy driver).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An Xvfb started for these benchmarks, stopped at exit.
pid_t gXvfb = 0;

void stopXvfb() {
    if (gXvfb > 0) {
        kill(gXvfb, SIGTERM);
        waitpid(gXvfb, nullptr, 0);
        gXvfb = 0;
    }
}

bool onPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// The display to run on, or empty with the reason in `why`.
std::string display(std::string& why) {
    static std::string chosen, reason;
    static bool tried = false;
    if (tried) {
        why = reason;
        return chosen;
    }
    tried = true;
    if (const char* d = getenv("DISPLAY"); d && *d) return chosen = d;
    if (!onPath("Xvfb")) {
        why = reason = "no display and no Xvfb (apt-get install xvfb): skipped";
        return {};
    }
    int fds[2];
    if (pipe(fds) != 0) return {};
    gXvfb = fork();
    if (gXvfb == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    atexit(stopXvfb);
    char buf[32] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);  // Xvfb writes its display number when ready
    close(fds[0]);
    if (n <= 0) {
        why = reason = "Xvfb did not start: skipped";
        stopXvfb();
        return {};
    }
    return chosen = ":" + std::string(buf, static_cast<size_t>(n)).substr(0, std::string(buf).find('\n'));
}

double processorSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::stringstream rest(s.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 1; rest >> field; ++i) {
        if (i == 12) utime = std::stoll(field);
        if (i == 13) {
            stime = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
    double seconds = 0;    // processor time of the whole run
    double restCores = 0;  // processor use between the mark and `restSeconds` later
    double peakMB = 0;
    bool ok = false;
};

// Runs the program on `script` (its `screenshot` of the file `mark` marks
// the start of the rest to measure) with a fresh or a kept data directory.
Run runProgram(const std::string& script, const std::string& displayName, const fs::path& dataDir, bool rest,
               double restSeconds = 8) {
    fs::path work = fs::temp_directory_path() / ("orbalon_bench_windowed_" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::path scriptFile = work / "run.script", mark = work / "mark.png";
    fs::remove(mark);
    std::ofstream(scriptFile) << script;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", displayName.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_VIDEODRIVER");
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(work.c_str()) != 0) _exit(127);
        execl(ORBALON_PROGRAM, ORBALON_PROGRAM, "--data-dir", dataDir.c_str(), "--script", scriptFile.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    Run r;
    if (rest) {
        using clock = std::chrono::steady_clock;
        auto deadline = clock::now() + std::chrono::seconds(120);
        while (!fs::exists(mark) && clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (fs::exists(mark)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the picture's writing is over
            auto t0 = clock::now();
            double c0 = processorSeconds(pid);
            std::this_thread::sleep_for(std::chrono::duration<double>(restSeconds));
            double c1 = processorSeconds(pid);
            double wall = std::chrono::duration<double>(clock::now() - t0).count();
            if (c0 >= 0 && c1 >= 0) r.restCores = (c1 - c0) / wall;
        }
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.seconds = use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    r.peakMB = use.ru_maxrss / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (!rest || r.restCores > 0);
    fs::remove_all(work);
    return r;
}

const char* kToTitle = "wait-scene MainScene 3000\n";
const char* kToMap =
    "wait-scene MainScene 3000\nwait 30\ntap 360 1040\nwait-scene WorldScene 3600\nwait 120\n"
    "# a first start opens level 1's entry dialog: closed\ntap 626 233\nwait 60\n";
const char* kToLevel =
    "tap 358 1068\nwait 60\n# Start\ntap 360 877\nwait-scene GameScene 600\nwait 180\n";
// The mark, then the rest measured (a little shorter than this wait).
const char* kRest = "screenshot mark.png\nwait 660\nquit\n";

fs::path dataDir(const char* name) {
    return fs::temp_directory_path() / ("orbalon_bench_windowed_data_" + std::string(name) + std::to_string(getpid()));
}

bool needDisplay(benchmark::State& state, std::string& name) {
    std::string why;
    name = display(why);
    if (name.empty()) state.SkipWithError(why.c_str());
    return !name.empty();
}

void report(benchmark::State& state, const Run& r, bool rest) {
    if (!r.ok) {
        state.SkipWithError("the program did not run its script to the end in a window");
        return;
    }
    state.counters["cpu_s"] = r.seconds;
    state.counters["peak_MB"] = r.peakMB;
    if (rest) state.counters["rest_cores"] = r.restCores;
}

// A returning player: the record exists (made by a run before the timing).
void BM_LaunchToTitle(benchmark::State& state) {
    std::string name;
    if (!needDisplay(state, name)) return;
    fs::path data = dataDir("title");
    runProgram(std::string(kToTitle) + "quit\n", name, data, false);
    for (auto _ : state) report(state, runProgram(std::string(kToTitle) + "quit\n", name, data, false), false);
    fs::remove_all(data);
}
BENCHMARK(BM_LaunchToTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RestOnTitle(benchmark::State& state) {
    std::string name;
    if (!needDisplay(state, name)) return;
    fs::path data = dataDir("rest");
    for (auto _ : state) report(state, runProgram(std::string(kToTitle) + "wait 120\n" + kRest, name, data, true), true);
    fs::remove_all(data);
}
BENCHMARK(BM_RestOnTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

// A first start each time: the map opens on level 1.
void restFromFirstStart(benchmark::State& state, const char* name, const std::string& script) {
    std::string display;
    if (!needDisplay(state, display)) return;
    for (auto _ : state) {
        fs::path data = dataDir(name);
        report(state, runProgram(script + kRest, display, data, true), true);
        fs::remove_all(data);
    }
}

void BM_RestOnMap(benchmark::State& state) { restFromFirstStart(state, "map", kToMap); }
BENCHMARK(BM_RestOnMap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RestOnLevel(benchmark::State& state) { restFromFirstStart(state, "level", std::string(kToMap) + kToLevel); }
BENCHMARK(BM_RestOnLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
