// The map node: frames held around the view, buttons by progress, the glow.
#include "MapFixture.h"

namespace {

using testsupport::MapTest;

// --- frames and the shown band ---------------------------------------------------

TEST_F(MapTest, TheFrameUnderTheViewFollowsTheMapPositionWithinTheFortyFrames) {
    buildMap();
    struct Case {
        float mapY;
        int id;
    };
    // The rows fit one rule: the distance from zero divided by 720, rounded up, plus one, and at
    // most 40. So 720 gives 1 + 1 = 2, 721 rounds up to 2 and gives 3, and 26680 / 720 = 37.06
    // gives 38 + 1 = 39. The sign plays no part: 5000 / 720 = 6.94 gives 7 + 1 = 8.
    for (Case c : {Case{0, 1}, {-720, 2}, {-721, 3}, {-(27960.f - 1280.f), 39}, {-99999, 40}, {5000, 8}}) {
        map()->preloadMap(c.mapY);
        EXPECT_EQ(map()->currentId, c.id) << "map y " << c.mapY;
    }
}

TEST_F(MapTest, FramesWithinThreeLoadInTheBackgroundAndEveryFrameFurtherAwayIsFreed) {
    buildMap();
    run(engine::Scene::create());  // the background loads complete in frames
    map()->preloadMap(0);
    settleLoads();
    auto held = [&] {
        std::vector<int> ids;
        // Walks all forty slots in rising order, so the result can be compared as an exact list
        // and a frame held by mistake fails the test too.
        for (int k = 1; k <= 40; ++k)
            if (map()->mapTable[k].added) ids.push_back(k);
        return ids;
    };
    EXPECT_EQ(held(), (std::vector<int>{2, 3, 4})) << "the frame under the view loads at once only on entry";
    EXPECT_TRUE(map()->mapTable[3].sprite);
    // A jump far up: everything left behind goes, not only frames at 4.
    map()->preloadMap(-720 * 20);
    settleLoads();
    // 14400 / 720 = 20, so the view is over frame 21. Three frames on each side are held, 18 to 20
    // and 22 to 24, while 21 itself is left to addVisibleMap below.
    EXPECT_EQ(held(), (std::vector<int>{18, 19, 20, 22, 23, 24}));
    // Freeing a frame must also take its picture out of the texture cache, or the memory would
    // stay in use after the sprite is gone.
    EXPECT_FALSE(engine::TextureCache::instance().getTextureForKey(Map::frameFile(3)));
    // Seven is the frame under the view plus three on either side.
    EXPECT_LE(map()->framesHeld(), 7);
    // No loads are settled between this call and the check, so the sprite has to be there when the
    // call returns.
    map()->addVisibleMap();
    EXPECT_TRUE(map()->mapTable[21].sprite) << "the frame under the view, at once";
}

TEST_F(MapTest, AFrameFreedWhileItLoadsIsNeverShownAndItsPictureIsDropped) {
    buildMap();
    run(engine::Scene::create());
    // No frame is run between these three calls, so the first loads are still under way when their
    // frames are freed and asked for again.
    map()->preloadMap(0);               // frames 2..4 on their way
    map()->preloadMap(-720 * 20);       // ...and freed before they arrive
    map()->preloadMap(0);               // asked again
    settleLoads();
    map()->preloadMap(0);               // a frame whose load failed meanwhile is asked once more
    settleLoads();
    // The map pictures are the children at z order -1. If a load from the first request were shown
    // as well as its repeat, the count would go above 3.
    int sprites = 0;
    for (auto& child : map()->getChildren())
        if (child->getLocalZOrder() == -1) ++sprites;
    EXPECT_EQ(sprites, 3) << "each of frames 2..4 once";
    EXPECT_TRUE(map()->mapTable[2].sprite);
}

TEST_F(MapTest, ButtonsShowOnlyStrictlyInsideTheBandAroundTheView) {
    buildMap();
    const float y = map()->lvBtnList[100]->getPositionY();
    // Here a is the view's bottom edge in map coordinates, and the map is moved to -a to put it
    // there. The button shows while it is less than 1000 below that edge and less than 2200 above
    // it. Both limits are exclusive, so each is tried at its exact value and one unit inside.
    for (auto [a, shown] : {std::pair{y + 1000, false}, {y + 999, true}, {y - 2200, false}, {y - 2199, true}}) {
        map()->preloadMap(-a);
        EXPECT_EQ(map()->lvBtnList[100]->isVisible(), shown) << "bottom edge at " << a;
    }
}

// --- buttons by state ----------------------------------------------------------------

TEST_F(MapTest, ButtonPicturesFollowTheHardMarkAndTheMode) {
    struct Case {
        bool hard;
        const char* mode;
        const char* normal;
        const char* dimmed;
    };
    for (auto c : {Case{true, "Pet", "dtgk_ludian_hard_1.png", "dtgk_ludian_hard2_1.png"},
                   Case{true, "Star", "dtgk_ludian_hard_2.png", "dtgk_ludian_hard2_2.png"},
                   Case{false, "Pet", "dtgk_ludian_guoguan_1.png", "dtgk_ludian_weikaiqi_1.png"},
                   Case{false, "Star", "dtgk_ludian_guoguan_2.png", "dtgk_ludian_weikaiqi_2.png"}}) {
        auto pics = LvBtnPicturesFor(c.hard, c.mode);
        EXPECT_EQ(pics.normal, c.normal);
        EXPECT_EQ(pics.dimmed, c.dimmed);
    }
    buildMap();
    // The expected picture is looked up with level 18's own mode, so this checks the hard mark
    // without fixing which mode the level has.
    EXPECT_EQ(map()->lvBtnList[18]->getNormalTextureName(),
              LvBtnPicturesFor(true, GameModes.mode(18)).normal) << "level 18 is hard";
}

TEST_F(MapTest, LockedLevelsAreDimAndUntouchableAndPassedOnesShowTheirStarsAndNumber) {
    passLevels(3, 2);
    // Changed before the map is built, so that level 2 is a passed level without stars from the
    // start.
    gLevelList[2].star = 0;
    buildMap();
    auto& btn = map()->lvBtnList;
    EXPECT_FALSE(btn[5]->isBright());
    EXPECT_FALSE(btn[5]->isTouchEnabled());
    EXPECT_FALSE(btn[5]->labelAdded) << "a locked level shows no number";
    EXPECT_TRUE(btn[1]->isBright());
    EXPECT_TRUE(btn[1]->star1 && btn[1]->star2 && !btn[1]->star3);
    EXPECT_FALSE(btn[2]->star1) << "passed with no star";
    // The stars are a crown on the button a player reads at a glance, not
    // specks: the picture drawn is a good quarter of the button's width.
    const auto& starPicture = btn[1]->star1->getSpriteFrame();
    ASSERT_TRUE(starPicture);
    EXPECT_GE(starPicture->rect.size.width * btn[1]->star1->getScale(), 0.25f * btn[1]->getContentSize().width);
    ASSERT_TRUE(btn[1]->label);
    EXPECT_EQ(btn[1]->label->getParent(), map().get()) << "numbers made with the map belong to the map";
    EXPECT_EQ(btn[1]->label->getString(), "1");
    EXPECT_TRUE(btn[4]->isBright()) << "the current level";
    // A replay for three stars adds only the third; a level that opens later
    // gets its number on its button.
    auto second = btn[1]->star2;
    // These two writes change only the level list. The buttons take them over when updateLvPoints
    // runs, and the star node kept in second shows that stars already drawn are left alone and not
    // made anew.
    gLevelList[1].star = 3;
    gLevelList[5].locked = false;
    map()->updateLvPoints();
    EXPECT_EQ(btn[1]->star2, second);
    EXPECT_TRUE(btn[1]->star3);
    EXPECT_TRUE(btn[5]->isBright());
    ASSERT_TRUE(btn[5]->label);
    EXPECT_EQ(btn[5]->label->getParent(), btn[5].get());
}

TEST_F(MapTest, AfterAWinAtAnEpisodeGateTheNextLevelOpensBeforeTheGateDoes) {
    passLevels(60);
    // Level 61 is locked by hand, so the checks below can pass only if updateLvPoints opens it.
    gLevelList[61].locked = true;
    UserData["Level"] = 60;
    buildMap();
    map()->updateLvPoints();
    EXPECT_TRUE(map()->lvBtnList[61]->isBright());
    // The level list itself must change and not only the look of the button, since other code
    // reads the lock from there.
    EXPECT_FALSE(gLevelList[61].locked);
}

TEST_F(MapTest, TheMapShowsOneGlowAtATimeAtTheCurrentLevel) {
    passLevels(6);
    buildMap();
    map()->showCurrentLv();
    // Keeping the first emitter here lets the test tell a new glow from the old one after the
    // second call.
    auto first = map()->currentLevelEmitter;
    map()->showCurrentLv();
    // Glows are counted among the map's children, so an old one that was replaced in the member
    // but left on the map would make this 2.
    int glows = 0;
    for (auto& c : map()->getChildren())
        if (std::dynamic_pointer_cast<engine::ParticleSystem>(c)) ++glows;
    EXPECT_EQ(glows, 1);
    EXPECT_NE(map()->currentLevelEmitter, first);
    // Six levels are passed, so the current one is 7.
    EXPECT_EQ(map()->currentLevelEmitter->getPosition(), map()->lvBtnList[7]->getPosition());
    map()->removeCurrentLvAnim();
    EXPECT_FALSE(map()->currentLevelEmitter);
}

TEST_F(MapTest, EveryLockHasItsSlotAndTheFlagIsMadeOnceForTheRun) {
    buildMap();
    // The locks have slots 1 to 38. Slot 39 is checked below to catch a loop that runs one too
    // far.
    for (int n = 1; n <= 38; ++n) EXPECT_TRUE(GlobalData.MapLock[n].lock) << "lock " << n;
    EXPECT_FALSE(GlobalData.MapLock[39].lock);
    auto flag = GlobalData.UserFlag;
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->getParent(), map().get());
    EXPECT_FALSE(flag->isVisible());
    // The flag is kept in GlobalData and not by the map, so a second map has to take it over from
    // the first. A flag left with the old parent would not be seen on the new map.
    buildMap();
    EXPECT_EQ(GlobalData.UserFlag, flag);
    EXPECT_EQ(flag->getParent(), map().get()) << "the new map adopts the same flag";
}

TEST_F(MapTest, OpeningEveryLevelForTheDeveloperShowsModeStarsAndNumberWithoutChangingProgress) {
    passLevels(3, 2);
    buildMap();
    map()->openAllLevels();
    // One level of each sort: 1 is passed with two stars, 18 is a hard one, and 400 is still
    // locked.
    for (int lv : {1, 18, 400}) {
        auto& btn = map()->lvBtnList[lv];
        EXPECT_TRUE(btn->isBright() && btn->isTouchEnabled()) << lv;
        ASSERT_TRUE(btn->label) << lv;
        EXPECT_EQ(btn->label->getParent(), btn.get()) << "one number, on its button";
    }
    EXPECT_TRUE(map()->lvBtnList[1]->star2 && !map()->lvBtnList[1]->star3);
    EXPECT_FALSE(map()->lvBtnList[400]->star1);
    EXPECT_TRUE(gLevelList[400].locked) << "progress stays as it was";
    // Numbers made with the map are children of the map, but after opening all levels they sit on
    // the buttons. One left on the map would draw a passed level's number twice.
    int numbersOnTheMap = 0;
    for (auto& c : map()->getChildren())
        if (std::dynamic_pointer_cast<engine::Label>(c)) ++numbersOnTheMap;
    EXPECT_EQ(numbersOnTheMap, 0);
}

}  // namespace
