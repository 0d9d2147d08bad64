/*
 * Checks how a View relates a frame in pixels to design units. One test runs a table of frame
 * sizes and policies and compares the visible size, visible origin and design size that come out;
 * the other converts points between frame and design in both directions. In both, the design
 * resolution is set before anything is read from the View.
 */
#include <gtest/gtest.h>

#include "engine/render/View.h"

using namespace engine;

// visible, origin and design are the expected results in design units. A fixed policy resizes the
// design along its free axis (720 x 1280 becomes 720 x 1560), while NoBorder keeps the design and
// moves the origin.
struct FitCase {
    Size frame;
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
    Size design;
};

TEST(View, VisibleSizeAndOriginOfEachFit) {
    using P = ResolutionPolicy;
    const FitCase cases[] = {
        // 9:16: every fit shows exactly the design.
        {{1080, 1920}, P::NoBorder, {720, 1280}, {0, 0}, {720, 1280}},
        {{1080, 1920}, P::FixedHeight, {720, 1280}, {0, 0}, {720, 1280}},
        {{1080, 1920}, P::FixedWidth, {720, 1280}, {0, 0}, {720, 1280}},
        // 19.5:9: no border cuts the sides; fixed width grows the height.
        {{1080, 2340}, P::NoBorder, {1080 / (2340 / 1280.f), 1280}, {(720 - 1080 / (2340 / 1280.f)) / 2, 0}, {720, 1280}},
        {{1080, 2340}, P::FixedHeight, {591, 1280}, {0, 0}, {591, 1280}},
        {{1080, 2340}, P::FixedWidth, {720, 1560}, {0, 0}, {720, 1560}},
        // 3:4: no border cuts top and bottom; fixed height widens.
        {{1536, 2048}, P::NoBorder, {720, 960}, {0, 160}, {720, 1280}},
        {{1536, 2048}, P::FixedHeight, {960, 1280}, {0, 0}, {960, 1280}},
        {{1536, 2048}, P::FixedWidth, {720, 960}, {0, 0}, {720, 960}},
    };
    for (const auto& c : cases) {
        View v("t", c.frame);
        v.setDesignResolutionSize(720, 1280, c.policy);
        std::string where = std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)) + " policy " +
                            std::to_string(int(c.policy));
        // Half a unit of slack lets the table say 591 where the division gives 1080 / (2340 /
        // 1280) = 590.77.
        EXPECT_NEAR(v.getVisibleSize().width, c.visible.width, 0.5) << where;
        EXPECT_NEAR(v.getVisibleSize().height, c.visible.height, 0.5) << where;
        EXPECT_NEAR(v.getVisibleOrigin().x, c.origin.x, 0.5) << where;
        EXPECT_NEAR(v.getVisibleOrigin().y, c.origin.y, 0.5) << where;
        EXPECT_NEAR(v.getDesignResolutionSize().width, c.design.width, 0.5) << where;
        EXPECT_NEAR(v.getDesignResolutionSize().height, c.design.height, 0.5) << where;
    }
}

TEST(View, FrameAndDesignPointsRoundTrip) {
    View v("t", {1080, 2340});
    v.setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    Vec2 origin = v.getVisibleOrigin();
    // The visible area's lower-left corner is the frame's bottom-left pixel.
    Vec2 px = v.designToFrame(origin);
    EXPECT_NEAR(px.x, 0, 1e-2);
    EXPECT_NEAR(px.y, 2340, 1e-2);
    // NoBorder cuts both sides equally, about 64.6 units each, so the frame's centre is still the
    // design's centre.
    Vec2 back = v.frameToDesign({540, 1170});
    EXPECT_NEAR(back.x, 360, 1e-2);
    EXPECT_NEAR(back.y, 640, 1e-2);
}
