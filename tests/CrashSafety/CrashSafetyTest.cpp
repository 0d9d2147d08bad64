// The program killed with SIGKILL at random moments of a scripted play (a
// level won, a spin for a video and one for diamonds with their prizes
// claimed, a pack of diamonds bought from the store): the next start must
// load a whole record that holds every step finished before the kill, and
// nothing granted twice, also when the store sends its success again.
//
// Each step of the play ends with a screenshot, written after the step's
// flush: the screenshots on disk at the kill say which steps were done.
// The reference records come from the same play stopped cleanly after each
// step. After a kill between step k and step k+1 the record (after the next
// start) must be the reference of k or of k+1, nothing else.
//
// ORBALON_CRASH_KILLS sets the number of kills (default a small sample),
// ORBALON_CRASH_SEED the moments' seed and ORBALON_CRASH_JOBS how many
// plays run at once. The thousand:
//   ORBALON_CRASH_KILLS=1000 build/tests/test_CrashSafety
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Android: the store answers with a success, videos are always ready.
constexpr const char* kNative = R"({"calls": {
  "ADManager.IsRewardVideoLoaded": {"result": true},
  "ADManager.ShowRewardVideo": {"callbacks": [{"afterFrames": 30}]},
  "ShopMgr.setBuyItemCallFunc": {"ok": true},
  "ShopMgr.startBuyItem": {"callbacks": [{"entryPoint": "nativePurchaseCallback", "text": "success", "afterFrames": 30}]}
}})";
// The next start: videos ready, the store's callback registered.
constexpr const char* kNativeAgain = R"({"calls": {
  "ADManager.IsRewardVideoLoaded": {"result": true},
  "ShopMgr.setBuyItemCallFunc": {"ok": true}}
})";

// The play, step by step, each ending where its screenshot is taken.
const std::vector<std::string> kSteps = {
    // Level 1 from the title, won with one shot, and Next to the map.
    "wait-scene MainScene 900\nwait 30\ntap 360 1040\nwait-scene WorldScene 5000000\nwait 120\n"
    "tap 360 877\nwait-scene GameScene 600\nwait 60\ntap 360 640\nwait 30\ntap 360 915\nwait 30\n"
    "tap 360 580\nwait 30\npress 360 580\nwait 5\nmove 362 580\nwait 20\nrelease 362 580\nwait 720\n"
    "expect-scene GameScene\ntap 360 755\nwait-scene WorldScene 600\nwait 240\n",
    // The wheel opens by itself: a video, the spin, the prize claimed.
    "tap 230 985\nwait 120\ntap 230 985\nwait 800\ntap 360 758\nwait 200\n",
    // A spin for 2 diamonds, its prize claimed, the wheel closed.
    "tap 490 985\nwait 700\ntap 360 758\nwait 200\ntap 641 190\nwait 120\n",
    // Level 2's entry closed, the shop, its first pack bought.
    "tap 626 233\nwait 60\ntap 658 78\nwait 60\ntap 520 360\nwait 150\ntap 360 820\nwait 60\n",
};

// The next start: the title, the map (where a prize won and not yet granted
// is granted); there the store sends its last success again, as a store
// does for an order it could not confirm before the kill (on the map, so
// that the dialog of a purchase granted then cannot stand in the way of
// Play on the title); then a clean end.
constexpr const char* kNextStart =
    "wait-scene MainScene 900\nwait 60\ntap 360 1040\nwait-scene WorldScene 5000000\nwait 120\n"
    "native-callback nativePurchaseCallback success\nwait 120\nquit\n";

// What a step grants or records; the rest of the record may differ with the
// moment of a kill (a life taken by a level left, the map's place).
const std::vector<std::string> kKept = {"Level",      "LevelData",     "StarNum",     "Gold",
                                         "MoneyPayed", "PurchaseOutstanding", "NumberOfLotteryUsedToday",
                                         "LotteryPrize", "UnlimitedLifeTM", "SAVE_DATA_EXIST"};

using Record = std::map<std::string, std::string>;

std::string show(const Record& r) {
    std::ostringstream out;
    for (auto& [k, v] : r) out << k << '=' << v << ' ';
    return out.str();
}

// The end of a run's output, for a failure's message.
std::string lastLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find("native call") != std::string::npos) continue;
        lines.push_back(line);
    }
    std::string out;
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += "    " + lines[i] + "\n";
    return out;
}

long envNumber(const char* name, long otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : otherwise;
}

// One run of the program, headless, as Android, in `dir` (its screenshots
// land there) on `dir`/data; what it prints goes to `dir`/`log`.
class GameRun {
public:
    GameRun(const std::string& dir, const std::string& config, const std::string& script, long long clock,
            const std::string& log) {
        args_ = {ORBALON_PROGRAM, "--headless",        "--data-dir", dir + "/data", "--platform", "Android",
                 "--native-config", config, "--seed", "1",        "--clock", std::to_string(clock), "--script", script};
        env_ = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy", "ORBALON_CHECKS=1",
                // Nothing answers here, at once: the login fails the same way in every run.
                "ORBALON_ACCOUNT_SERVICE_URL=http://127.0.0.1:9"};
        dir_ = dir;
        log_ = dir + "/" + log;
    }

    void start() {
        std::vector<char*> argv, envp;
        for (auto& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork from a threaded process.
            int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }

    // Kills it after `ms` unless it ends before; answers whether it was killed.
    bool killAfter(std::chrono::milliseconds ms) {
        auto until = std::chrono::steady_clock::now() + ms;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }

    // Waits for its end; answers whether it ended well.
    bool finish() {
        ::waitpid(pid_, &status_, 0);
        return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }

private:
    std::vector<std::string> args_, env_;
    std::string dir_, log_;
    pid_t pid_ = -1;
    int status_ = 0;
};

constexpr long long kClock = 1773144000;
// The next start comes ten minutes later.
constexpr long long kNextClock = kClock + 600;

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = dir.write("native.json", kNative);
        nativeAgain_ = dir.write("native-again.json", kNativeAgain);
        nextStart_ = dir.write("next-start.script", kNextStart);
        std::string play;
        for (size_t i = 0; i < kSteps.size(); ++i) play += kSteps[i] + "screenshot step-" + std::to_string(i + 1) + ".png\n";
        play_ = dir.write("play.script", play + "quit\n");
    }

    // The reference after step k (0: none), from the play stopped there.
    // Answers the record and, for the whole play, how long it took.
    Record reference(size_t k, std::chrono::milliseconds* took = nullptr) {
        std::string work = dir.file("ref-" + std::to_string(k));
        fs::create_directories(work);
        std::string script;
        for (size_t i = 0; i < k; ++i) script += kSteps[i];
        script = dir.write("ref-" + std::to_string(k) + ".script", script + "quit\n");
        auto t0 = std::chrono::steady_clock::now();
        if (k > 0) {
            GameRun play(work, native_, k == kSteps.size() ? play_ : script, kClock, "play.log");
            play.start();
            EXPECT_TRUE(play.finish()) << "the play to step " << k;
        }
        if (took)
            *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        GameRun next(work, nativeAgain_, nextStart_, kNextClock, "next.log");
        next.start();
        EXPECT_TRUE(next.finish()) << "the start after step " << k;
        return read(work);
    }

    static Record read(const std::string& work) {
        engine::KeyValueStore kv;
        kv.open(work + "/data/orbalon.sqlite");
        Record r;
        for (auto& key : kKept) r[key] = kv.getString(key).value_or("(none)");
        kv.reset();
        return r;
    }

    static int damaged(const std::string& work) {
        int n = 0;
        if (fs::exists(work + "/data"))
            for (auto& e : fs::directory_iterator(work + "/data"))
                if (e.path().filename().string().find(".damaged") != std::string::npos) ++n;
        return n;
    }

    static size_t stepsDone(const std::string& work) {
        size_t k = 0;
        while (fs::exists(work + "/step-" + std::to_string(k + 1) + ".png")) ++k;
        return k;
    }

    testsupport::TempDir dir;
    std::string native_, nativeAgain_, nextStart_, play_;
};

TEST_F(CrashSafety, KilledAtRandomMomentsTheNextStartHasEveryFinishedStepOnce) {
    const long kills = envNumber("ORBALON_CRASH_KILLS", 8);
    const long jobs = std::max(1L, envNumber("ORBALON_CRASH_JOBS", 4));
    const unsigned seed = static_cast<unsigned>(envNumber("ORBALON_CRASH_SEED", 20261228));

    std::vector<Record> refs(kSteps.size() + 1);
    std::chrono::milliseconds whole{0};
    {
        std::vector<std::thread> t;
        for (size_t k = 0; k <= kSteps.size(); ++k)
            t.emplace_back([&, k] { refs[k] = reference(k, k == kSteps.size() ? &whole : nullptr); });
        for (auto& th : t) th.join();
    }
    ASSERT_FALSE(HasFailure());
    // Each step leaves its mark on the record, or the kills prove nothing.
    for (size_t k = 1; k < refs.size(); ++k) EXPECT_NE(refs[k], refs[k - 1]) << "step " << k << " left no trace";
    EXPECT_EQ(refs.back()["MoneyPayed"], "1");
    EXPECT_EQ(refs.back()["Level"], "2");

    std::mutex m;
    std::vector<std::string> lost;
    std::vector<long> perStep(kSteps.size() + 1, 0);
    std::atomic<long> next{0}, killed{0};
    // The moments are drawn over the play's length, which a busy machine
    // stretches or shortens: a play that ends before its kill tells it anew.
    std::atomic<long> length{whole.count()};
    auto worker = [&](unsigned workerSeed) {
        std::mt19937 random(workerSeed);
        for (long i; (i = next++) < kills;) {
            std::string work = dir.file("kill-" + std::to_string(i));
            fs::create_directories(work);
            const long ms = std::uniform_int_distribution<long>(0, length.load())(random);
            GameRun play(work, native_, play_, kClock, "play.log");
            const auto began = std::chrono::steady_clock::now();
            play.start();
            if (play.killAfter(std::chrono::milliseconds(ms)))
                ++killed;
            else
                length = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                             .count();
            const size_t k = stepsDone(work);
            std::string fault;
            if (damaged(work)) fault = "the record was damaged by the kill";
            GameRun again(work, nativeAgain_, nextStart_, kNextClock, "next.log");
            again.start();
            if (!again.finish() && fault.empty()) fault = "the next start failed:\n" + lastLines(work + "/next.log");
            if (fault.empty() && damaged(work)) fault = "the next start found the record damaged";
            Record got = read(work);
            if (fault.empty() && got != refs[k] && (k + 1 >= refs.size() || got != refs[k + 1]))
                fault = "after step " + std::to_string(k) + " the record is " + show(got) + "\n  expected " +
                        show(refs[k]) + (k + 1 < refs.size() ? "\n  or " + show(refs[k + 1]) : "");
            std::lock_guard lock(m);
            ++perStep[k];
            if (!fault.empty()) {
                // Kept for a look after the test has cleaned up.
                const fs::path kept = fs::temp_directory_path() / "orbalon-crash-safety" / ("kill-" + std::to_string(i));
                std::error_code ignored;
                fs::remove_all(kept, ignored);
                fs::create_directories(kept.parent_path(), ignored);
                fs::copy(work, kept, fs::copy_options::recursive, ignored);
                lost.push_back("kill " + std::to_string(i) + " at " + std::to_string(ms) + " ms (kept in " +
                               kept.string() + "): " + fault);
            }
            fs::remove_all(work);
        }
    };
    std::vector<std::thread> workers;
    for (long j = 0; j < jobs; ++j) workers.emplace_back(worker, seed + static_cast<unsigned>(j));
    for (auto& w : workers) w.join();

    std::ostringstream summary;
    summary << "kills done: " << killed << " of " << kills << " plays (the play takes " << whole.count()
            << " ms); records lost: " << lost.size() << "; killed after step";
    for (size_t k = 0; k < perStep.size(); ++k) summary << ' ' << k << ": " << perStep[k];
    std::cout << summary.str() << std::endl;
    for (auto& l : lost) ADD_FAILURE() << l;
    // A busy machine lets a few plays end before their kill; none killed at
    // all means the kills did not happen.
    EXPECT_GT(killed, 0) << "no play was killed before its end";
}

}  // namespace
