// The remote configuration's text, as the native callback hands it over.
#include "FuzzSupport.h"
#include "Common/RemoteConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    RemoteConfigManager::applyConfig(fuzzing::text(data, size));
    return 0;
}
