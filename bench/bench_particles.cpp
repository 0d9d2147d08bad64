// One frame of a busy board's effects: 20 bursts of 100 particles each,
// updated and drawn headless (the software renderer at 720 x 1280).
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/View.h"
#include "engine/resources/ParticleSystem.h"

using namespace engine;

// The Director is one shared instance, so it is reset before the set-up and again at the end; the
// display is configured before the view and scene that use it.
static void BM_TwentyBurstsOfHundred(benchmark::State& state) {
    auto& d = Director::instance();
    d.reset();
    d.configureDisplay({true, {720, 1280}});
    d.createView("bench").setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    auto scene = Scene::create();
    d.runWithScene(scene);
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    auto tex = Texture::fromPixels(16, 16, white);
    std::vector<ParticleSystemPtr> systems;
    for (int i = 0; i < 20; ++i) {
        ParticleSettings s;
        s.maxParticles = 100;
        s.duration = -1;
        s.angle = 90;
        // A spread of 180 to either side of 90 covers the full circle.
        s.angleVar = 180;
        s.speed = 120;
        s.speedVar = 40;
        s.gravity = {0, -200};
        s.life = 0.8f;
        s.lifeVar = 0.3f;
        s.startSize = 24;
        s.endSize = 4;
        s.endColor = {1, 1, 1, 0};
        // At 1000 a second the 100 places fill in about 0.1 s; lives averaging 0.8 s need only
        // some 125 a second to stay full.
        s.emissionRate = 1000;
        s.blend = BlendMode::Additive;
        auto p = ParticleSystem::create(s);
        p->setTexture(tex);
        // Seeding by index makes the systems differ from each other but repeat between runs.
        p->setRandomSeed(static_cast<uint32_t>(i));
        // Centres run from x = 60 to 630, inside the 720 width.
        p->setPosition(60.f + 30.f * static_cast<float>(i), 640);
        scene->addChild(p);
        systems.push_back(p);
    }
    for (int i = 0; i < 30; ++i) d.mainLoopStep();  // all bursts full
    size_t live = 0;
    for (auto _ : state) {
        d.mainLoopStep();
        d.drawScene();
        // Restarted each frame, so the counter reports the last frame's total, 2000 when every
        // system is full.
        live = 0;
        for (auto& p : systems) live += p->getParticleCount();
    }
    state.counters["particles"] = static_cast<double>(live);
    d.reset();
}
BENCHMARK(BM_TwentyBurstsOfHundred)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
