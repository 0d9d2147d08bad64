// The player's stored record, as the store holds it (one "key=value" line
// per key), loaded at a start.
#include "FuzzSupport.h"
#include "Common/LevelManager.h"
#include "Common/UserDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    fuzzing::storeRecordLines(fuzzing::text(data, size));
    UserDataLoader::load();
    LevelManager::initLevelList();
    return 0;
}
