// Orbalon: the program.
#include <cstdio>

#include "AppEntry.h"
#include "Common/ApplicationHooks.h"
#include "engine/app/Services.h"
#include "engine/core/Application.h"
#include "engine/sys/Files.h"
#include "engine/sys/Options.h"

int main(int argc, char** argv) {
    // Names the data directory and the save file before anything is written.
    engine::files::setProductName("orbalon");
    auto parsed = engine::parseOptions(argc, argv);
    if (!parsed.ok()) {
        fprintf(stderr, "%s\n%s", parsed.error.c_str(), engine::optionsUsage(argv[0]).c_str());
        return 2;
    }
    const engine::Options& o = parsed.options;
    if (o.help) {
        printf("%s", engine::optionsUsage(argv[0]).c_str());
        return 0;
    }
    engine::applyServiceOptions(o);

    engine::RunConfig run;
    run.headless = o.headless;
    run.frameSize = {static_cast<float>(o.frameWidth), static_cast<float>(o.frameHeight)};
    run.frames = o.frames ? static_cast<long>(*o.frames) : -1;
    run.script = o.script;
    run.screenshot = o.screenshot;
    // The game's view keeps its own name ("Bubble"); a desktop player sees
    // the game's.
    run.windowTitle = "Orbalon";
    // Closing the window or SIGTERM saves what a phone saves when it pauses.
    int code = engine::Application::run(run, startGame, runQuitHooks);
    engine::shutdownServices();
    return code;
}
