// The account service's answers: the login's and the configuration's, the
// configuration then applied as the end of loading applies it.
#include "FuzzSupport.h"
#include "Common/MyServer.h"
#include "Common/SetGameStarted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string body = fuzzing::text(data, size);
    (void)MyServer::readLoginAnswer(body);
    if (auto config = MyServer::readConfigAnswer(body)) SetGameStarted(*config);
    return 0;
}
