#pragma once
// A headless engine with empty caches, and reading the drawn frame back.

#include "Fixtures.h"
#include "Headless.h"
#include "engine/render/Texture.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

class ResourceTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        startEngine({360, 640});  // one pixel is two design units
        testsupport::clearResourceCaches();
    }
    void TearDown() override {
        testsupport::clearResourceCaches();
        testsupport::HeadlessTest::TearDown();
    }
    // Pixels of the 360 x 640 frame.
    engine::TexturePtr shot() { return screenshot(); }
    // The frame pixel under a design point.
    static engine::Color4B at(const engine::TexturePtr& t, float x, float y) {
        return t->pixelAt(static_cast<int>(x / 2), static_cast<int>((1280 - y) / 2));
    }
};
