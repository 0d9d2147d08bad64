/*
 * Draws image views and loading bars over a black layer and reads back pixels at points chosen to
 * tell right from wrong geometry. The fixture writes a bordered picture for the nine-part scaling
 * test; the last test puts pixels straight into the texture cache and uses no picture file.
 */
#include "UiTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

using namespace engine;
using namespace engine::ui;

class Pictures : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        // 30 x 30: a red border 10 wide around a green middle.
        testsupport::writePng(dir + "panel.png", 30, 30, [](int x, int y) -> Color4B {
            bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
            return border ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        });
    }
};

TEST_F(Pictures, ScaleNineKeepsItsBordersWhileAStretchedPictureDoesNot) {
    // Both 300 x 120 with their lower-left corner at (100, y).
    auto nine = ImageView::create(dir + "panel.png");
    nine->setScale9Enabled(true);
    // The insets equal the picture's border width, so only the green middle is stretched.
    nine->setCapInsets({10, 10, 10, 10});
    auto plain = ImageView::create(dir + "panel.png");
    for (auto& [v, y] : {std::pair{nine, 800.f}, std::pair{plain, 300.f}}) {
        v->setContentSize({300, 120});
        v->setAnchorPoint({0, 0});
        v->setPosition(100, y);
        scene->addChild(v);
    }
    auto t = shot();
    ASSERT_TRUE(t);
    // The view covers x 100 to 400 and y 800 to 920, with borders 10 wide: 104 and 396 fall in the
    // left and right border, y 916 in the top one, and 124 in the middle.
    EXPECT_EQ(at(t, 104, 860), (Color4B{255, 0, 0, 255}));  // inside the fixed border
    EXPECT_EQ(at(t, 124, 860), (Color4B{0, 255, 0, 255}));  // just past it
    EXPECT_EQ(at(t, 396, 860), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(t, 250, 916), (Color4B{255, 0, 0, 255}));
    // A plain stretch from 30 to 300 multiplies the border by ten, so 124 is still red.
    EXPECT_EQ(at(t, 124, 360), (Color4B{255, 0, 0, 255}));  // stretched: the border is 100 wide
}

TEST_F(Pictures, LoadingBarShowsItsPercentFromItsSide) {
    auto left = LoadingBar::create("bar.png", TextureSource::SpriteFrame, 25);
    auto right = LoadingBar::create("bar.png", TextureSource::SpriteFrame, 25);
    right->setDirection(LoadingBar::Direction::Right);
    for (auto& [b, y] : {std::pair{left, 800.f}, std::pair{right, 400.f}}) {
        b->setContentSize({400, 40});
        b->setPosition(360, y);  // x 160..560
        scene->addChild(b);
    }
    // The comma sets the value first and then reads it: 140 is held to 100. The next line puts
    // back 25 for the drawing.
    EXPECT_FLOAT_EQ((left->setPercent(140), left->getPercent()), 100);
    left->setPercent(25);
    auto t = shot();
    ASSERT_TRUE(t);
    // A quarter of 400 is 100 units: the left bar fills 160 to 260 and the right one 460 to 560,
    // so 200 and 520 are white while 300 and 420 show the background.
    EXPECT_EQ(at(t, 200, 800), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 300, 800), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(t, 520, 400), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 420, 400), (Color4B{0, 0, 0, 255}));
}

TEST_F(Pictures, PictureStoredUnderAKeyShowsWithoutAFile) {
    // A picture made in code or downloaded, stored under a key no file has.
    std::vector<uint8_t> blue(4 * 2 * 4, 0);
    // Four bytes make a pixel; setting the third and fourth gives opaque blue.
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    // The texture has to be in the cache before the view is created, since there is no file to
    // fall back on.
    TextureCache::instance().addTexture("friend-7", Texture::fromPixels(4, 2, blue));
    testsupport::LogCapture log;
    auto v = ImageView::create("friend-7");
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(v->getContentSize(), (Size{4, 2}));
    // The 4 by 2 picture becomes 80 by 40, large enough to sample at its centre.
    v->setScale(20);
    v->setPosition(360, 640);
    scene->addChild(v);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(at(t, 360, 640), (Color4B{0, 0, 255, 255}));
}
