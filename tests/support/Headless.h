#pragma once
// A clean headless engine for each test: the director reset (the HTTP and
// native polls in its frame loop, as at the program's start), a view of the
// given frame, and an empty running scene.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"

namespace testsupport {

// Empties the texture, sprite-frame and animation caches, so that nothing an
// earlier test of the process loaded counts.
void clearResourceCaches();

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { startEngine(); }
    void TearDown() override { engine::Director::instance().reset(); }

    void startEngine(engine::Size frame = {720, 1280},
                     engine::ResolutionPolicy policy = engine::ResolutionPolicy::NoBorder);

    // Runs n frames of the loop.
    void step(int n = 1);

    // Frames until every HTTP request has been answered (at most 10 s of
    // waiting), then `after` frames more for what the answers start.
    void settleRequests(int after = 1);

    // Draws the running scene and reads the frame back, from a file of this
    // test's own (the suites run in parallel).
    engine::TexturePtr screenshot();

    std::shared_ptr<engine::Scene> scene;
};

}  // namespace testsupport
