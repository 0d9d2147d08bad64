/*
 * Renders sprites and widgets with a colour effect set and compares single pixels of the
 * screenshot with values worked out by hand. The fixture lays a black layer under everything and
 * writes an orange test picture, so a clear pixel reads as black and an opaque one shows the
 * effect's arithmetic.
 */
#include "UiTest.h"
#include "engine/core/Scene.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

using namespace engine;
using namespace engine::ui;

class Effects : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        // An orange picture, half transparent in its right half.
        testsupport::writePng(dir + "orange.png", 20, 20, [](int x, int) -> Color4B {
            return {255, 128, 0, static_cast<uint8_t>(x < 10 ? 255 : 0)};
        });
    }
};

TEST_F(Effects, GreyDarkAndShadowChangeTheSpritesPixelsAndNormalUndoesThem) {
    auto s = Sprite::create(dir + "orange.png");
    s->setScale(10);
    s->setPosition(360, 640);  // the opaque half covers x 260..360
    scene->addChild(s);
    struct Case {
        SpriteEffect effect;
        Color4B expected;
    };
    // Works out as (19635 + 19328 + 0) >> 8 = 152.
    int grey = (255 * 77 + 128 * 151 + 0 * 28) >> 8;  // luminance weights of the grey variant
    // Dark keeps three quarters of a channel: 255 gives 191 and 128 gives 96. Normal comes last,
    // so it has to undo the effects set before it on the same sprite.
    for (auto c : {Case{SpriteEffect::Grey, {uint8_t(grey), uint8_t(grey), uint8_t(grey), 255}},
                   Case{SpriteEffect::Dark, {191, 96, 0, 255}}, Case{SpriteEffect::Shadow, {0, 0, 0, 255}},
                   Case{SpriteEffect::Normal, {255, 128, 0, 255}}}) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        s->setEffect(c.effect);
        auto t = shot();
        ASSERT_TRUE(t);
        Color4B p = at(t, 300, 640);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_EQ(at(t, 420, 640), (Color4B{0, 0, 0, 255}));  // the clear half stays clear
    }
}

TEST_F(Effects, WidgetsTakeTheEffectOnTheirPicture) {
    auto b = Button::create("btn_n.png", "", "", TextureSource::SpriteFrame);
    b->setPosition(200, 640);
    b->setScale(4);
    b->setEffect(SpriteEffect::Grey);
    auto img = ImageView::create(dir + "orange.png");
    img->setPosition(500, 640);
    img->setScale(4);
    img->setEffect(SpriteEffect::Dark);
    scene->addChild(b);
    scene->addChild(img);
    auto t = shot();
    ASSERT_TRUE(t);
    // The button's picture is pure red, so only the first weight counts: 19635 >> 8 = 76.
    uint8_t red = static_cast<uint8_t>((255 * 77) >> 8);
    EXPECT_EQ(at(t, 200, 640), (Color4B{red, red, red, 255}));
    // The picture is 80 wide around x 500, so its opaque half covers 460 to 500 and 480 is the
    // middle of it.
    Color4B dark = at(t, 480, 640);
    EXPECT_NEAR(dark.r, 191, 1);
    EXPECT_NEAR(dark.g, 96, 1);
}
