// Any JSON from outside: parsed within its limits, then copied, printed and
// compared as the game does with answers and files.
#include "FuzzSupport.h"
#include "engine/sys/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    if (auto doc = engine::parseJson(fuzzing::text(data, size), "fuzz input")) {
        nlohmann::json copy = *doc;
        (void)copy.dump();
        (void)(copy == *doc);
    }
    return 0;
}
