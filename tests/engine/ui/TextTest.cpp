#include "UiTest.h"
#include "engine/resources/BMFont.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

// Text widgets drawn from pictures: a bitmap font and a digit map whose
// glyphs all advance 5 (font) or 4 (digit map, glyphs "0" to "4") units.
class PictureTexts : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BMFont::clearCache();
        testsupport::writePng(dir + "glyphs.png", 20, 10, testsupport::solid({255, 255, 255, 255}));
        std::string fnt = "common lineHeight=10 base=8 scaleW=20 scaleH=10 pages=1 packed=0\n"
                          "page id=0 file=\"glyphs.png\"\n";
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
        EXPECT_EQ(w->getContentSize(), (Size{2 * c.advance, c.height}));
        w->setString("1234");
        EXPECT_EQ(w->getLabel()->getString(), "1234");
        EXPECT_EQ(w->getContentSize(), (Size{4 * c.advance, c.height}));
        w->setContentSize({100, 50});
        EXPECT_EQ(w->getLabel()->getPosition(), (Vec2{(100 - 4 * c.advance) / 2, 20}));
        w->setString("1");
        EXPECT_EQ(w->getContentSize(), (Size{100, 50}));
        EXPECT_EQ(w->getLabel()->getPosition(), (Vec2{(100 - c.advance) / 2, 20}));
    }
}

TEST_F(PictureTexts, TextSetBeforeTheFontShowsOnceTheFontIsSet) {
    auto font = TextBMFont::create("42");
    EXPECT_FALSE(font->getLabel());
    EXPECT_EQ(font->getContentSize(), (Size{}));
    font->setFntFile(dir + "digits.fnt");
    EXPECT_EQ(font->getLabel()->getString(), "42");
    EXPECT_EQ(font->getContentSize(), (Size{10, 10}));
    font->setFntFile(dir + "digits.fnt");
    EXPECT_EQ(font->getChildrenCount(), 1u);  // the new label replaces the old one

    auto digits = TextAtlas::create("7");
    EXPECT_FALSE(digits->getLabel());
    digits->setProperty("123", dir + "glyphs.png", 4, 10, '0');
    EXPECT_EQ(digits->getString(), "123");
    EXPECT_EQ(digits->getContentSize(), (Size{12, 10}));
}
