// The simulated native layer's settings file, then the calls of a start
// and the callbacks the file schedules (their texts reach the game's
// readers: the remote configuration among them).
#include "FuzzSupport.h"
#include "Common/RemoteConfigManager.h"
#include "Lib/DeviceQueries.h"
#include "engine/native/Native.h"
#include "engine/sys/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    std::string path = fuzzing::writeScratch("native.json", fuzzing::text(data, size));
    engine::setPlatform(size > 0 && (data[0] & 1) ? engine::Platform::iPhone : engine::Platform::Android);
    engine::native::useSimulatedFromFile(path);
    RemoteConfigManager::GetConfig();
    (void)getDeviceId();
    for (int i = 0; i < 10; ++i) {
        engine::native::poll();
        fuzzing::step(1);
    }
    engine::native::reset();
    return 0;
}
