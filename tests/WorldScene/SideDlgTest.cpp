// The map's side panel: where it parks on frames of every shape.

#include <gtest/gtest.h>

#include "WorldScene/SideDlg.h"

namespace {

TEST(SideDlgGeometry, TheParkingPointAndScaleFollowTheFrameShape) {
    struct Case {
        const char* name;
        double r;
        engine::Platform platform;
        float oy, x, y, s;
    };
    using P = engine::Platform;
    const Case cases[] = {
        {"4:3", 4.0 / 3.0, P::Windows, 160, 910, 640, 0.8f},
        {"16:9", 16.0 / 9.0, P::Windows, 0, 952, 680, 1},
        {"19.5:9 on an iPhone", 19.5 / 9.0, P::iPhone, 0, 952, 850, 1},
        {"19.5:9 elsewhere", 19.5 / 9.0, P::Android, 0, 952, 950, 1},
        {"19.5:9 with a raised origin", 19.5 / 9.0, P::Windows, 30, 952, 920, 1},
    };
    for (const Case& c : cases) {
        const SideDlgGeometry g = SideDlg::geometry(c.r, c.platform, c.oy);
        EXPECT_NEAR(g.x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(g.y, c.y, 1e-3) << c.name;
        EXPECT_NEAR(g.s, c.s, 1e-5) << c.name;
    }
    EXPECT_TRUE(SideDlg::isSixteenByNine(1080, 1920));
    EXPECT_TRUE(SideDlg::isSixteenByNine(1080, 1920.5f)) << "a frame a rounding away from 16:9 is 16:9";
    EXPECT_FALSE(SideDlg::isSixteenByNine(1080, 1922));
}

}  // namespace
