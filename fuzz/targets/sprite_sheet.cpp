// A sprite sheet's property list through the sheet reader.
#include "FuzzSupport.h"
#include "engine/resources/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string path = fuzzing::writeScratch("sheet.plist", fuzzing::text(data, size));
    auto& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(path);
    cache.removeAll();
    return 0;
}
