#include "Headless.h"

namespace testsupport {

void HeadlessTest::startEngine(engine::Size frame, engine::ResolutionPolicy policy) {
    auto& d = engine::Director::instance();
    d.reset();
    d.configureDisplay({true, frame});
    d.createView("test").setDesignResolutionSize(720, 1280, policy);
    scene = engine::Scene::create();
    d.runWithScene(scene);
}

void HeadlessTest::step(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoopStep();
}

}  // namespace testsupport
