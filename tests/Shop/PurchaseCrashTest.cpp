// A purchase survives the process being killed: right after the store's
// success, and between the store request and its answer, with the success
// sent again at the next start. The grant is there exactly once.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kClock = "1773144000";

class PurchaseCrash : public ::testing::Test {
protected:
    // Runs the game as Android with `native` and `script`; kills it with
    // SIGKILL as soon as `marker` exists (when given), else waits for its end.
    // Answers whether it ran as asked.
    bool runGame(const nlohmann::json& native, const std::string& script, const std::string& marker = "") {
        const std::string config = dir.write("native.json", native.dump());
        const std::string scriptFile = dir.write("run.script", script);
        const pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            execl(ORBALON_PROGRAM, ORBALON_PROGRAM, "--headless", "--data-dir", dataDir().c_str(), "--platform",
                  "Android", "--native-config", config.c_str(), "--clock", kClock, "--script", scriptFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (!marker.empty()) {
            for (int i = 0; i < 6000 && !std::filesystem::exists(marker); ++i) {
                if (waitpid(pid, &status, WNOHANG) == pid) return false;  // ended before the marker
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!std::filesystem::exists(marker)) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return false;
            }
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string dataDir() const { return dir.file("data"); }

    std::string stored(const std::string& key) {
        engine::KeyValueStore kv;
        kv.open(dataDir() + "/orbalon.sqlite");
        auto v = kv.getString(key).value_or("");
        kv.close();
        return v;
    }

    // From the title to the map's shop (the first start's entry dialog
    // closed), then Buy1 (10 diamonds); on a 720 x 1280 frame.
    static std::string buyFirstPack() {
        return "wait-scene MainScene 600\nwait 30\ntap 360 1035\nwait-scene WorldScene 5000000\nwait 120\n"
               "tap 625 233\nwait 60\ntap 658 78\nwait 60\ntap 520 360\n";
    }
    static nlohmann::json store(const nlohmann::json& startBuyItem) {
        return {{"calls", {{"ShopMgr.setBuyItemCallFunc", {{"ok", true}}}, {"ShopMgr.startBuyItem", startBuyItem}}}};
    }
    static nlohmann::json successAtStart() {
        return {{"events", {{{"entryPoint", "nativePurchaseCallback"}, {"text", "success"}, {"atFrame", 60}}}}};
    }
    static std::string waitAndQuit() { return "wait-scene MainScene 600\nwait 120\nquit\n"; }

    testsupport::TempDir dir;
};

TEST_F(PurchaseCrash, KilledRightAfterTheSuccessTheGrantIsKeptAndNotRepeated) {
    const std::string marker = dir.file("granted.png");
    ASSERT_TRUE(runGame(store({{"callbacks", {{{"entryPoint", "nativePurchaseCallback"}, {"text", "success"}, {"afterFrames", 30}}}}}),
                        buyFirstPack() + "wait 150\nscreenshot " + marker + "\nwait 1000000\n", marker));
    const std::string gold = stored("Gold");
    EXPECT_EQ(stored("MoneyPayed"), "1");
    EXPECT_EQ(stored("PurchaseOutstanding"), "");
    // The store sends its success again at the next start: nothing more.
    ASSERT_TRUE(runGame(successAtStart(), waitAndQuit()));
    EXPECT_EQ(stored("Gold"), gold);
    EXPECT_EQ(stored("MoneyPayed"), "1");
}

TEST_F(PurchaseCrash, KilledBeforeTheAnswerTheSuccessAtTheNextStartGrantsOnce) {
    const std::string marker = dir.file("requested.png");
    ASSERT_TRUE(runGame(store({{"ok", true}}), buyFirstPack() + "wait 150\nscreenshot " + marker + "\nwait 1000000\n",
                        marker));
    EXPECT_NE(stored("MoneyPayed"), "1") << "nothing granted before the answer";
    EXPECT_EQ(stored("PurchaseOutstanding").rfind("1|buydiamond_001|", 0), 0u) << stored("PurchaseOutstanding");
    const std::string before = stored("Gold");
    ASSERT_TRUE(runGame(successAtStart(), waitAndQuit()));
    const long long granted = std::stoll(stored("Gold"));
    EXPECT_EQ(granted, std::stoll(before.empty() ? "30" : before) + 10);
    EXPECT_EQ(stored("MoneyPayed"), "1");
    EXPECT_EQ(stored("PurchaseOutstanding"), "");
    ASSERT_TRUE(runGame(successAtStart(), waitAndQuit()));
    EXPECT_EQ(std::stoll(stored("Gold")), granted) << "a second success grants nothing";
}

}  // namespace
