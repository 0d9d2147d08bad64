// A skeleton (our own JSON format) with a small atlas beside it.
#include "FuzzSupport.h"
#include "engine/resources/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    // Being static, the atlas is written on the first input only and reused afterwards. It has to
    // follow setUp, which sets the directory it goes to.
    static const std::string atlas = fuzzing::writeScratch(
        "atlas.plist",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict>)"
        R"(<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>)"
        R"(</dict><key>metadata</key><dict><key>textureFileName</key><string>none.png</string></dict></dict></plist>)");
    std::string path = fuzzing::writeScratch("skeleton.json", fuzzing::text(data, size));
    // Every input is written to the same path, so skeletons kept from earlier inputs are dropped
    // before loading.
    engine::SkeletonData::clearCache();
    (void)engine::SkeletonData::load(path, atlas, 1.f);
    return 0;
}
