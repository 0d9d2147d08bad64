// The player's stored record, as the store holds it (one "key=value" line
// per key), loaded at a start.
#include "FuzzSupport.h"
#include "Common/LevelManager.h"
#include "Common/UserDataLoader.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    auto& kv = engine::KeyValueStore::instance();
    std::string text = fuzzing::text(data, size);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (size_t eq = line.find('='); eq != std::string::npos) kv.setString(line.substr(0, eq), line.substr(eq + 1));
        at = end + 1;
    }
    UserDataLoader::load();
    LevelManager::initLevelList();
    return 0;
}
