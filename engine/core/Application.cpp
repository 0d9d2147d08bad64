#include "engine/core/Application.h"

#include <csignal>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Display.h"
#include "engine/core/ScriptRunner.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
volatile std::sig_atomic_t gTerminate = 0;
void onTerminate(int) { gTerminate = 1; }
}  // namespace

int Application::run(const RunConfig& config, const std::function<void()>& start,
                     const std::function<void()>& beforeQuit) {
#ifdef __GLIBC__
    // Decoded pictures are large and short-lived (released once drawn). By
    // default glibc raises its threshold for mapping blocks of their own
    // after the first such block is freed, and later pictures then come
    // from the heap, which keeps the memory when they are freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    auto& d = Director::instance();
    d.configureDisplay({config.headless, config.frameSize, config.windowTitle});

    ScriptRunner script;
    bool scripted = !config.script.empty();
    if (scripted && !script.load(config.script)) {
        fprintf(stderr, "%s\n", script.error().c_str());
        return 1;
    }
    if (const char* path = std::getenv("ORBALON_FRAME_LOG"); path && *path) d.frameLog().open(path);
    gTerminate = 0;
    auto previous = std::signal(SIGTERM, onTerminate);

    if (start) start();
    if (!config.headless && d.getDisplay() && d.getDisplay()->isHeadless()) {
        fprintf(stderr, "No window could be opened (is there a display?). Run with --headless to play without one.\n");
        std::signal(SIGTERM, previous);
        return 1;
    }

    using clock = std::chrono::steady_clock;
    auto nextFrame = clock::now();
    const auto frameDuration = std::chrono::microseconds(16667);
    bool quitByUser = false;
    long frames = 0;
    while (true) {
        // The game ending itself (its own quit) is a close as well.
        if (gTerminate || d.isEnding()) {
            quitByUser = true;
            break;
        }
        Display* display = d.getDisplay();
        if (display && !display->pollEvents(d.getEventDispatcher())) {
            quitByUser = true;
            break;
        }
        if (scripted) {
            script.tick();
            if (script.failed() || script.quitRequested()) break;
        }
        d.mainLoopStep();
        ++frames;
        if (config.frames >= 0 && frames >= config.frames) break;
        if (scripted && script.finished() && (config.headless || !display || display->isHeadless())) break;
        if (display && !display->isHeadless()) {
            nextFrame += frameDuration;
            auto now = clock::now();
            if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
            else if (now - nextFrame > frameDuration * 4) nextFrame = now;  // fell behind: do not race to catch up
        }
    }
    if ((quitByUser || d.isEnding()) && beforeQuit) beforeQuit();
    int code = 0;
    if (scripted && script.failed()) {
        fprintf(stderr, "%s\n", script.error().c_str());
        code = 1;
    }
    if (!config.screenshot.empty() && !d.saveScreenshot(config.screenshot)) code = code ? code : 1;
    d.frameLog().close();
    std::signal(SIGTERM, previous);
    return code;
}

}  // namespace engine
