// A particle description, read and run for a second of frames.
#include "FuzzSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/resources/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string path = fuzzing::writeScratch("burst.plist", fuzzing::text(data, size));
    auto p = engine::ParticleSystem::create(path);
    auto scene = engine::Director::instance().getRunningScene();
    scene->addChild(p);
    fuzzing::step(60);
    p->removeFromParent();
    return 0;
}
