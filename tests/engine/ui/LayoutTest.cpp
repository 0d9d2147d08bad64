/*
 * Writes layout descriptions as JSON, loads them through loadLayout and checks the node tree, the
 * timelines and the warnings that result. The fixture fills the font and directory placeholders
 * and stores a dialog together with the smaller layout it includes; load() then builds a fresh
 * tree for a test. Timeline tests put that tree into the scene and advance it with step(), reading
 * node properties at known frames. The last tests write broken files of their own and count log
 * entries, so that a bad part costs one warning and the rest is still built.
 */
#include "UiTest.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {
// A dialog as a screen's engineer would write it.
const char* kDialog = R"({
  "name": "InfoDlg",
  "size": [720, 1280],
  "children": [
    {"type": "Panel", "name": "Bg", "size": [600, 400], "position": [60, 440], "background": "#fff3dccc",
     "children": [
       {"type": "Text", "name": "InfoLabel", "position": [300, 260], "font": "@FONT", "fontSize": 28,
        "textColor": "#2b3a67", "align": "center", "size": [500, 120], "text": "Out of lives"},
       {"type": "Button", "name": "InfoDlgOkBtn", "tag": 7, "position": [300, 80], "normal": "btn_n.png",
        "pressed": "btn_p.png", "disabled": "btn_d.png", "scale9": 6, "size": [240, 90],
        "children": [{"type": "Text", "name": "LabelOk", "font": "@FONT", "text": "OK"}]},
       {"type": "LoadingBar", "name": "Progress", "texture": "bar.png", "percent": 40, "position": [300, 180]},
       {"type": "CheckBox", "name": "Agree", "background": "btn_n.png", "mark": "btn_p.png", "selected": true}
     ]},
    {"type": "ImageView", "name": "Light", "texture": "bar.png", "position": [360, 1000], "opacity": 128,
     "visible": false, "z": 3},
    {"type": "Sprite", "name": "Star", "texture": "btn_p.png", "anchor": [0, 0], "scale": [2, 3]},
    {"type": "ScrollView", "name": "List", "size": [300, 200], "innerSize": [300, 900],
     "children": [{"type": "Node", "name": "Row1", "position": [0, 800]}]},
    {"type": "Include", "name": "Arch", "file": "@DIR/Arch.csb", "position": [10, 20]}
  ],
  "timeline": {
    "duration": 60,
    "nodes": {
      "Light": {"rotation": [[0, 0], [60, 360]], "visible": [[0, false], [30, true]]},
      "Bg/InfoDlgOkBtn": {"scale": [[0, 1], [10, 2, "easeOut"], [20, 1]]}
    }
  }
})";

// Included by the dialog; its own timeline.
const char* kArch = R"({
  "children": [{"type": "Node", "name": "Fan"}],
  "timeline": {"nodes": {"Fan": {"position": [[0, [0, 0]], [30, [300, 60]], [35, [0, 0]]]}}}
})";

// Puts real paths in place of the placeholders. The directory loses its last character, the slash,
// because the texts write "@DIR/" themselves. The search restarts from the beginning after each
// replacement, so a value must not contain its own key or the loop would never end.
std::string fill(std::string s, const std::string& dir) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"@FONT", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                              {"@DIR", dir.substr(0, dir.size() - 1)}}) {
        for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    }
    return s;
}
}  // namespace

class Layouts : public UiTest {
protected:
    // The files are stored as .json while the tests ask for .csb, so every load here also relies
    // on the loader turning one name into the other. The base SetUp has to run first, as dir comes
    // from there.
    void SetUp() override {
        UiTest::SetUp();
        testsupport::writeText(dir + "InfoDlg.json", fill(kDialog, dir));
        testsupport::writeText(dir + "Arch.json", fill(kArch, dir));
    }
    LayoutNodePtr load() { return loadLayout(dir + "InfoDlg.csb"); }
};

TEST_F(Layouts, NamesKindsAndHierarchyAreAsWritten) {
    testsupport::LogCapture log;
    auto root = load();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_EQ(root->getName(), "InfoDlg");
    EXPECT_EQ(root->getContentSize(), (Size{720, 1280}));

    auto bg = seekNodeByName<Layout>(root, "Bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getParent(), root.get());
    EXPECT_EQ(bg->getAnchorPoint(), (Vec2{0, 0}));  // panels anchor at their corner
    // Eight hex digits are read as red, green, blue, alpha; the six digits of the label's colour
    // further down get alpha 255.
    EXPECT_EQ(bg->getBackGroundColor(), (Color4B{0xff, 0xf3, 0xdc, 0xcc}));

    auto ok = seekNodeByName<Button>(root, "InfoDlgOkBtn");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getParent(), bg.get());
    // The tag search must give the very same node as the name search, not just one that looks
    // alike.
    EXPECT_EQ(seekNodeByTag(root, 7), ok);
    // The size in the file wins over the size of the button's picture.
    EXPECT_EQ(ok->getContentSize(), (Size{240, 90}));
    EXPECT_EQ(ok->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(ok->isScale9Enabled());
    EXPECT_EQ(ok->getNormalTextureName(), "btn_n.png");
    auto labelOk = seekNodeByName<Text>(ok, "LabelOk");
    ASSERT_TRUE(labelOk);
    EXPECT_EQ(labelOk->getString(), "OK");

    auto info = seekNodeByName<Text>(root, "InfoLabel");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getString(), "Out of lives");
    EXPECT_EQ(info->getContentSize(), (Size{500, 120}));
    EXPECT_EQ(info->getTextColor(), (Color4B{0x2b, 0x3a, 0x67, 255}));

    EXPECT_FLOAT_EQ(seekNodeByName<LoadingBar>(root, "Progress")->getPercent(), 40);
    EXPECT_TRUE(seekNodeByName<CheckBox>(root, "Agree")->isSelected());

    auto light = seekNodeByName<ImageView>(root, "Light");
    EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(light->getOpacity(), 128);
    EXPECT_EQ(light->getLocalZOrder(), 3);
    auto star = seekNodeByName<Sprite>(root, "Star");
    EXPECT_EQ(star->getScaleY(), 3);
    // The content size is the picture's own and is not multiplied by the scale of 2 by 3.
    EXPECT_EQ(star->getContentSize(), (Size{40, 20}));

    auto list = seekNodeByName<ScrollView>(root, "List");
    EXPECT_EQ(list->getInnerContainerSize(), (Size{300, 900}));
    // Children written under a scroll view are placed in its inner container, so that they move
    // with the scrolling.
    EXPECT_EQ(seekNodeByName(root, "Row1")->getParent(), list->getInnerContainer().get());

    // The included file's root takes the name and position given at the include, and is a
    // LayoutNode with a timeline of its own.
    auto arch = seekNodeByName<LayoutNode>(root, "Arch");
    ASSERT_TRUE(arch);
    EXPECT_EQ(arch->getPosition(), (Vec2{10, 20}));
    EXPECT_TRUE(seekNodeByName(arch, "Fan"));
}

// The file's timeline has 60 frames, but only 0 to 30 are played, so the stop and the callback
// belong to the end of the played range and not to the duration.
TEST_F(Layouts, TimelinePlayedOnceStopsOnItsLastFrameWithOneCallback) {
    auto root = load();
    scene->addChild(root);
    auto light = seekNodeByName(root, "Light");
    auto ok = seekNodeByName(root, "InfoDlgOkBtn");
    EXPECT_EQ(root->getDuration(), 60);
    int ended = 0;
    root->setLastFrameCallback([&] { ++ended; });
    root->gotoFrameAndPlay(0, 30, false);
    EXPECT_EQ(root->getCurrentFrame(), 0);
    step(5);
    EXPECT_EQ(root->getCurrentFrame(), 5);
    // Rotation runs from 0 to 360 over 60 frames, 6 degrees a frame: 30 at frame 5 and 180 at
    // frame 30.
    EXPECT_FLOAT_EQ(light->getRotation(), 30);
    EXPECT_FLOAT_EQ(ok->getScale(), 1.75f);  // eased out: 1 + (1 - 0.5^2)
    // Visibility is not blended: it stays false from key 0 until key 30 is reached.
    EXPECT_FALSE(light->isVisible());
    step(25);
    EXPECT_EQ(root->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(light->getRotation(), 180);
    EXPECT_TRUE(light->isVisible());  // visibility holds until its next key
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(root->isPlaying());
    // Ten further steps must neither move the frame nor call back a second time.
    step(10);
    EXPECT_EQ(root->getCurrentFrame(), 30);
    EXPECT_EQ(ended, 1);
}

TEST_F(Layouts, LoopingTimelineStartsAgainAfterItsLastFrame) {
    auto root = load();
    scene->addChild(root);
    auto arch = seekNodeByName<LayoutNode>(root, "Arch");
    auto fan = seekNodeByName(arch, "Fan");
    // The jump applies the start frame at once: the position checked next is that of key 30,
    // before any step.
    arch->gotoFrameAndPlay(30, 35, true);
    EXPECT_EQ(fan->getPosition(), (Vec2{300, 60}));
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        step();
        frames.push_back(arch->getCurrentFrame());
    }
    // Both ends of the range are shown, so a round takes six steps; seven steps pass 35, return to
    // 30 and go on to 31.
    EXPECT_EQ(frames, (std::vector<int>{31, 32, 33, 34, 35, 30, 31}));
    EXPECT_TRUE(arch->isPlaying());
    // Removed from the tree, the layout and its timeline are gone for good.
    std::weak_ptr<LayoutNode> gone = root;
    scene->removeChild(root);
    // The test's own pointers to the layout and its nodes are dropped, so the weak pointer expires
    // only if no running timeline keeps the looping layout alive.
    root.reset();
    arch.reset();
    fan.reset();
    step(3);
    EXPECT_TRUE(gone.expired());
}

TEST_F(Layouts, MissingOrDamagedFileIsOneWarningAndAnEmptyNode) {
    // The text breaks off in the middle of a value, so it cannot be parsed; Nowhere is never
    // written at all.
    testsupport::writeText(dir + "Cut.json", "{\"children\": [ {\"type\": ");
    for (std::string name : {"Cut.csb", "Nowhere.csb"}) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        auto root = loadLayout(dir + name);
        // A failed load still gives a node, so callers can go on using the result without a null
        // check.
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getChildrenCount(), 0u);
        EXPECT_EQ(log.warnings().size(), 1u);
        // The last four characters, ".csb", are cut off, so the warning may name the file with
        // either extension.
        EXPECT_EQ(log.count(name.substr(0, name.size() - 4)), 1u);
        root->gotoFrameAndPlay(0, 30, false);  // harmless on an empty layout
    }
}

TEST_F(Layouts, UnusablePartsAreWarnedAndTheRestIsBuilt) {
    testsupport::writeText(dir + "Odd.json", fill(R"({
      "children": [
        {"type": "Gizmo", "name": "Thing", "children": [{"type": "Node", "name": "Inner"}]},
        {"type": "Button", "name": "Btn", "normal": "missing.png", "position": "middle"}
      ],
      "timeline": {"nodes": {"Nobody": {"x": [[0, 1]]}}}
    })", dir));
    testsupport::LogCapture log;
    auto root = loadLayout(dir + "Odd.csb");
    // An unknown type does not take its children with it: Inner is still found below the place of
    // the Gizmo.
    EXPECT_TRUE(seekNodeByName(root, "Inner"));
    EXPECT_TRUE(seekNodeByName<Button>(root, "Btn"));
    EXPECT_EQ(log.count("Gizmo"), 1u);
    EXPECT_EQ(log.count("missing.png"), 1u);
    EXPECT_EQ(log.count("'position'"), 1u);
    EXPECT_EQ(log.count("Nobody"), 1u);
    // Four in total, one for each of the faults counted above, so no fault is reported twice and
    // nothing else is complained about.
    EXPECT_EQ(log.warnings().size(), 4u);

    // Numbers beyond any position, tag or frame are refused, not cast (a
    // cast out of range is undefined).
    testsupport::writeText(dir + "Huge.json", R"({"children": [{"type": "Node", "name": "N", "tag": 1e81, "z": -1e300,
      "position": [1e39, 0], "scale": 1e300}], "timeline": {"duration": 1e300, "nodes": {}}})");
    testsupport::LogCapture huge;
    auto hugeRoot = loadLayout(dir + "Huge.csb");
    auto n = seekNodeByName(hugeRoot, "N");
    ASSERT_TRUE(n);
    // Compared with a fresh node's tag, so the test does not depend on which value means unset.
    EXPECT_EQ(n->getTag(), engine::Node::create()->getTag()) << "the tag stays unset";
    EXPECT_EQ(n->getLocalZOrder(), 0);
    EXPECT_EQ(n->getScale(), 1.f);
    EXPECT_EQ(huge.count("'tag' should be a number from -1e6 to 1e6"), 1u);
    EXPECT_EQ(huge.count("'z'"), 1u);
    EXPECT_EQ(huge.count("'position'"), 1u);

    // A layout that includes itself stops at a depth, with one warning.
    testsupport::writeText(dir + "Loop.json", fill(R"({"children": [{"type": "Include", "file": "@DIR/Loop.csb"}]})", dir));
    testsupport::LogCapture loop;
    loadLayout(dir + "Loop.csb");
    // Counts every captured line and not just warnings, so the nested loads may not log anything
    // on their way down either.
    EXPECT_EQ(loop.lines().size(), 1u);
    EXPECT_EQ(loop.count("too deep"), 1u);

    // A missing or damaged include is one warning naming it; an empty node stands in.
    testsupport::writeText(dir + "Cut.json", "{\"children\": [");
    // Gone is never written and Cut ends inside its array, which covers both a file that is absent
    // and one that cannot be parsed.
    for (std::string included : {"Gone", "Cut"}) {
        SCOPED_TRACE(included);
        // Host is written anew for each round with the other include name. After stands behind the
        // include, so it shows that building goes on past the failed part.
        testsupport::writeText(dir + "Host.json",
                               fill(R"({"children": [{"type": "Include", "name": "Part", "file": "@DIR/)" + included +
                                        R"(.csb"}, {"type": "Node", "name": "After"}]})",
                                    dir));
        testsupport::LogCapture inc;
        auto host = loadLayout(dir + "Host.csb");
        EXPECT_EQ(inc.warnings().size(), 1u);
        // The warning has to name the included file, not the host that asked for it.
        EXPECT_EQ(inc.count(included + ".csb"), 1u);
        auto part = seekNodeByName<LayoutNode>(host, "Part");
        ASSERT_TRUE(part);
        EXPECT_EQ(part->getChildrenCount(), 0u);
        EXPECT_TRUE(seekNodeByName(host, "After"));
    }
}
