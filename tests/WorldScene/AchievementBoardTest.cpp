// The achievement banner: which achievement it picks at a level's start,
// what it shows, how far it slides, and the map's banners one after the
// other.

#include <gtest/gtest.h>

#include "Conf/AchievementConfig.h"
#include "MapFixture.h"
#include "Lib/UILoader.h"
#include "WorldScene/AchievementBoard.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace testsupport {
namespace {

// The tests write achievement states straight into GlobalData.UserAchievements and then ask
// AchievementBoard for its choice through chooseKind, or let a map scene run its banners while
// time passes. SetUp gives each test a new config, an empty state table and tier 1 for kinds 1 to
// 8. The helpers take their targets from that config, so it has to exist before progress() or
// target() is called. The state table is global, so it is emptied before and after a test.
class Banner : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        gAchievementConfig = AchievementConfig::create();
        GlobalData.UserAchievements.clear();
        for (int k = 1; k <= 8; ++k) UserData["Achievement" + std::to_string(k)] = 1;
    }
    void TearDown() override {
        GlobalData.UserAchievements.clear();
        MapTest::TearDown();
    }
    // Tier 1 of `kind` with that much collected of its target.
    void progress(int kind, double collected) {
        const AchievementTier* t = gAchievementConfig.tier(kind, 1);
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(t);
        // The reference writes into the global table, creating the entry if needed. Count and
        // share are stored apart and have to agree: 0.8 of the target as the count gives a
        // progress of 0.8.
        auto& s = GlobalData.UserAchievements[kind][1];
        s.collected = collected;
        s.progress = collected / t->ObjectAmount;
    }
    double target(int kind) const { return gAchievementConfig.tier(kind, 1)->ObjectAmount; }
    std::string text(const std::shared_ptr<AchievementBoard>& b, const std::string& name) const {
        auto t = UILoader::seek<engine::ui::Text>(b->layout, name);
        return t ? t->getString() : "";
    }
};

TEST_F(Banner, ALevelShowsTheClosestUnfinishedAchievementWhenItIsThreeQuartersDone) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> share;  // kind -> share of its target
        std::optional<int> shown;
    };
    const Case cases[] = {
        {"the highest progress wins", {{4, 0.8}, {5, 0.9}}, 5},
        {"the best below three quarters shows nothing", {{4, 0.5}, {6, 0.3}}, std::nullopt},
        {"exactly three quarters shows", {{6, 0.75}}, 6},
        {"a reached one is no candidate", {{4, 1.0}, {6, 0.8}}, 6},
        {"kinds the banner does not follow never show", {{3, 0.9}, {7, 0.95}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Without this, kind 5 at 0.9 from the first case would still win in the second.
        GlobalData.UserAchievements.clear();
        // A share of 0.75 is exact in binary, so for a whole target of ordinary size the division
        // in progress() gives back exactly 0.75 and the case tests the edge itself.
        for (auto [kind, share] : c.share) progress(kind, share * target(kind));
        EXPECT_EQ(AchievementBoard::chooseKind(true, 2), c.shown) << c.name;
    }
}

TEST_F(Banner, StarsAreACandidateOnlyWithThreeOrFewerLeft) {
    const double stars = target(2);
    // Three stars left lets kind 2 compete, and it must still beat kind 4's 0.8. That takes a star
    // target above 15: with 20, for instance, 17 / 20 is 0.85.
    progress(2, stars - 3);
    progress(4, 0.8 * target(4));
    EXPECT_EQ(AchievementBoard::chooseKind(true, 2), 2);
    // A fourth missing star takes kind 2 out, however high its share. Kind 4 is then a candidate
    // at 0.7, and its presence keeps the star fallback from stepping in.
    progress(2, stars - 4);
    progress(4, 0.7 * target(4));
    EXPECT_EQ(AchievementBoard::chooseKind(true, 2), std::nullopt) << "kind 4 is best, and below the band";
    // With no candidate at all the stars are the fallback, under the band.
    GlobalData.UserAchievements.clear();
    progress(2, stars - 5);
    EXPECT_EQ(AchievementBoard::chooseKind(true, 2), 2);
}

TEST_F(Banner, AKindWithoutAStateShowsNothingInsteadOfFailing) {
    // Every star tier done: the fallback kind has no current tier.
    progress(4, 0.2 * target(4));
    EXPECT_EQ(AchievementBoard::chooseKind(true, 2), std::nullopt);
    EXPECT_EQ(AchievementBoard::chooseKind(false, 2), std::nullopt);
}

TEST_F(Banner, TheMapShowsEachReachedAchievementOneAfterTheOther) {
    enterMap("MainScene");
    // As the map's arrival left them: two achievements just reached.
    progress(4, target(4));
    progress(6, target(6));
    auto h = host();
    h->achievementBoardList({4, 6});
    auto board = h->achievementBoard;
    ASSERT_TRUE(board);
    const std::string first = gAchievementConfig.tier(4, 1)->Name;
    EXPECT_EQ(text(board, "AchievementName"), first);
    // The cast drops the decimals that std::to_string would print for a double, such as 50.000000
    // for 50.
    const std::string reached = std::to_string(static_cast<long long>(target(4)));
    EXPECT_EQ(text(board, "ProgressLabel"), reached + "/" + reached);
    auto bar = UILoader::seek<engine::ui::LoadingBar>(board->layout, "ProgressBar");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    // Read before time passes, while the banner is still at its starting height; the slide is
    // measured from here.
    const float parked = board->layout->getPositionY();
    wait(1);
    EXPECT_FLOAT_EQ(board->layout->getPositionY(), parked - board->slideDistance()) << "down and shown";
    wait(2);
    EXPECT_EQ(text(board, "AchievementName"), first) << "the second waits for the first to go";
    // The clock now stands at 3.4 seconds. The first banner was still up at 3.0, so the change
    // falls between the two, and 3.3 seconds more are enough for the second to finish.
    wait(0.4);
    EXPECT_EQ(text(board, "AchievementName"), gAchievementConfig.tier(6, 1)->Name);
    auto icons = UILoader::seekNodeByName(board->layout, "ImageNode");
    EXPECT_EQ(icons->getChildren().size(), 1u) << "one icon at a time";
    wait(3.3);
    EXPECT_FALSE(board->layout->isVisible());
    EXPECT_FALSE(board->sliding());
}

TEST_F(Banner, TheMapsBannerSlidesAsFarOnEveryPlatformAndFrame) {
    // Far enough to stop under the lives and diamonds bar (MapFramesTest
    // measures it there).
    struct Case {
        engine::Size frame;
        engine::Platform platform;
    };
    for (const Case& c : {Case{{720, 1280}, engine::Platform::iPhone}, Case{{720, 1280}, engine::Platform::Android},
                          Case{{1080, 2340}, engine::Platform::Windows},
                          Case{{1080, 2340}, engine::Platform::iPhone}}) {
        startScenes(c.frame);
        prepareWorld();
        // The scenes are rebuilt for each frame, and the config is created again before progress()
        // reads a target from it.
        gAchievementConfig = AchievementConfig::create();
        asPlatform(c.platform);
        enterMap("MainScene");
        progress(4, target(4));
        host()->achievementBoardList({4});
        // The distance is known as soon as the banner is started, so no wait is needed, and one
        // number has to hold for both frame shapes and the three platforms.
        EXPECT_FLOAT_EQ(host()->achievementBoard->slideDistance(), 304)
            << c.frame.width << "x" << c.frame.height << " " << engine::platformName(c.platform);
    }
}

}  // namespace
}  // namespace testsupport
