// The cost of one frame with a busy scene: 2,000 sprites, each running an
// action, with and without drawing into the headless picture.
#include <benchmark/benchmark.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/resources/Sprite.h"

using namespace engine;

namespace {

void buildBusyScene(bool turning) {
    auto& d = Director::instance();
    d.reset();
    d.configureDisplay({true, {720, 1280}});
    d.createView("bench").setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    auto scene = Scene::create();
    std::vector<uint8_t> px(32 * 32 * 4, 200);
    auto tex = Texture::fromPixels(32, 32, px);
    for (int i = 0; i < 2000; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(i % 40) * 18, static_cast<float>(i / 40) * 25);
        FiniteActionPtr middle = turning ? FiniteActionPtr(RotateBy::create(0.5f, 90)) : FiniteActionPtr(ScaleTo::create(0.5f, 1.2f));
        s->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, {10, 0}), middle, MoveBy::create(0.5f, {-10, 0})})));
        scene->addChild(s);
    }
    d.runWithScene(scene);
    d.mainLoopStep();
}

void BM_FrameUpdate(benchmark::State& state) {
    buildBusyScene(true);
    for (auto _ : state) Director::instance().mainLoopStep();
    Director::instance().reset();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// Arg 1: the sprites turn (drawn as triangles); 0: they stay upright (blits).
void BM_FrameUpdateAndDraw(benchmark::State& state) {
    buildBusyScene(state.range(0) != 0);
    for (auto _ : state) {
        Director::instance().mainLoopStep();
        Director::instance().drawScene();
    }
    Director::instance().reset();
}
BENCHMARK(BM_FrameUpdateAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
