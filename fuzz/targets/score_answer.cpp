// The score server's saved record, restored over the player's progress as
// a social login does.
#include "FuzzSupport.h"
#include "Common/MyServer.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "Conf/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    Config["RESTORE_DATA"] = true;
    UserDataLoader::init();
    if (auto progress = MyServer::readProgressAnswer(fuzzing::text(data, size)))
        UserDataLoader::onProgressData(*progress);
    return 0;
}
