#include <gtest/gtest.h>

#include <SDL_image.h>

#include "Headless.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/DrawNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/resources/Sprite.h"

using namespace engine;

class HeadlessDraw : public testsupport::HeadlessTest {
protected:
    void SetUp() override { startEngine({360, 640}); }  // half the design: one pixel is two units
    TexturePtr shot() { return screenshot(); }
};

TEST_F(HeadlessDraw, ScreenshotShowsTheDrawnScene) {
    scene->addChild(ColorLayer::create({0, 0, 255, 255}));
    auto red = ColorLayer::create({255, 0, 0, 255}, 200, 200);
    red->setPosition(100, 100);  // design units: pixels 50..150 from the left, 490..590 from the top
    scene->addChild(red);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 360);
    EXPECT_EQ(t->height(), 640);
    EXPECT_EQ(t->pixelAt(100, 540), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(t->pixelAt(10, 10), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(t->pixelAt(160, 540), (Color4B{0, 0, 255, 255}));
}

TEST_F(HeadlessDraw, AColouredLayerCoversThePixelsWhoseCentresItCoversAndBlendsByItsAlpha) {
    scene->addChild(ColorLayer::create({0, 0, 255, 255}));
    // Design 101..301 is frame 50.5..150.5 across and 489.5..589.5 down:
    // pixels 50 to 149 and 489 to 588.
    auto red = ColorLayer::create({255, 0, 0, 255}, 200, 200);
    red->setPosition(101, 101);
    scene->addChild(red);
    auto veil = ColorLayer::create({255, 0, 0, 128}, 100, 100);
    veil->setPosition(500, 700);  // frame pixels 250..299 across, 240..289 down
    scene->addChild(veil);
    auto t = shot();
    ASSERT_TRUE(t);
    const Color4B blue{0, 0, 255, 255}, red4{255, 0, 0, 255};
    EXPECT_EQ(t->pixelAt(49, 540), blue);
    EXPECT_EQ(t->pixelAt(50, 540), red4);
    EXPECT_EQ(t->pixelAt(149, 540), red4);
    EXPECT_EQ(t->pixelAt(150, 540), blue);
    EXPECT_EQ(t->pixelAt(100, 488), blue);
    EXPECT_EQ(t->pixelAt(100, 489), red4);
    EXPECT_EQ(t->pixelAt(100, 588), red4);
    EXPECT_EQ(t->pixelAt(100, 589), blue);
    Color4B mixed = t->pixelAt(270, 260);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(t->pixelAt(249, 260), blue);
    EXPECT_EQ(t->pixelAt(300, 260), blue);
}

TEST_F(HeadlessDraw, SpriteOpacityAndTintReachThePixels) {
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto tex = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 255));
    auto s = Sprite::createWithTexture(tex);
    s->setScale(100);  // 200 x 200 design units
    s->setPosition(360, 640);
    s->setColor({255, 128, 0});
    s->setOpacity(255);
    auto holder = Node::create();
    holder->setOpacity(128);  // cascades to the sprite
    holder->addChild(s);
    scene->addChild(holder);
    auto t = shot();
    ASSERT_TRUE(t);
    Color4B c = t->pixelAt(180, 320);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 64, 3);
    EXPECT_NEAR(c.b, 0, 3);
}

TEST_F(HeadlessDraw, MirroringATrimmedFrameMovesItsPictureToTheOtherSide) {
    // A 2 x 2 red picture cut from a 10 x 10 one, its centre 3 right and 2 up:
    // it covers the source's pixels 7..9 across and 6..8 up.
    struct Case { bool rotated, flipX, flipY; Vec2 red; };
    const Case cases[] = {
        {false, false, false, {8, 7}}, {false, true, false, {2, 7}}, {false, false, true, {8, 3}},
        {false, true, true, {2, 3}},   {true, true, false, {2, 7}},  {true, false, true, {8, 3}},
    };
    auto tex = Texture::fromPixels(2, 2, std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                                             255, 0, 0, 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY);
        scene->removeAllChildren();
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        auto frame = SpriteFrame::create(tex, {0, 0, 2, 2});
        frame->rotated = c.rotated;
        frame->offset = {3, 2};
        frame->originalSize = {10, 10};
        auto s = Sprite::createWithSpriteFrame(frame);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setScale(20);  // the source box covers design 260..460 by 540..740
        s->setPosition(360, 640);
        scene->addChild(s);
        auto t = shot();
        ASSERT_TRUE(t);
        // Design point (x, y) is frame pixel (x / 2, 640 - y / 2).
        auto pixel = [&](Vec2 source) {
            Vec2 design{260 + source.x * 20, 540 + source.y * 20};
            return t->pixelAt(static_cast<int>(design.x / 2), static_cast<int>(640 - design.y / 2));
        };
        EXPECT_EQ(pixel(c.red), (Color4B{255, 0, 0, 255}));
        for (Vec2 other : {Vec2{8, 7}, Vec2{2, 7}, Vec2{8, 3}, Vec2{2, 3}}) {
            if (other != c.red) {
                EXPECT_EQ(pixel(other), (Color4B{0, 0, 0, 255})) << other.x << "," << other.y;
            }
        }
    }
}

TEST_F(HeadlessDraw, APictureStoredTurnedShowsUprightFromItsFirstFrameAndFromItsCopy) {
    // A 40 x 20 picture: its left half red above blue, its right half green;
    // stored turned clockwise, texel (x, y) holds the picture's point (y, x)
    // (y up). From its second frame it is drawn from a copy.
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    std::vector<uint8_t> px;
    for (int ty = 0; ty < 40; ++ty)
        for (int tx = 0; tx < 20; ++tx) {
            Color4B c = ty >= 20 ? green : tx >= 10 ? red : blue;
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    auto tex = Texture::fromPixels(20, 40, std::move(px));
    struct Case { bool flipX, flipY; };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        scene->removeAllChildren();
        auto frame = SpriteFrame::create(tex, {0, 0, 40, 20});  // the picture's own size
        frame->rotated = true;
        auto s = Sprite::createWithSpriteFrame(frame);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setScale(4);  // 160 x 80 design units: frame pixels 140..220 across, 300..340 down
        s->setPosition(360, 640);
        scene->addChild(s);
        const Color4B upperLeft = c.flipY ? blue : red, lowerLeft = c.flipY ? red : blue;
        for (int drawn = 1; drawn <= 3; ++drawn) {
            SCOPED_TRACE(testing::Message() << "flipped " << c.flipX << c.flipY << ", frame " << drawn);
            auto t = shot();
            ASSERT_TRUE(t);
            EXPECT_EQ(t->pixelAt(c.flipX ? 210 : 150, 305), upperLeft);
            EXPECT_EQ(t->pixelAt(c.flipX ? 210 : 150, 335), lowerLeft);
            EXPECT_EQ(t->pixelAt(c.flipX ? 150 : 210, 305), green);
            EXPECT_EQ(t->pixelAt(c.flipX ? 150 : 210, 335), green);
        }
    }
    // Two of them side by side, 49.6 pixels wide each, over black, stored
    // turned or not: they meet without a gap (as the pieces of a scale-nine
    // panel must).
    auto plain = Texture::fromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
    for (bool turned : {true, false}) {
        scene->removeAllChildren();
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        for (float left : {101.2f, 200.4f}) {
            auto frame = SpriteFrame::create(turned ? tex : plain, {0, 0, 40, 20});
            frame->rotated = turned;
            auto s = Sprite::createWithSpriteFrame(frame);
            s->setScale(2.48f);  // 99.2 x 49.6 design units
            s->setPosition(left + 49.6f, 640);
            scene->addChild(s);
        }
        for (int drawn = 1; drawn <= 3; ++drawn) {
            auto t = shot();
            ASSERT_TRUE(t);
            for (int x = 52; x < 148; ++x)
                EXPECT_NE(t->pixelAt(x, 320), (Color4B{0, 0, 0, 255}))
                    << "x " << x << ", turned " << turned << ", frame " << drawn;
        }
    }
}

TEST_F(HeadlessDraw, InvertedClipCutsAHoleWhereTheStencilIs) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({300, 600}, {420, 680}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(ColorLayer::create({0, 0, 0, 200}));
    scene->addChild(ColorLayer::create({255, 255, 255, 255}));
    scene->addChild(clip);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelAt(180, 320), (Color4B{255, 255, 255, 255}));  // the hole
    Color4B dim = t->pixelAt(20, 20);
    EXPECT_LT(dim.r, 80);  // dimmed elsewhere
}

TEST_F(HeadlessDraw, ALargePictureKeepsItsPixelsStoredTurnedOrDrawnAtAnAngle) {
    // A picture stored turned, or drawn at an angle, covering all of a
    // tablet's frame: every frame pixel must come from the picture, however
    // large its triangles (SDL's software rasteriser reads from elsewhere in
    // the sheet, or outside it, for large ones). The sheet is 1536 x 1920,
    // red but for the 710 x 594 stored picture.
    startEngine({1536, 2048});
    const int tw = 1536, th = 1920;
    std::vector<uint8_t> px(static_cast<size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const bool inFrame = x >= 724 && x < 724 + 710 && y >= 2 && y < 2 + 594;
            uint8_t* p = &px[(static_cast<size_t>(y) * tw + x) * 4];
            p[0] = inFrame ? 0 : 255, p[1] = inFrame ? 200 : 0, p[2] = 0, p[3] = 255;
        }
    auto sheet = Texture::fromPixels(tw, th, std::move(px));
    struct Case { bool rotated; float scale, angle; };
    for (const Case& c : {Case{true, 1.7f, 0}, Case{false, 2.2f, 30}}) {
        SCOPED_TRACE(testing::Message() << "stored turned " << c.rotated << ", at " << c.angle << " degrees");
        scene->removeAllChildren();
        auto frame = SpriteFrame::create(sheet, c.rotated ? Rect{724, 2, 594, 710} : Rect{724, 2, 710, 594});
        frame->rotated = c.rotated;
        auto s = Sprite::createWithSpriteFrame(frame);
        s->setScale(c.scale);  // some 1000 to 1600 design units across, 2100 to 3300 frame pixels
        s->setRotation(c.angle);
        s->setPosition(360, 640);
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        scene->addChild(s);
        auto t = shot();
        ASSERT_TRUE(t);
        int wrong = 0;
        for (int y = 0; y < 2048; y += 16)
            for (int x = 0; x < 1536; x += 16)
                if (t->pixelAt(x, y) != (Color4B{0, 200, 0, 255})) ++wrong;
        EXPECT_EQ(wrong, 0) << "frame pixels read from outside the picture";
    }
}
