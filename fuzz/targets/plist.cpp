// A property list (sprite sheets and particle descriptions are such files).
#include "FuzzSupport.h"
#include "engine/resources/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    if (auto v = engine::parsePlist(fuzzing::text(data, size))) {
        (void)v->asInt();
        (void)v->asFloat();
        (void)v->asString();
    }
    return 0;
}
