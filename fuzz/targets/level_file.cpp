// A level file, with its bubble codes, through the level loader.
#include "FuzzSupport.h"
#include "GameScene/BubbleCode.h"
#include "GameScene/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    auto load = parseLevelFile(fuzzing::text(data, size), 1);
    if (load.data)
        for (long long code : load.data->BubbleMap)
            if (code != 0) (void)decodeBubbleCode(code);
    // Any eight bytes as one code, too.
    if (size >= 8) {
        long long code = 0;
        for (int i = 0; i < 8; ++i) code = (code << 8) | data[i];
        (void)decodeBubbleCode(code);
    }
    return 0;
}
