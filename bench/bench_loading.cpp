// The whole loading sequence, headless: from the loading screen to the
// title, with every cache emptied first, as at a real start. Reports the
// frames it took (counter "frames") beside the processor time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AppEntry.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Common/GlobalData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Files.h"

using namespace engine;

namespace {

void BM_LoadingSequence(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "orbalon_bench_loading").string();
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        files::reset();
        files::setWritablePath(dir);
        KeyValueStore::instance().reset();
        KeyValueStore::instance().open(dir + "/" + KeyValueStore::fileName());
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        AnimationCache::instance().removeAll();
        Audio::instance().reset();
        UserData.reset();
        GlobalData.reset();
        LevelManager::reset();
        resetRunGlobals();
        auto& d = Director::instance();
        d.reset();
        d.configureDisplay({true, {720, 1280}});
        state.ResumeTiming();

        startGame();
        int n = 0;
        while (n < 300) {
            d.mainLoopStep();
            ++n;
            auto s = d.getRunningScene();
            if (s && s->getName() == "MainScene") break;
        }
        frames = n;
    }
    state.counters["frames"] = frames;
    Director::instance().reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadingSequence)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
