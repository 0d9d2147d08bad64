/*
 * Checks the size and placement of text widgets, first those drawn from pictures and then those
 * drawn with a font file. Picture texts take the size of their text until a size is given, and
 * centre their label from then on. Text that stands on a control, or in a block of fixed size, is
 * drawn smaller while it does not fit and returns to the asked size when it does. Widths are
 * compared with the control's width less a margin of 8% on either side.
 */
#include "UiTest.h"
#include "engine/resources/BMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

// Text widgets drawn from pictures: a bitmap font and a digit map whose
// glyphs all advance 5 (font) or 4 (digit map, glyphs "0" to "4") units.
class PictureTexts : public UiTest {
protected:
    // The font cache is emptied before and after a test, so a font parsed from an earlier test's
    // files cannot be used in place of the one written here.
    void SetUp() override {
        UiTest::SetUp();
        BMFont::clearCache();
        testsupport::writePng(dir + "glyphs.png", 20, 10, testsupport::solid({255, 255, 255, 255}));
        std::string fnt = "common lineHeight=10 base=8 scaleW=20 scaleH=10 pages=1 packed=0\n"
                          "page id=0 file=\"glyphs.png\"\n";
        // The digits share one rectangle of the picture, since only their advance matters here;
        // the id is the character's code, so '1' is written as 49.
        for (char c : std::string("0123456789"))
            fnt += "char id=" + std::to_string(int(c)) + " x=0 y=0 width=4 height=10 xoffset=0 yoffset=0 xadvance=5 page=0\n";
        testsupport::writeText(dir + "digits.fnt", fnt);
    }
    void TearDown() override {
        BMFont::clearCache();
        UiTest::TearDown();
    }
};

TEST_F(PictureTexts, TakeTheirTextsSizeOrCentreItInAGivenSize) {
    // Both widgets are handled through LabelWidget, so the same checks run for either kind and
    // only the advance differs.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<LabelWidget>(const std::string&)> make;
        float advance, height;
    };
    std::vector<Case> cases = {
        {"bitmap font", [&](const std::string& s) { return TextBMFont::create(s, dir + "digits.fnt"); }, 5, 10},
        {"digit map", [&](const std::string& s) { return TextAtlas::create(s, dir + "glyphs.png", 4, 10, '0'); }, 4,
         10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = c.make("12");
        EXPECT_EQ(w->getString(), "12");
        // Two glyphs give 10 by 10 for the font and 8 by 10 for the digit map.
        EXPECT_EQ(w->getContentSize(), (Size{2 * c.advance, c.height}));
        w->setString("1234");
        EXPECT_EQ(w->getLabel()->getString(), "1234");
        EXPECT_EQ(w->getContentSize(), (Size{4 * c.advance, c.height}));
        w->setContentSize({100, 50});
        // From here on the size is given, so the label is centred in it: for the font x is (100 -
        // 20) / 2 = 40, and y is (50 - 10) / 2 = 20.
        EXPECT_EQ(w->getLabel()->getPosition(), (Vec2{(100 - 4 * c.advance) / 2, 20}));
        w->setString("1");
        // A shorter text no longer changes the widget's size; only the label moves, to x 47.5 for
        // the font.
        EXPECT_EQ(w->getContentSize(), (Size{100, 50}));
        EXPECT_EQ(w->getLabel()->getPosition(), (Vec2{(100 - c.advance) / 2, 20}));
    }
}

TEST_F(PictureTexts, TextSetBeforeTheFontShowsOnceTheFontIsSet) {
    auto font = TextBMFont::create("42");
    // Without a font there is no label and the size is zero, but the text is kept for later.
    EXPECT_FALSE(font->getLabel());
    EXPECT_EQ(font->getContentSize(), (Size{}));
    font->setFntFile(dir + "digits.fnt");
    EXPECT_EQ(font->getLabel()->getString(), "42");
    EXPECT_EQ(font->getContentSize(), (Size{10, 10}));
    font->setFntFile(dir + "digits.fnt");
    EXPECT_EQ(font->getChildrenCount(), 1u);  // the new label replaces the old one

    auto digits = TextAtlas::create("7");
    EXPECT_FALSE(digits->getLabel());
    // Sets text and picture together: "123" replaces the "7", and three glyphs of 4 make the width
    // of 12.
    digits->setProperty("123", dir + "glyphs.png", 4, 10, '0');
    EXPECT_EQ(digits->getString(), "123");
    EXPECT_EQ(digits->getContentSize(), (Size{12, 10}));
}

// Texts of any length fit where they stand: drawn smaller on the control
// under them, or in their own block, and back at the asked size when the
// text is short again.
namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
class FittedTexts : public UiTest {};
}  // namespace

TEST_F(FittedTexts, ATextOnAControlIsDrawnSmallerWhileItIsTooWide) {
    // A plain Widget stands in as the control, so the fitting does not depend on any button code.
    auto button = Widget::create();
    button->setContentSize({200, 80});
    auto label = Text::create("OK", kFont, 30);
    label->setPosition({100, 40});
    button->addChild(label);
    scene->addChild(button);
    EXPECT_EQ(label->getLabel()->getFontSize(), 30);
    float shortWidth = label->getContentSize().width;

    const char* longer = "Continuar jogando agora";
    label->setString(longer);
    EXPECT_EQ(label->getFontSize(), 30) << "the asked size stays";
    // The widget keeps the asked size while its inner label carries the size really drawn; the two
    // must not be mixed up.
    EXPECT_LT(label->getLabel()->getFontSize(), 30);
    // The room is 200 less 16 on either side, 168; the next check wants more than 140, so
    // shrinking far too much fails as well.
    EXPECT_LE(label->getContentSize().width, 200 * (1 - 2 * 0.08f));
    EXPECT_GT(label->getContentSize().width, 200 * 0.7f) << "no smaller than needed";

    label->setString("OK");
    EXPECT_EQ(label->getLabel()->getFontSize(), 30);
    EXPECT_EQ(label->getContentSize().width, shortWidth);

    // Set before it stood on the control: fitted when it enters the scene.
    auto late = Text::create(longer, kFont, 30);
    // It has no parent yet, so there is nothing to fit to and the full size is kept.
    EXPECT_EQ(late->getLabel()->getFontSize(), 30);
    late->setPosition({100, 40});
    auto other = Widget::create();
    other->setContentSize({200, 80});
    other->addChild(late);
    scene->addChild(other);
    EXPECT_LE(late->getContentSize().width, 200 * (1 - 2 * 0.08f));

    // Off its control (a caption below it) a text keeps its size.
    auto caption = Text::create(longer, kFont, 30);
    // At y -20 it is below the control's lower edge at 0, so the control's width does not limit
    // it.
    caption->setPosition({100, -20});
    button->addChild(caption);
    EXPECT_EQ(caption->getLabel()->getFontSize(), 30);
}

TEST_F(FittedTexts, ATextNearTheEdgeOfItsControlFitsTheRoomOnItsSide) {
    auto panel = Widget::create();
    panel->setContentSize({400, 100});
    scene->addChild(panel);
    auto left = Text::create("A rather long caption", kFont, 30);
    // Anchored at its left end, the text grows only to the right, so only the room on that side
    // counts; 32 is 8% of 400.
    left->setAnchorPoint({0, 0.5f});
    left->setPosition({200, 50});  // room to the right only: 400 - 32 - 200
    panel->addChild(left);
    EXPECT_LE(left->getContentSize().width, 168);
    auto centred = Text::create("A rather long caption", kFont, 30);
    // A centred text grows both ways, so the nearer edge decides: 68 units to the left margin,
    // taken twice, make 136.
    centred->setPosition({100, 50});  // centred: 2 x (100 - 32) at most
    panel->addChild(centred);
    EXPECT_LE(centred->getContentSize().width, 136);
}

TEST_F(FittedTexts, ATextBlockShrinksItsFontUntilItsLinesFitAndNoWordIsBroken) {
    auto block = Text::create("", kFont, 30);
    block->setTextAreaSize({220, 80});
    scene->addChild(block);
    block->setString("Short");
    EXPECT_EQ(block->getLabel()->getFontSize(), 30);
    // Here the height is the limit: the text may wrap, and the font shrinks until the lines fit
    // into 80.
    block->setString("Ad is unavailable currently, please try again later!");
    EXPECT_LT(block->getLabel()->getFontSize(), 30);
    EXPECT_LE(block->getLabel()->getTextSize().height, 80);
    block->setString("Unvergleichlichkeitsbeweis");  // one word wider than the block
    // A single long word cannot wrap, so the font has to shrink to the width instead of splitting
    // the word.
    EXPECT_FALSE(block->getLabel()->breaksWords());
    EXPECT_LE(block->getLabel()->getTextSize().width, 220);
}

TEST_F(FittedTexts, AButtonTitleIsDrawnSmallerWhileItIsTooWide) {
    auto b = Button::create("btn_n.png", "btn_p.png", "", TextureSource::SpriteFrame);
    b->setContentSize({200, 60});
    b->setTitleFontName(kFont);
    b->setTitleFontSize(30);
    b->setTitleText("Weiterspielen bitte");
    // A title obeys the same margins as a Text on a control, so it may be at most 168 wide.
    EXPECT_LE(b->getTitleLabel()->getContentSize().width, 200 * (1 - 2 * 0.08f));
    b->setTitleText("OK");
    EXPECT_EQ(b->getTitleLabel()->getFontSize(), 30);
}

// A picture text has no font size to lower, so the label's scale is reduced instead.
TEST_F(PictureTexts, APictureTextOnAControlIsScaledDownWhileItIsTooWide) {
    auto control = Widget::create();
    control->setContentSize({50, 20});
    auto digits = TextBMFont::create("12", dir + "digits.fnt");
    digits->setPosition({25, 10});
    control->addChild(digits);
    scene->addChild(control);
    EXPECT_EQ(digits->getLabel()->getScale(), 1);
    digits->setString("1234567890");  // 50 wide, room 42
    // The widget reports the scaled width, 50 x 0.84 = 42, and not the width of the unscaled
    // glyphs.
    EXPECT_FLOAT_EQ(digits->getContentSize().width, 50 * (1 - 2 * 0.08f));
    digits->setString("12");
    // Two glyphs are 10 wide and fit into 42, so the scale goes back to 1.
    EXPECT_EQ(digits->getContentSize().width, 10);
}
