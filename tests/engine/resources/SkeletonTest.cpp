#include <cmath>

#include "ResourceTest.h"
#include "engine/core/Scene.h"
#include "engine/resources/SkeletonAnimation.h"

using namespace engine;

namespace {
// A body with an arm 10 to its right. "wave" turns the body a quarter turn
// counter-clockwise over 0.5 s and swaps the hand picture at 0.25 s;
// "idle" (0.25 s) nods the arm; "hop" lifts the body by 20 over 0.5 s;
// "fade" fades the hand out over 0.5 s, "flash" holds it and then hides it.
const char* kSkeleton = R"({
  "bones": [
    {"name": "body"},
    {"name": "arm", "parent": "body", "x": 10, "length": 8}
  ],
  "slots": [
    {"name": "torso", "bone": "body", "attachment": "torso.png"},
    {"name": "hand", "bone": "arm", "attachment": "open.png", "color": "ffffffff"}
  ],
  "animations": {
    "wave": {
      "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}},
      "slots": {"hand": {"attachment": [{"time": 0, "name": "open.png"}, {"time": 0.25, "name": "fist.png"}]}}
    },
    "idle": {"duration": 0.25, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 0}]}}},
    "hop": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 20}]}}},
    "fade": {"slots": {"hand": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffffff00"}]}}},
    "flash": {"slots": {"hand": {"color": [{"time": 0, "color": "ffffffff", "curve": "stepped"},
                                           {"time": 0.5, "color": "ffffff00"}]}}}
  }
})";
}  // namespace

class Skeletons : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        SkeletonData::clearCache();
        dir = testsupport::freshDir("skeleton");
        testsupport::writeText(dir + "skeleton.json", kSkeleton);
        // The atlas is a sprite sheet under the .atlas name.
        std::string sheet = testsupport::writeSheet(dir, "parts", {
            {.name = "torso.png", .w = 10, .h = 10, .colour = testsupport::solid({255, 0, 0, 255})},
            {.name = "open.png", .w = 4, .h = 4, .colour = testsupport::solid({0, 255, 0, 255})},
            {.name = "fist.png", .w = 4, .h = 4, .colour = testsupport::solid({0, 0, 255, 255}), .rotated = true},
        });
        std::rename(sheet.c_str(), (dir + "skeleton.atlas").c_str());
    }
    void TearDown() override {
        SkeletonData::clearCache();
        ResourceTest::TearDown();
    }
    SkeletonAnimationPtr make(float scale = 1) {
        auto s = SkeletonAnimation::create(dir + "skeleton.json", dir + "skeleton.atlas", scale);
        scene->addChild(s);
        return s;
    }
    static void near(Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
    std::string dir;
};

TEST_F(Skeletons, CompletionCallbackRunsAtTheEndOnceAndEveryLoop) {
    auto s = make();
    std::vector<std::pair<int, unsigned long long>> calls;  // (track, frame)
    s->setCompleteListener([&](int track, const std::string& name) {
        EXPECT_TRUE(name == "wave" || name == "idle");
        calls.emplace_back(track, Director::instance().getFrameCount());
    });
    ASSERT_TRUE(s->setAnimation(0, "wave", false));
    ASSERT_TRUE(s->setAnimation(1, "idle", true));
    step(61);
    // wave ends at 0.5 s (frame 30) once; idle loops every 0.25 s.
    std::vector<std::pair<int, unsigned long long>> expected{{1, 15}, {0, 30}, {1, 30}, {1, 45}, {1, 60}};
    std::sort(calls.begin(), calls.end(), [](auto& a, auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(calls, expected);
}

TEST_F(Skeletons, BonesFollowTheirParentsAndTheLoadScale) {
    auto s = make(2);
    near(s->getBonePosition("arm"), {20, 0});
    s->setAnimation(0, "wave", false);
    step(15);  // a quarter of the way: 45 degrees
    float r = 20 / std::sqrt(2.f);
    near(s->getBonePosition("arm"), {r, r});
    EXPECT_EQ(s->getSlotAttachment("hand"), "fist.png");
    step(30);
    near(s->getBonePosition("arm"), {0, 20});  // holds the last pose
    EXPECT_EQ(s->getCurrentAnimationName(0), "wave");
}

TEST_F(Skeletons, QueuedAnimationFollowsAndCrossfadesWhenAMixIsSet) {
    auto s = make();
    s->setMix("wave", "hop", 0.2f);
    s->setAnimation(0, "wave", false);
    s->addAnimation(0, "hop", false);
    step(30);
    EXPECT_EQ(s->getCurrentAnimationName(0), "hop");
    step(6);  // halfway through the 0.2 s mix: body half turned, a little lifted
    Vec2 arm = s->getBonePosition("arm");
    EXPECT_GT(arm.x, 1);
    EXPECT_LT(arm.x, 9);
    step(30);
    near(s->getBonePosition("arm"), {10, 20});  // the hop alone: unturned, lifted 20
    std::vector<std::string> log;
    s->setCompleteListener([&](int, const std::string& n) {
        log.push_back(n);
        if (n == "hop") s->setAnimation(0, "wave", false);  // a listener may start another
    });
    s->setAnimation(0, "hop", false);
    step(31);
    EXPECT_EQ(log, (std::vector<std::string>{"hop"}));
    EXPECT_EQ(s->getCurrentAnimationName(0), "wave");
}

TEST_F(Skeletons, SlotsDrawTheirAtlasPicturesOnTheirBones) {
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto s = make(10);  // torso 100 x 100 at the body, hand 40 x 40 100 to the right
    s->setPosition(300, 640);
    s->setAnimation(0, "wave", false);
    step(20);  // the fist (stored turned in the atlas) shows from 0.25 s
    s->setRotation(0);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(at(t, 300, 640), (Color4B{255, 0, 0, 255}));
    Vec2 hand = s->convertToWorldSpace(s->getBonePosition("arm"));
    EXPECT_EQ(at(t, hand.x, hand.y), (Color4B{0, 0, 255, 255}));
}

TEST_F(Skeletons, SlotColourKeysFadeLinearlyOrHoldWhenStepped) {
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    auto s = make(10);
    s->setPosition(300, 640);
    struct Case { const char* animation; int frames; int green; };
    for (auto c : {Case{"fade", 15, 128}, Case{"fade", 30, 0}, Case{"flash", 15, 255}, Case{"flash", 30, 0}}) {
        SCOPED_TRACE(std::string(c.animation) + " " + std::to_string(c.frames));
        s->setAnimation(0, c.animation, false);
        step(c.frames);
        auto t = shot();
        ASSERT_TRUE(t);
        Vec2 hand = s->convertToWorldSpace(s->getBonePosition("arm"));
        EXPECT_NEAR(at(t, hand.x, hand.y).g, c.green, 2);
    }
}

TEST_F(Skeletons, MissingFilesAndUnknownAnimationsAreWarnedAndHarmless) {
    testsupport::LogCapture log;
    auto none = SkeletonAnimation::create(dir + "nobody.json", dir + "skeleton.atlas", 1);
    EXPECT_EQ(log.count("nobody.json"), 1u);
    EXPECT_FALSE(none->setAnimation(0, "wave", true));
    testsupport::writeText(dir + "broken.json", R"({"bones": [{"name": "a", "parent": "zzz"}]})");
    SkeletonAnimation::create(dir + "broken.json", dir + "skeleton.atlas", 1);
    EXPECT_EQ(log.count("broken.json"), 1u);
    auto s = make();
    s->setAnimation(0, "wave", true);
    EXPECT_FALSE(s->setAnimation(0, "fly", true));
    EXPECT_EQ(s->getCurrentAnimationName(0), "wave");
    scene->addChild(none);
    step(3);
}
