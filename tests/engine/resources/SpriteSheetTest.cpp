/*
 * Draws frames cut from generated sprite sheets and checks that they come out as the sheet
 * describes. Each test writes a small sheet into a fresh directory and loads it through
 * SpriteFrameCache. It then either adds nodes to the scene and reads the drawn frame back, or
 * looks at counts, textures and warnings. The four-coloured test picture makes a wrong turn or
 * mirroring show as a wrong colour at a known point. Frames are looked up by name in one shared
 * cache and tests reuse names, so they depend on the base class clearing the caches around each
 * test.
 */
#include "ResourceTest.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameQuad.h"
#include "engine/resources/Sprite.h"
#include "engine/sys/Files.h"

using namespace engine;
using testsupport::SheetFrame;

namespace {
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Upright 40 x 20 picture: red and green on top, blue and white below.
Color4B quadrants(int x, int y) {
    // y counts rows down from the top here, unlike design points: (5, 5) is red and (25, 15) is
    // white. A frame no larger than 20 x 10 comes out red all over.
    if (y < 10) return x < 20 ? kRed : kGreen;
    return x < 20 ? kBlue : kWhite;
}
}  // namespace

class SpriteSheet : public ResourceTest {};

TEST_F(SpriteSheet, RotatedAndPlainFramesDrawTheSameUprightPicture) {
    std::string dir = testsupport::freshDir("sheet");
    std::string plist = testsupport::writeSheet(dir, "ui", {
        SheetFrame{.name = "plain.png", .w = 40, .h = 20, .colour = quadrants},
        SheetFrame{.name = "turned.png", .w = 40, .h = 20, .colour = quadrants, .rotated = true},
    });
    ASSERT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(plist), 2u);
    auto turned = SpriteFrameCache::instance().getSpriteFrame("turned.png");
    ASSERT_TRUE(turned);
    // The flag stays on the frame for the drawing code to undo the turn, while the size below is
    // already the upright 40 x 20 and not the 20 x 40 stored in the sheet.
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->originalSize, (Size{40, 20}));

    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto b = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(b->getContentSize(), (Size{40, 20}));
    // Upright, turned, and both mirrored (which swaps left and right).
    struct Case { const char* frame; bool flip; float y; };
    // Each sprite is 120 units high after scaling and the centres lie 300 apart, so the four never
    // overlap: the one at 800 covers 740 to 860.
    for (auto c : {Case{"plain.png", false, 1100}, Case{"turned.png", false, 800}, Case{"plain.png", true, 500},
                   Case{"turned.png", true, 200}}) {
        auto s = Sprite::createWithSpriteFrameName(c.frame);
        s->setFlippedX(c.flip);
        s->setScale(6);  // 240 x 120 design units
        s->setPosition(360, c.y);
        scene->addChild(s);
    }
    auto t = shot();
    ASSERT_TRUE(t);
    for (auto c : {Case{"plain.png", false, 1100}, Case{"turned.png", false, 800}, Case{"plain.png", true, 500},
                   Case{"turned.png", true, 200}}) {
        SCOPED_TRACE(std::string(c.frame) + (c.flip ? " flipped" : ""));
        // The sprite spans 240 to 480 across, so its halves are centred on 300 and 420. Mirroring
        // swaps which of the two shows the picture's left half.
        float left = c.flip ? 420 : 300, right = c.flip ? 300 : 420;
        // Design y grows upwards, so +30 is the middle of the top half and -30 the middle of the
        // bottom half.
        EXPECT_EQ(at(t, left, c.y + 30), kRed);
        EXPECT_EQ(at(t, right, c.y + 30), kGreen);
        EXPECT_EQ(at(t, left, c.y - 30), kBlue);
        EXPECT_EQ(at(t, right, c.y - 30), kWhite);
    }
}

// Draws a part of a frame into a rectangle, as widgets and skeletons do.
class PartNode : public Node {
public:
    SpriteFramePtr frame;
    // part is measured in pixels of the upright picture, whichever way the sheet stores it; dest
    // is a rectangle in the node's own space, placed by the transform in draw().
    Rect part, dest;
    // The frame is dereferenced here, so it must be set before the node is first drawn.
    void draw(Renderer& r, const DrawState& s) override {
        drawFramePart(r, frame->texture.get(), *frame, part, dest, s.transform, {255, 255, 255, 255});
    }
};

TEST_F(SpriteSheet, PartsOfATurnedFrameLandUpright) {
    std::string dir = testsupport::freshDir("sheet");
    SpriteFrameCache::instance().addSpriteFramesWithFile(testsupport::writeSheet(dir, "ui", {
        SheetFrame{.name = "turned.png", .w = 40, .h = 20, .colour = quadrants, .rotated = true}}));
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto whole = std::make_shared<PartNode>();
    whole->frame = SpriteFrameCache::instance().getSpriteFrame("turned.png");
    whole->part = {0, 0, 40, 20};
    whole->dest = {100, 800, 240, 120};  // stretched six times
    auto right = std::make_shared<PartNode>();
    right->frame = whole->frame;
    right->part = {20, 0, 20, 20};  // the right half: green over white
    right->dest = {100, 300, 120, 120};
    scene->addChild(whole);
    scene->addChild(right);
    auto t = shot();
    ASSERT_TRUE(t);
    // The whole picture covers x 100 to 340 and y 800 to 920, so it divides at 220 and 860 and
    // each point lies well inside one quadrant.
    EXPECT_EQ(at(t, 130, 890), kRed);
    EXPECT_EQ(at(t, 310, 890), kGreen);
    EXPECT_EQ(at(t, 130, 830), kBlue);
    EXPECT_EQ(at(t, 310, 830), kWhite);
    // The right half covers x 100 to 220 and y 300 to 420 and divides at 360. Red or blue here
    // would mean the part was taken along the wrong axis of the turned frame.
    EXPECT_EQ(at(t, 130, 390), kGreen);
    EXPECT_EQ(at(t, 130, 330), kWhite);
    // This point is 30 units past the right edge of dest, so the background must still show:
    // nothing outside the requested part may spill over.
    EXPECT_EQ(at(t, 250, 390), (Color4B{0, 0, 0, 255}));
}

TEST_F(SpriteSheet, TrimmedFrameSitsAtItsOffsetInsideItsSourceSize) {
    std::string dir = testsupport::freshDir("sheet");
    // A 2 x 2 red picture cut from a 10 x 10 one, its centre 3 right and 2 up.
    std::string plist = testsupport::writeSheet(dir, "trim", {SheetFrame{.name = "dot.png", .w = 2, .h = 2,
        .colour = testsupport::solid(kRed), .rotated = true, .offset = {3, 2}, .sourceSize = {10, 10}}});
    ASSERT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(plist), 1u);
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto s = Sprite::createWithSpriteFrameName("dot.png");
    // The size is that of the untrimmed source, so layout does not change when a picture is
    // trimmed.
    EXPECT_EQ(s->getContentSize(), (Size{10, 10}));
    s->setScale(20);  // the content box is 200 x 200 around (360, 640)
    s->setPosition(360, 640);
    scene->addChild(s);
    auto t = shot();
    ASSERT_TRUE(t);
    // The offset scales with the sprite: 3 x 20 = 60 to the right and 2 x 20 = 40 up. The red
    // square is 40 units wide around that point.
    EXPECT_EQ(at(t, 360 + 60, 640 + 40), kRed);  // the picture's centre
    // The middle of the content box belongs to the trimmed-away part. A frame drawn centred, with
    // its offset ignored, would be red here.
    EXPECT_EQ(at(t, 360, 640), (Color4B{0, 0, 0, 255}));
}

TEST_F(SpriteSheet, MissingFrameLeavesTheSpriteAsItWasWithAWarning) {
    std::string dir = testsupport::freshDir("sheet");
    SpriteFrameCache::instance().addSpriteFramesWithFile(
        testsupport::writeSheet(dir, "s", {SheetFrame{.name = "a.png", .w = 3, .h = 5, .colour = quadrants}}));
    auto s = Sprite::createWithSpriteFrameName("a.png");
    auto before = s->getSpriteFrame();
    testsupport::LogCapture log;
    EXPECT_FALSE(s->setSpriteFrame(std::string("nowhere.png")));
    // The same frame object must remain, and with it the 3 x 5 size; a failed lookup may not leave
    // the sprite half changed.
    EXPECT_EQ(s->getSpriteFrame(), before);
    EXPECT_EQ(s->getContentSize(), (Size{3, 5}));
    EXPECT_EQ(log.count("nowhere.png"), 1u);
}

TEST_F(SpriteSheet, DamagedOrMissingSheetIsOneWarningAndNoFrames) {
    std::string dir = testsupport::freshDir("bad");
    // The text breaks off inside a key, so the file exists but is not complete XML.
    testsupport::writeText(dir + "cut.plist", "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict><key>a");
    // This sheet parses, but the picture it names was never written.
    testsupport::writeText(dir + "nopic.plist",
        "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
        "</dict></dict><key>metadata</key><dict><key>textureFileName</key><string>gone.png</string></dict></dict></plist>");
    for (std::string name : {"cut.plist", "nopic.plist", "absent.plist"}) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the warning counts of the cases apart.
        testsupport::LogCapture log;
        EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(dir + name), 0u);
        EXPECT_EQ(log.warnings().size(), 1u);
        // The single warning must name the sheet, even when it is the picture that cannot be
        // found.
        EXPECT_EQ(log.count(name), 1u);
    }
    // The a.png entry of nopic.plist is readable, yet it must not stay behind as a frame without a
    // texture.
    EXPECT_EQ(SpriteFrameCache::instance().size(), 0u);
}

TEST_F(SpriteSheet, PvrTextureNameLoadsThePngAndRemovalForgetsTheSheetsFrames) {
    std::string dir = testsupport::freshDir("pvr");
    std::string plist = testsupport::writeSheet(dir, "ui", {SheetFrame{.name = "x.png", .w = 1, .h = 1,
                                                                      .colour = testsupport::solid(kRed)}});
    // The sheet names a compressed texture; the resource rule maps it to the PNG.
    std::string text = *files::getStringFromFile(plist);
    // 6 is the length of "ui.png". The name has to be in the text, since replace() throws when
    // given npos.
    text.replace(text.find("ui.png"), 6, "ui.pvr.ccz");
    testsupport::writeText(plist, text);
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(plist), 1u);
    // The sheet is known by the path it was loaded with, so removal has to pass the same one.
    SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrame("x.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded(plist));
}

TEST_F(SpriteSheet, SheetMayTakeItsPictureFromATextureKey) {
    std::string dir = testsupport::freshDir("keyed");
    std::string plist = testsupport::writeSheet(dir, "ui", {SheetFrame{.name = "x.png", .w = 1, .h = 1,
                                                                      .colour = testsupport::solid(kRed)}});
    // Two blue pixels, unlike the single red one written beside the sheet, and compared by
    // identity below: the frame must hold this very texture.
    auto pic = Texture::fromPixels(2, 1, {0, 0, 255, 255, 0, 0, 255, 255});
    // The texture has to be in the cache before the sheet is loaded, because the key names no file
    // to fall back on.
    TextureCache::instance().addTexture("downloaded-sheet", pic);
    testsupport::LogCapture log;
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(plist, "downloaded-sheet"), 1u);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrame("x.png")->texture, pic);
}

TEST_F(SpriteSheet, SheetNamingNoPictureUsesThePictureOfItsStemBesideIt) {
    std::string dir = testsupport::freshDir("unnamed.v2");  // a dot in the folder is not the extension
    std::string plist = testsupport::writeSheet(dir, "ui", {SheetFrame{.name = "x.png", .w = 1, .h = 1,
                                                                      .colour = testsupport::solid(kRed)}});
    std::string text = *files::getStringFromFile(plist);
    const std::string named = "<key>textureFileName</key><string>ui.png</string>";
    // Makes sure the entry is written in exactly this form; otherwise erase() would throw on npos.
    ASSERT_NE(text.find(named), std::string::npos);
    text.erase(text.find(named), named.size());
    testsupport::writeText(plist, text);
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile(plist), 1u);
    // The stem comes from the sheet's path, so the picture is expected under the key dir +
    // "ui.png".
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrame("x.png")->texture,
              TextureCache::instance().getTextureForKey(dir + "ui.png"));
}
