// The gem tasks' claimed flags as the store holds them under "GemTask",
// read back by every operation of the gem tasks, and a claim written over
// them.
#include "FuzzSupport.h"
#include "Common/TaskMgr.h"
#include "Common/UserDataLoader.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    std::string text = fuzzing::text(data, size);
    (void)TaskMgr::decodeFlags(text);
    engine::KeyValueStore::instance().setString("GemTask", text);
    UserDataLoader::load();
    auto& tasks = TaskMgr::getInstance();
    tasks.reset();
    int step = tasks.getGemTaskCurrentStep();
    (void)tasks.getTaskRemainTime();
    (void)tasks.getStepDataBy(step);
    (void)tasks.getGemTaskAllPrecent(step);
    for (int n = 1; n <= TaskMgr::kTasksPerStep; ++n) (void)tasks.getTaskPrecent(n, step);
    int c = tasks.getCurrentGemTask();
    (void)tasks.getRewradCountByLevel(c);
    (void)tasks.getFinishCurrentLevelNeedLev(c);
    if (c > 0) tasks.afterGetGemTaskLevel(c);
    return 0;
}
