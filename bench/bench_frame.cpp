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

// How the sprites' actions turn them between their moves.
enum class Turn { None, QuarterTurns, AnyAngle };

void buildBusyScene(Turn turn) {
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
        FiniteActionPtr middle = turn == Turn::None          ? FiniteActionPtr(ScaleTo::create(0.5f, 1.2f))
                                 : turn == Turn::QuarterTurns ? FiniteActionPtr(RotateBy::create(0.5f, 90))
                                                              : FiniteActionPtr(RotateBy::create(0.5f, 77));
        s->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, {10, 0}), middle, MoveBy::create(0.5f, {-10, 0})})));
        scene->addChild(s);
    }
    d.runWithScene(scene);
    d.mainLoopStep();
}

void BM_FrameUpdate(benchmark::State& state) {
    buildBusyScene(Turn::QuarterTurns);
    for (auto _ : state) Director::instance().mainLoopStep();
    Director::instance().reset();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// Arg 0: the sprites stay upright (copies); 1: they turn by quarter turns,
// resting upright or on their side between moves; 2: they turn by 77
// degrees, so that they are drawn turned at any angle all the time.
void BM_FrameUpdateAndDraw(benchmark::State& state) {
    buildBusyScene(static_cast<Turn>(state.range(0)));
    for (auto _ : state) {
        Director::instance().mainLoopStep();
        Director::instance().drawScene();
    }
    Director::instance().reset();
}
BENCHMARK(BM_FrameUpdateAndDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
