/*
 * Lays out and draws labels from three kinds of font: bitmap fonts described by a .fnt file,
 * strips of equal cells, and TrueType. The fixture writes a tiny bitmap font with round metrics,
 * so that letter rectangles can be worked out by hand. Layout is checked through content size,
 * line count and letter rectangles, and drawing by reading single pixels of a screenshot over a
 * black layer. The remaining tests feed in missing, broken or out-of-range font files and count
 * the warnings.
 */
#include "ResourceTest.h"
#include "engine/core/Scene.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/Label.h"

using namespace engine;

namespace {
// The TrueType test reads this system font, so it depends on the machine having it at this path.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

class Labels : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Clearing the cache here and in TearDown keeps fonts loaded by one test from reaching the
        // next, which writes its own files.
        BMFont::clearCache();
        dir = testsupport::freshDir("fonts");
        // Page: 'A' red at x 0..9, 'B' green at x 10..17.
        testsupport::writePng(dir + "score_0.png", 32, 16, [](int x, int) -> Color4B {
            return x < 10 ? Color4B{255, 0, 0, 255} : x < 18 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 0, 0};
        });
        // The space has an advance but no size, so it widens a line without being a visible glyph.
        // The kerning pulls a 'B' that follows an 'A' 2 units to the left.
        testsupport::writeText(dir + "score.fnt",
            "info face=\"Score\" size=16 bold=0\n"
            "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1 packed=0\n"
            "page id=0 file=\"score_0.png\"\n"
            "chars count=3\n"
            "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
            "char id=66 x=10 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
            "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
            "kernings count=1\n"
            "kerning first=65 second=66 amount=-2\n");
    }
    void TearDown() override {
        BMFont::clearCache();
        ResourceTest::TearDown();
    }
    std::string dir;
};

TEST_F(Labels, BitmapGlyphsSitAtTheirOffsetsWithKerningLinesAndAlignment) {
    auto l = Label::createWithBMFont(dir + "score.fnt", "AB\nB");
    EXPECT_EQ(l->getContentSize(), (Size{20, 40}));  // widest line 12 - 2 + 10, two lines of 20
    ASSERT_EQ(l->getLetterRects().size(), 3u);
    // Rectangles are measured from the label's lower left while yoffset runs down from the line's
    // top. The first line's top is 40, so 'A' has its top at 40 - 4 = 36 and its bottom at 36 - 12
    // = 24. 'B' starts at 12 - 2 = 10. On the second line, whose top is 20, 'B' ends at 20 - 16 =
    // 4.
    EXPECT_EQ(l->getLetterRects()[0], (Rect{1, 24, 10, 12}));
    EXPECT_EQ(l->getLetterRects()[1], (Rect{10, 24, 8, 16}));
    EXPECT_EQ(l->getLetterRects()[2], (Rect{0, 4, 8, 16}));
    // The second line is 10 wide in a label of 20, so it moves by the full 10 spare units to the
    // right, or by 5 when centred.
    l->setAlignment(TextHAlignment::Right);
    EXPECT_EQ(l->getLetterRects()[2], (Rect{10, 4, 8, 16}));
    l->setAlignment(TextHAlignment::Center);
    EXPECT_EQ(l->getLetterRects()[2], (Rect{5, 4, 8, 16}));

    // Wrapping between words; characters the font lacks are left out.
    l->setAlignment(TextHAlignment::Left);
    // On one line the text would take 20 + 6 + 20 = 46 units, so it breaks at the space. The width
    // is then 20, not 26: the space at the break does not count.
    l->setMaxLineWidth(25);
    l->setString("AB AB?");
    EXPECT_EQ(l->getLineCount(), 2u);
    EXPECT_EQ(l->getContentSize(), (Size{20, 40}));
    // Two letters on each line; neither the space nor the unknown '?' gets a rectangle.
    EXPECT_EQ(l->getLetterRects().size(), 4u);
}

TEST_F(Labels, BitmapLabelDrawsItsGlyphsFromThePage) {
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto l = Label::createWithBMFont(dir + "score.fnt", "AB");
    // The label's lower-left corner lands at 360 - 100 = 260 and 640 - 100 = 540, and ten units on
    // screen are one in the label. The first sample below is thus label point (5, 10), inside 'A'.
    l->setScale(10);  // 200 x 200 units around the centre
    l->setPosition(360, 640);
    scene->addChild(l);
    auto t = shot();
    ASSERT_TRUE(t);
    // In the label's 20 x 20 box, y up: 'A' covers x 1..11, y 4..16; 'B' x 10..18, y 4..20.
    EXPECT_EQ(at(t, 260 + 50, 540 + 100), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(t, 260 + 160, 540 + 180), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(t, 260 + 50, 540 + 20), (Color4B{0, 0, 0, 255}));  // under 'A'
}

TEST_F(Labels, DigitMapTakesGlyphsInOrderFromItsFirstCharacter) {
    // Glyphs '.', '/', '0' in a row, 4 x 5 each, coloured by index.
    testsupport::writePng(dir + "digits.png", 12, 5, [](int x, int) -> Color4B {
        // Red gives the glyph's index away: 80, 160 and 240 from left to right.
        return {static_cast<uint8_t>(80 * (x / 4 + 1)), 0, 0, 255};
    });
    auto l = Label::createWithCharMap(dir + "digits.png", 4, 5, '.');
    // The strip ends at '0', so 'x' has no cell and is dropped, leaving three cells of 4 for a
    // width of 12.
    l->setString("0.0x");
    EXPECT_EQ(l->getContentSize(), (Size{12, 5}));
    ASSERT_EQ(l->getLetterRects().size(), 3u);
    EXPECT_EQ(l->getLetterRects()[1], (Rect{4, 0, 4, 5}));

    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    l->setAnchorPoint({0, 0});
    l->setScale(20);
    l->setPosition(100, 100);
    scene->addChild(l);
    auto t = shot();
    ASSERT_TRUE(t);
    // Scaled by 20, a cell is 80 units wide and the text starts at x = 100. So 140 falls in the
    // first letter and 220 in the second, which spans 180 to 260.
    EXPECT_EQ(at(t, 100 + 40, 150).r, 240);  // '0' is the third glyph
    EXPECT_EQ(at(t, 100 + 120, 150).r, 80);  // '.' the first
}

TEST_F(Labels, MissingFontIsAnEmptyLabelWithOneWarning) {
    testsupport::LogCapture log;
    auto l = Label::createWithBMFont(dir + "nowhere.fnt", "123");
    EXPECT_EQ(l->getContentSize(), (Size{}));
    // This file exists but holds no font data, and it has to be reported just as the absent one
    // is.
    testsupport::writeText(dir + "broken.fnt", "just some words\n");
    auto b = Label::createWithBMFont(dir + "broken.fnt", "123");
    EXPECT_EQ(log.count("nowhere.fnt"), 1u);
    EXPECT_EQ(log.count("broken.fnt"), 1u);
    EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(Labels, TrueTypeTextWrapsInsideItsBoxAndTakesItsColour) {
    auto one = Label::createWithTTF("Play on", kDejaVu, 30);
    Size s = one->getContentSize();
    EXPECT_GT(s.width, 60);
    EXPECT_GT(s.height, 30);
    EXPECT_EQ(one->getLineCount(), 1u);

    auto boxed = Label::createWithTTF("Play on now", kDejaVu, 30, {90, 200}, TextHAlignment::Center,
                                      TextVAlignment::Center);
    // With a box given, the content size is the box itself, however little of it the text fills.
    EXPECT_EQ(boxed->getContentSize(), (Size{90, 200}));
    // No two of the words fit side by side in 90 units, so each takes its own line.
    EXPECT_EQ(boxed->getLineCount(), 3u);

    auto outlined = Label::createWithTTF("Play on", kDejaVu, 30);
    outlined->enableOutline({0, 0, 0, 255}, 3);
    // The outline adds its 3 units on both the left and the right.
    EXPECT_EQ(outlined->getContentSize().width, s.width + 6);

    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    // Solid blocks make the pixel at the label's centre pure text colour, with no gap or smoothed
    // edge to hit.
    auto red = Label::createWithTTF("\xE2\x96\x88\xE2\x96\x88", kDejaVu, 60);  // two full blocks
    red->setTextColor({255, 0, 0, 255});
    red->setPosition(360, 640);
    scene->addChild(red);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(at(t, 360, 640), (Color4B{255, 0, 0, 255}));
}

TEST_F(Labels, GlyphsOnEveryPageOfTheFontAreDrawn) {
    // 65 pages of one pixel each, the most a font may have; 'A' lies on the last.
    std::string fnt = "common lineHeight=1 base=1 scaleW=1 scaleH=1 pages=65 packed=0\n";
    // The other pages are transparent, so a red pixel can only come from page 64. That checks the
    // highest page number, not just the count.
    for (int i = 0; i <= 64; ++i) {
        std::string page = "p" + std::to_string(i) + ".png";
        testsupport::writePng(dir + page, 1, 1, testsupport::solid(i == 64 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0}));
        fnt += "page id=" + std::to_string(i) + " file=\"" + page + "\"\n";
    }
    fnt += "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=64 chnl=15\n";
    testsupport::writeText(dir + "many.fnt", fnt);
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto l = Label::createWithBMFont(dir + "many.fnt", "A");
    l->setScale(100);
    l->setPosition(360, 640);
    scene->addChild(l);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(at(t, 360, 640), (Color4B{255, 0, 0, 255}));
}

TEST_F(Labels, FontLinesWithNumbersOutOfRangeAreSkippedWithOneWarning) {
    // Code points, pages and metrics beyond any font were cast to integers
    // unchecked (undefined beyond their range).
    testsupport::writeText(dir + "odd.fnt",
        "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1 packed=0\n"
        "page id=0 file=\"score_0.png\"\n"
        "page id=1e30 file=\"score_0.png\"\n"
        "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0\n"
        "char id=1e81 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=12 page=0\n"
        "char id=66 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=12 page=-5\n"
        "char id=67 x=0 y=0 width=1e39 height=12 xoffset=0 yoffset=0 xadvance=12 page=0\n"
        "kerning first=65 second=4294967296 amount=-2\n");
    // The capture has to exist before the font is loaded, or the warning would go by uncounted.
    testsupport::LogCapture log;
    auto font = BMFont::load(dir + "odd.fnt");
    ASSERT_TRUE(font);
    // The five are page 1e30, character 1e81, the character on page -5, the width 1e39 (too large
    // for a float) and the kerning partner 4294967296, one past the largest 32-bit unsigned value.
    EXPECT_EQ(log.count("5 lines with numbers out of range"), 1u);
    auto l = Label::createWithBMFont(dir + "odd.fnt", "ABC");
    // The lines for 'B' and 'C' were refused, while the sound line for 'A' among them still
    // counts.
    EXPECT_EQ(l->getLetterRects().size(), 1u) << "only A is in the font";
}
