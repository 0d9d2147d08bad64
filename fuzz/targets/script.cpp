// A script of scripted input, loaded and run for its first frames.
#include "FuzzSupport.h"
#include "engine/core/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string text = fuzzing::text(data, size);
    // A screenshot writes a file of the script's naming: not here.
    if (text.find("screenshot") != std::string::npos) return 0;
    engine::ScriptRunner runner;
    if (!runner.loadText(text, "fuzz.script")) return 0;
    for (int i = 0; i < 200 && !runner.finished() && !runner.failed(); ++i) {
        runner.tick();
        fuzzing::step(1);
    }
    return 0;
}
