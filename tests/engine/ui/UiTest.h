#pragma once
// A headless engine (one frame pixel = two design units), empty caches, a
// small sprite sheet of solid frames, and direct touches.

#include "Fixtures.h"
#include "Headless.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/Widget.h"

class UiTest : public testsupport::HeadlessTest {
protected:
    using Phase = engine::EventDispatcher::Phase;

    void SetUp() override {
        startEngine({360, 640});
        testsupport::clearResourceCaches();
        dir = testsupport::freshDir("ui");
        // 40 x 20 frames of one colour each; "turned" is stored turned in the sheet.
        using testsupport::solid;
        sheet = testsupport::writeSheet(dir, "widgets", {
            {.name = "btn_n.png", .w = 40, .h = 20, .colour = solid({255, 0, 0, 255})},
            {.name = "btn_p.png", .w = 40, .h = 20, .colour = solid({0, 255, 0, 255})},
            {.name = "btn_d.png", .w = 40, .h = 20, .colour = solid({0, 0, 255, 255}), .rotated = true},
            {.name = "bar.png", .w = 40, .h = 20, .colour = solid({255, 255, 255, 255})},
        });
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    void TearDown() override {
        testsupport::clearResourceCaches();
        testsupport::HeadlessTest::TearDown();
    }
    void touch(Phase p, float x, float y) {
        engine::Director::instance().getEventDispatcher().dispatchTouch(scene.get(), p, {x, y});
    }
    // A drag from (x0, y0) to (x1, y1) in `moves` moves, one a frame.
    void drag(float x0, float y0, float x1, float y1, int moves, bool release = true) {
        touch(Phase::Began, x0, y0);
        step();
        for (int i = 1; i <= moves; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(moves);
            touch(Phase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
            step();
        }
        if (release) touch(Phase::Ended, x1, y1);
    }
    // A touch callback that writes down what it gets.
    engine::ui::Widget::TouchCallback recorder(std::vector<std::string>& out) {
        return [&out](engine::ui::Widget*, engine::ui::TouchEventType t) {
            static const char* names[] = {"Began", "Moved", "Ended", "Canceled"};
            out.push_back(names[static_cast<int>(t)]);
        };
    }
    // Pixels of the 360 x 640 frame.
    engine::TexturePtr shot() { return screenshot(); }
    static engine::Color4B at(const engine::TexturePtr& t, float x, float y) {
        return t->pixelAt(static_cast<int>(x / 2), static_cast<int>((1280 - y) / 2));
    }

    std::string dir, sheet;
};
