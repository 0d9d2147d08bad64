// The real program in a window, as a player runs it: processor time from
// launch to the title, processor use at rest on the title, on the map and
// on a level (in cores: 1 is one core busy), and peak resident memory.
// Each iteration is one run of the program; use --benchmark_repetitions.
//
// Then the moments of play that cost the most, on a 720 x 1280 and a
// 1080 x 2340 frame: a group bursting, bubbles falling into the buckets, the
// win dialog with its lights turning, the map flung, and a full board
// falling. The program writes its frame log (ORBALON_FRAME_LOG) and the
// script marks each moment in it; each moment's frames are then counted by
// the main thread's own processor time, which the machine's load does not
// change: the median, the 95th percentile, the share over 16.7 ms (late),
// the worst, and the process's processor time per frame beside it (worker
// threads included). The moments' argument: 0 and 1, 720 x 1280 and
// 1080 x 2340 on a laptop's desktop, which shows both smaller than they are;
// 2 and 3, the same on a desktop that shows them at their full size. The
// launch and the rest benchmarks take 0 or 1 too: every screen that
// preloads more than the map (the loading screen, a level) on both frames.
//
// It needs an X display: the one in DISPLAY, else an Xvfb of its own
// (1280 x 1024, as a laptop without GPU drivers); the full size takes an
// Xvfb of 1200 x 2600 always. Without either every
// benchmark is skipped with a message. Audio is off (SDL's dummy driver).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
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

// The Xvfbs started for these benchmarks, stopped at exit.
std::vector<pid_t> gXvfbs;

void stopXvfbs() {
    for (pid_t p : gXvfbs) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
    }
    gXvfbs.clear();
}

bool onPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// A laptop's desktop without GPU drivers, and a desktop tall enough to
// show a 1080 x 2340 frame at its full size.
constexpr const char* kLaptopScreen = "1280x1024x24";
constexpr const char* kTallScreen = "1200x2600x24";

struct Tried {
    std::string chosen, reason;
    pid_t server = 0;
};
std::map<std::string, Tried> gTried;

// The display to run on for a desktop of `screen`, or empty with the reason
// in `why`. The laptop's is the one in DISPLAY when there is one.
std::string display(std::string& why, const char* screen = kLaptopScreen) {
    auto& tried = gTried;
    if (auto t = tried.find(screen); t != tried.end()) {
        why = t->second.reason;
        return t->second.chosen;
    }
    Tried& t = tried[screen];
    if (const char* d = getenv("DISPLAY"); d && *d && std::string(screen) == kLaptopScreen) return t.chosen = d;
    if (!onPath("Xvfb")) {
        why = t.reason = "no display and no Xvfb (apt-get install xvfb): skipped";
        return {};
    }
    // Xvfb picks the first display number without a lock file, but other
    // programs on a shared machine may hold that number's socket with their
    // lock files elsewhere: our program then reached their server, or none.
    // Numbers are tried from one of our own, far from the usual ones: a
    // server that cannot have its number ends without reporting it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string asked = ":" + std::to_string(300 + (getpid() * 7 + attempt * 53) % 600);
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", asked.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);  // Xvfb writes its display number when ready
        close(fds[0]);
        std::string number = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        number = number.substr(0, number.find('\n'));
        if (!number.empty() && ":" + number == asked) {
            if (gXvfbs.empty()) atexit(stopXvfbs);
            gXvfbs.push_back(pid);
            t.server = pid;
            return t.chosen = ":" + number;
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    why = t.reason = "Xvfb did not start: skipped";
    return {};
}

// Whether the server started for `screen` has gone: another program on the
// machine can end it. It is then forgotten, and the next display() starts
// another.
bool serverGone(const char* screen) {
    auto t = gTried.find(screen);
    if (t == gTried.end() || t->second.server <= 0 || waitpid(t->second.server, nullptr, WNOHANG) == 0) return false;
    gTried.erase(t);
    return true;
}

// The program measured: the build's, or another build of it (its resource
// tree beside it) named in ORBALON_BENCH_PROGRAM, to compare two builds in
// runs taken in turn on the same machine.
const char* program() {
    const char* other = getenv("ORBALON_BENCH_PROGRAM");
    return other && *other ? other : ORBALON_PROGRAM;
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
struct Launch {
    std::string frame = "720x1280";
    fs::path frameLog;  // written when not empty
    fs::path resDir;    // the resource tree, when not the build's
};

Run runProgram(const std::string& script, const std::string& displayName, const fs::path& dataDir, bool rest,
               double restSeconds = 8, const Launch& launch = {}) {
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
        if (!launch.frameLog.empty()) setenv("ORBALON_FRAME_LOG", launch.frameLog.c_str(), 1);
        else unsetenv("ORBALON_FRAME_LOG");
        if (!launch.resDir.empty()) setenv("ORBALON_RES_DIR", launch.resDir.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (const char* keep = getenv("ORBALON_BENCH_LOGS"); keep && *keep) {
            fs::create_directories(keep);
            int err = open((fs::path(keep) / "program.stderr").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) dup2(err, 2);
            fs::copy_file(scriptFile, fs::path(keep) / "last.script", fs::copy_options::overwrite_existing);
        }
        if (chdir(work.c_str()) != 0) _exit(127);
        execl(program(), program(), "--data-dir", dataDir.c_str(), "--script", scriptFile.c_str(),
              "--frame", launch.frame.c_str(), "--seed", "1", static_cast<char*>(nullptr));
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
    if (!r.ok)
        std::fprintf(stderr, "the program on %s %s %d\n", displayName.c_str(), WIFEXITED(status) ? "exited with" : "was ended by signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    fs::remove_all(work);
    return r;
}

fs::path dataDir(const char* name);
bool needDisplay(benchmark::State& state, std::string& name, const char* screen = kLaptopScreen);

// Where a script taps: the scripts are written in the points of a 720 x 1280
// frame; on the tall frame the title stands scaled to its height, the map
// and the level to its width.
// A frame on the laptop's desktop is shown smaller than it is (both are
// taller than it); on the tall desktop it is shown at its full size.
struct Frame {
    const char* size;
    double titleScale, screenScale;  // frame pixels per 720 x 1280 pixel
    int width, height;
    const char* screen;
    const char* label;
};
const Frame kFrames[] = {{"720x1280", 1, 1, 720, 1280, kLaptopScreen, "720x1280"},
                         {"1080x2340", 2340.0 / 1280, 1.5, 1080, 2340, kLaptopScreen, "1080x2340"},
                         {"720x1280", 1, 1, 720, 1280, kTallScreen, "720x1280 full"},
                         {"1080x2340", 2340.0 / 1280, 1.5, 1080, 2340, kTallScreen, "1080x2340 full"}};

std::string at(const Frame& f, double scale, int x, int y) {
    auto px = [&](int v, int centre, int frameCentre) {
        return std::to_string(static_cast<int>(std::lround((v - centre) * scale + frameCentre)));
    };
    return px(x, 360, f.width / 2) + " " + px(y, 640, f.height / 2);
}
// A tap (or another verb) at a point of the title, or of the map and the level.
std::string onTitle(const Frame& f, const char* verb, int x, int y) {
    return std::string(verb) + " " + at(f, f.titleScale, x, y) + "\n";
}
std::string onScreen(const Frame& f, const char* verb, int x, int y) {
    return std::string(verb) + " " + at(f, f.screenScale, x, y) + "\n";
}

const char* kToTitle = "wait-scene MainScene 3000\n";
std::string toMap(const Frame& f) {
    return std::string(kToTitle) + "wait 30\n" + onTitle(f, "tap", 360, 1040) + "wait-scene WorldScene 3600\nwait 120\n" +
           "# a first start opens level 1's entry dialog: closed\n" + onScreen(f, "tap", 626, 233) + "wait 60\n";
}
// The mark, then the rest measured (a little shorter than this wait).
const char* kRest = "screenshot mark.png\nwait 660\nquit\n";

// Level 1 from a first start, through its entry dialog, the goal banner and
// the lessons, to the launcher aimed straight up and pressed.
// `tall`: a board of 24 rows, which first scrolls in (a tap speeds it up).
std::string toFirstShot(const Frame& f, bool tall = false) {
    std::string in = std::string(kToTitle) + "wait 30\n" + onTitle(f, "tap", 360, 1040) +
                     "wait-scene WorldScene 3600\nwait 120\n" + onScreen(f, "tap", 360, 877) +
                     "wait-scene GameScene 600\nwait 60\n";
    if (tall) in += onScreen(f, "tap", 360, 640) + "wait 180\n" + onScreen(f, "tap", 360, 640) + "wait 60\n";
    else in += onScreen(f, "tap", 360, 640) + "wait 30\n";
    return in + onScreen(f, "tap", 360, 915) + "wait 30\n" + onScreen(f, "tap", 360, 580) + "wait 30\n" +
           onScreen(f, "press", 360, 580) + "wait 5\n" + onScreen(f, "move", 362, 580) + "wait 20\n";
}

// Level 1's one shot: the blues burst, the board left falls into the
// buckets as the bonus shots fly, the win dialog's lights turn; Next, the
// map, its next entry dialog closed, and the map flung down and up.
std::string playMoments(const Frame& f) {
    return toFirstShot(f) + "mark burst\n" + onScreen(f, "release", 362, 580) + "wait 60\nmark end\nwait 30\n" +
           "mark falling\nwait 360\nmark end\nwait 270\nmark win\nwait 300\nmark end\n" +
           onScreen(f, "tap", 360, 755) + "wait-scene WorldScene 600\nwait 240\n" + onScreen(f, "tap", 626, 233) +
           "wait 60\nmark fling\n" + onScreen(f, "press", 360, 300) + "wait 1\n" + onScreen(f, "move", 360, 700) +
           "wait 1\n" + onScreen(f, "move", 360, 1100) + "wait 1\n" + onScreen(f, "release", 360, 1100) + "wait 100\n" +
           onScreen(f, "press", 360, 1100) + "wait 1\n" + onScreen(f, "move", 360, 700) + "wait 1\n" +
           onScreen(f, "move", 360, 300) + "wait 1\n" + onScreen(f, "release", 360, 300) + "wait 100\nmark end\nquit\n";
}

// Level 1 made a full board: 24 rows, the top one and a column down its
// middle red, the rest in other colours, and every shot red. The shot
// straight up bursts the red and the whole board under it falls.
std::string fullBoardLevel() {
    std::string map;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= (r % 2 ? 12 : 11); ++c) {
            int code = r == 1 || c == 6 || (r % 2 && c == 7) ? 1 : 2 + (r + c) % 4;
            if (r == 24 && (c == 6 || c == 7)) code = 0;  // where the shot lands
            map += (map.empty() ? "" : ",") + std::to_string(code);
        }
    return R"({"BallNum": 30, "ColorNum": 5, "Skill": [0, 0, 0, 0], "SkillChargeNum": [6, 8, 8, 6], "GameMode": "Pet",
               "GoalNum": 2, "Star1Score": 1000, "Star2Score": 2000, "Star3Score": 3000,
               "BubbleOrder": [1, 1, 1, 1, 1, 1], "BubbleMap": [)" +
           map + "]}";
}

// The build's resource tree with level 1 replaced by `level`: links to all
// else, so nothing is copied.
fs::path resourcesWithLevel1(const fs::path& at, const std::string& level) {
    const fs::path build = fs::path(ORBALON_PROGRAM).parent_path().parent_path() / "res";  // the same for any program
    fs::remove_all(at);
    fs::create_directories(at / "Levels");
    for (auto& e : fs::directory_iterator(build))
        if (e.path().filename() != "Levels") fs::create_directory_symlink(e.path(), at / e.path().filename());
    for (auto& e : fs::directory_iterator(build / "Levels"))
        if (e.path().filename() != "Level_1.json") fs::create_symlink(e.path(), at / "Levels" / e.path().filename());
    std::ofstream(at / "Levels" / "Level_1.json") << level;
    return at;
}

std::string fullBoardFall(const Frame& f) {
    return toFirstShot(f, true) + "mark full_board\n" + onScreen(f, "release", 362, 580) + "wait 300\nmark end\nquit\n";
}

// Each marked moment's frames from a frame log: the main thread's processor
// time (ms) of each, and the process's.
struct Moment {
    std::vector<double> thread, process;
};
std::map<std::string, Moment> readMoments(const fs::path& log) {
    std::map<std::string, Moment> out;
    std::ifstream in(log);
    std::string line, open;
    std::getline(in, line);  // the columns
    while (std::getline(in, line)) {
        std::istringstream w(line);
        double frame, update, draw, present, thread, process;
        long long pixels;
        std::string mark;
        if (!(w >> frame >> update >> draw >> present >> thread >> process >> pixels >> mark)) continue;
        // A mark takes effect with the frame it is written in.
        if (mark == "end") open.clear();
        else if (mark != "-") open = mark;
        if (open.empty()) continue;
        out[open].thread.push_back(thread / 1000);
        out[open].process.push_back(process / 1000);
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void reportMoments(benchmark::State& state, const Run& r, const std::map<std::string, Moment>& moments,
                   const Frame& f) {
    if (!r.ok || moments.empty()) {
        state.SkipWithError("the program did not play its moments to the end in a window");
        return;
    }
    state.counters["peak_MB"] = r.peakMB;
    for (auto& [name, m] : moments) {
        const double late = static_cast<double>(std::count_if(m.thread.begin(), m.thread.end(),
                                                              [](double ms) { return ms > 16.7; }));
        const double med = percentile(m.thread, 0.5), p95 = percentile(m.thread, 0.95);
        const double worst = *std::max_element(m.thread.begin(), m.thread.end());
        const double share = 100 * late / static_cast<double>(m.thread.size());
        state.counters[name + "_med_ms"] = med;
        state.counters[name + "_p95_ms"] = p95;
        state.counters[name + "_late_pct"] = share;
        state.counters[name + "_max_ms"] = worst;
        state.counters[name + "_proc_med_ms"] = percentile(m.process, 0.5);
        // A line of the table the issue asks for, one per moment.
        std::printf("| %-12s | %-14s | %5.1f / %5.1f ms | late %4.1f %% | max %6.1f ms | process %5.1f / %5.1f ms | %zu frames |\n",
                    name.c_str(), f.label, med, p95, share, worst, percentile(m.process, 0.5),
                    percentile(m.process, 0.95), m.thread.size());
    }
    std::fflush(stdout);
}

void moments(benchmark::State& state, const char* name, const std::function<std::string(const Frame&)>& script,
             const std::string& level1) {
    const Frame& f = kFrames[state.range(0)];
    std::string display;
    if (!needDisplay(state, display, f.screen)) return;
    state.SetLabel(f.label);
    fs::path work = fs::temp_directory_path() / ("orbalon_bench_moments_" + std::to_string(getpid()));
    fs::create_directories(work);
    Launch launch{f.size, work / "frames.log", level1.empty() ? fs::path() : resourcesWithLevel1(work / "res", level1)};
    for (auto _ : state) {
        fs::path data = dataDir(name);
        Run r = runProgram(script(f), display, data, false, 0, launch);
        if (!r.ok && serverGone(f.screen) && needDisplay(state, display, f.screen)) {
            fs::remove_all(data);
            r = runProgram(script(f), display, data, false, 0, launch);
        }
        reportMoments(state, r, readMoments(launch.frameLog), f);
        // Kept for a closer look where ORBALON_BENCH_LOGS names a folder.
        if (const char* keep = getenv("ORBALON_BENCH_LOGS"); keep && *keep) {
            std::string file = std::string(name) + "_" + f.label + ".log";
            std::replace(file.begin(), file.end(), ' ', '_');
            fs::create_directories(keep);
            fs::copy_file(launch.frameLog, fs::path(keep) / file, fs::copy_options::overwrite_existing);
        }
        fs::remove_all(data);
    }
    fs::remove_all(work);
}

void BM_Moments(benchmark::State& state) { moments(state, "moments", playMoments, ""); }
BENCHMARK(BM_Moments)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullBoardFalling(benchmark::State& state) { moments(state, "fullboard", fullBoardFall, fullBoardLevel()); }
BENCHMARK(BM_FullBoardFalling)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

fs::path dataDir(const char* name) {
    return fs::temp_directory_path() / ("orbalon_bench_windowed_data_" + std::string(name) + std::to_string(getpid()));
}

bool needDisplay(benchmark::State& state, std::string& name, const char* screen) {
    std::string why;
    name = display(why, screen);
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
// The loading screen preloads what the title, the map and the levels draw.
void BM_LaunchToTitle(benchmark::State& state) {
    std::string name;
    if (!needDisplay(state, name)) return;
    const Frame& f = kFrames[state.range(0)];
    state.SetLabel(f.size);
    const Launch launch{f.size, {}, {}};
    fs::path data = dataDir("title");
    runProgram(std::string(kToTitle) + "quit\n", name, data, false, 0, launch);
    for (auto _ : state) report(state, runProgram(std::string(kToTitle) + "quit\n", name, data, false, 0, launch), false);
    fs::remove_all(data);
}
BENCHMARK(BM_LaunchToTitle)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RestOnTitle(benchmark::State& state) {
    std::string name;
    if (!needDisplay(state, name)) return;
    const Frame& f = kFrames[state.range(0)];
    state.SetLabel(f.size);
    fs::path data = dataDir("rest");
    for (auto _ : state)
        report(state, runProgram(std::string(kToTitle) + "wait 120\n" + kRest, name, data, true, 8, Launch{f.size, {}, {}}), true);
    fs::remove_all(data);
}
BENCHMARK(BM_RestOnTitle)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A first start each time: the map opens on level 1.
void restFromFirstStart(benchmark::State& state, const char* name, const std::function<std::string(const Frame&)>& script) {
    std::string display;
    if (!needDisplay(state, display)) return;
    const Frame& f = kFrames[state.range(0)];
    state.SetLabel(f.size);
    for (auto _ : state) {
        fs::path data = dataDir(name);
        report(state, runProgram(script(f) + kRest, display, data, true, 8, Launch{f.size, {}, {}}), true);
        fs::remove_all(data);
    }
}

void BM_RestOnMap(benchmark::State& state) { restFromFirstStart(state, "map", toMap); }
BENCHMARK(BM_RestOnMap)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level preloads its sheets, sounds and effects on top of the map's.
// Entered through the entry dialog a first start opens on the map: where
// level 1's button stands differs between the frames.
void BM_RestOnLevel(benchmark::State& state) {
    restFromFirstStart(state, "level", [](const Frame& f) {
        return std::string(kToTitle) + "wait 30\n" + onTitle(f, "tap", 360, 1040) +
               "wait-scene WorldScene 3600\nwait 120\n# Start\n" + onScreen(f, "tap", 360, 877) +
               "wait-scene GameScene 600\nwait 180\n";
    });
}
BENCHMARK(BM_RestOnLevel)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
