/*
 * Checks the cycle of the timed sale offers: an offer runs for 10800 seconds, a pause follows, and
 * the next map build after the pause starts another offer. The cycle lives in the OnSale fields of
 * UserData, purchases in the "Buy<type>Success" keys of GameSaver, and the outcome in the static
 * members of SuperSaleManager. InitSuperSale stands for a map build and works out the status from
 * the stored clock, while StopSale ends an offer and starts its pause. Tests write a clock
 * position, move the engine clock and call InitSuperSale again to see the new status.
 */
#include "Common/SuperSaleManager.h"

#include <gtest/gtest.h>

#include <set>

#include "Common/GameSaver.h"
#include "Common/TimeManager.h"
#include "Common/UserDataLoader.h"
#include "GameDataFixture.h"
#include "engine/sys/Random.h"

using testsupport::GameDataTest;

namespace {

class SuperSaleManagerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
        // The manager's state is static and would otherwise carry over from the test before.
        SuperSaleManager::reset();
        // Level 5 is the first level with offers; the table below shows that level 4 gets none.
        UserData["Level"] = 5;
    }
    long long now() const { return TimeManager::now(); }
    // The fallback -99 differs from -1, the stored mark for "not running", so a missing field
    // cannot pass as a stopped clock.
    long long clock(const char* key) const { return UserData.integer(key, -99); }
    void later(double seconds) { engine::clock::advance(seconds); }
    void bought(int type) { GameSaver::saveInt("Buy" + std::to_string(type) + "Success", 1); }
    // An offer of `type` that started `ago` seconds back, with pause `wait`.
    void running(int type, long long ago, int wait = 90) {
        // Sets the four clock fields together, because InitSuperSale reads them as one state: a
        // running offer has a start time and no pause start. A negative `ago` puts the start into
        // the future.
        UserData["OnSaleType"] = type;
        UserData["OnSaleStartTM"] = static_cast<double>(now() - ago);
        UserData["OnSaleWaitStartTM"] = -1;
        UserData["OnSaleWaitTM"] = wait;
    }
    // The next run: the class state is new, the record and the keys stay.
    void nextRun() { SuperSaleManager::reset(); }
};

TEST_F(SuperSaleManagerTest, AFirstOfferIsTheNoAdsOrTheForeverOfferSavedWithItsClockAndPause) {
    std::set<long long> types, waits;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed makes each draw repeatable, and 40 seeds are enough for both types and all
        // three pauses to turn up in the sets below.
        engine::Random::seed(seed);
        UserDataLoader::init();
        UserData["Level"] = 5;
        nextRun();
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::status, "InSuperSale");
        EXPECT_FALSE(SuperSaleManager::displayed);
        types.insert(clock("OnSaleType"));
        waits.insert(clock("OnSaleWaitTM"));
        EXPECT_EQ(clock("OnSaleStartTM"), now());
        // The value must be on disk already, or a kill right after the map build would lose the
        // offer.
        EXPECT_EQ(onDisk("OnSaleType"), std::to_string(clock("OnSaleType")));
        EXPECT_EQ(onDisk("OnSaleWaitTM"), std::to_string(clock("OnSaleWaitTM")));
    }
    // 1001 is missing on purpose: a first offer is drawn from 1002 and 1003, while later ones may
    // also be 1001.
    EXPECT_EQ(types, (std::set<long long>{1002, 1003}));
    EXPECT_EQ(waits, (std::set<long long>{60, 90, 120}));
}

TEST_F(SuperSaleManagerTest, TheStateAtEachMapBuildFollowsTheClock) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> boughtTypes;
        // The clock: an offer that started `startAgo` s back (-1: none), a
        // pause that started `waitAgo` s back (-1: none), the pause.
        long long startAgo, waitAgo;
        int wait;
        const char* status;
        bool newOffer;
    };
    // The borders are strict. With a pause of 90, an offer that began 10890 seconds ago is still
    // in its pause, and one that began 10891 seconds ago gives way to a new one. A countdown that
    // ended the offer stores the pause start instead, and then the pause is measured from there:
    // 120 seconds still wait, 121 do not.
    const Case cases[] = {
        {"below the start level", 4, {}, -1, -1, 90, "NoSuperSale", false},
        {"all three bought", 9, {1001, 1002, 1003}, 100, -1, 90, "NoSuperSale", false},
        {"a beginner offer in its last second", 5, {}, 10799, -1, 90, "InSuperSale", false},
        {"over, exactly the pause past its end", 5, {}, 10800 + 90, -1, 90, "NoSuperSale", false},
        {"over, a second more", 5, {}, 10800 + 91, -1, 90, "InSuperSale", true},
        {"ended by the countdown, exactly the pause since", 5, {}, -1, 120, 120, "NoSuperSale", false},
        {"ended by the countdown, a second more", 5, {}, -1, 121, 120, "InSuperSale", true},
        {"ended by a purchase, within its pause", 5, {1002}, -1, 30, 60, "NoSuperSale", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDataLoader::init();
        // Clears the purchases of the case before, since they are kept under their own keys beside
        // the record.
        for (int t : {1001, 1002, 1003}) GameSaver::saveInt("Buy" + std::to_string(t) + "Success", 0);
        for (int t : c.boughtTypes) bought(t);
        nextRun();
        UserData["Level"] = c.level;
        UserData["OnSaleType"] = 1003;
        UserData["OnSaleStartTM"] = c.startAgo < 0 ? -1.0 : static_cast<double>(now() - c.startAgo);
        UserData["OnSaleWaitStartTM"] = c.waitAgo < 0 ? -1.0 : static_cast<double>(now() - c.waitAgo);
        UserData["OnSaleWaitTM"] = c.wait;
        const long long startBefore = clock("OnSaleStartTM");
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::status, c.status);
        // A new offer shows as a start time that has moved to now. In the case "over, a second
        // more" it goes from now - 10891 to now; in the cases without a new offer it keeps its old
        // value.
        EXPECT_EQ(clock("OnSaleStartTM") == now() && startBefore != now(), c.newOffer);
    }
}

TEST_F(SuperSaleManagerTest, EachBeginnerOfferRunsThreeHoursThenItsPauseThenTheNextComes) {
    for (int type : {1001, 1002, 1003}) {
        SCOPED_TRACE(type);
        UserDataLoader::init();
        UserData["Level"] = 5;
        nextRun();
        // The pause is set to 60 rather than drawn, so the checks at 60 and 61 seconds after
        // StopSale hit its border exactly.
        running(type, 0, 60);
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::GetSuperRemainTM(), 10800);
        later(10799);
        EXPECT_EQ(SuperSaleManager::GetSuperRemainTM(), 1);
        later(1);
        EXPECT_EQ(SuperSaleManager::GetSuperRemainTM(), 0);
        // The map's countdown finds it up: the pause starts now.
        SuperSaleManager::StopSale();
        EXPECT_EQ(clock("OnSaleStartTM"), -1);
        EXPECT_EQ(clock("OnSaleWaitStartTM"), now());
        EXPECT_EQ(onDisk("OnSaleWaitStartTM"), std::to_string(now()));
        EXPECT_EQ(SuperSaleManager::status, "InSuperSale") << "the status waits for the next map build";
        later(60);
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::status, "NoSuperSale");
        later(1);
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::status, "InSuperSale");
        EXPECT_EQ(clock("OnSaleStartTM"), now());
    }
}

TEST_F(SuperSaleManagerTest, ABoughtOfferNeverComesAgainAndWithAllBoughtTheSalesStopForGood) {
    running(1002, 10);
    bought(1002);
    std::set<long long> next;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::seed(seed);
        SuperSaleManager::StartNewSuperSale();
        next.insert(clock("OnSaleType"));
    }
    // The first pass starts from type 1002, which is bought; from then on the offer just replaced
    // stays a candidate, as long as it is not bought.
    EXPECT_EQ(next, (std::set<long long>{1001, 1003})) << "the offer that ended may come again, the bought one not";
    EXPECT_EQ(SuperSaleManager::candidates(), (std::vector<int>{1001, 1003}));

    bought(1001);
    bought(1003);
    // With no candidate left, StartNewSuperSale must not touch the clock. The five seconds that
    // follow make a rewritten start time visible.
    const long long start = clock("OnSaleStartTM");
    later(5);
    SuperSaleManager::StartNewSuperSale();
    EXPECT_EQ(SuperSaleManager::status, "NoSuperSale");
    EXPECT_EQ(clock("OnSaleStartTM"), start) << "nothing is saved";
    for (int run = 0; run < 2; ++run) {
        nextRun();
        // Both clocks are cleared, so no running offer or pause can explain the status: the three
        // purchases alone keep the sales off.
        UserData["OnSaleStartTM"] = -1;
        UserData["OnSaleWaitStartTM"] = -1;
        SuperSaleManager::InitSuperSale();
        EXPECT_EQ(SuperSaleManager::status, "NoSuperSale");
        EXPECT_TRUE(SuperSaleManager::CheckDiscountItemSaleOver());
    }
}

TEST_F(SuperSaleManagerTest, ProductIdsAndPricesByOffer) {
    EXPECT_EQ(SuperSaleManager::GetSuperSalePrice(1001), 1);
    EXPECT_EQ(SuperSaleManager::GetSuperSalePrice(1002), std::nullopt);
    EXPECT_EQ(SuperSaleManager::GetSuperSalePrice(1003), std::nullopt);
    EXPECT_EQ(SuperSaleManager::GetSuperSalePrice(2019), 10);
    // On iPhone and iPad every offer is a product of its own.
    EXPECT_EQ(SuperSaleManager::GetIosSuperSaleProductId(1001), "com.qarn.Sunfizz.supersale1");
    EXPECT_EQ(SuperSaleManager::GetIosSuperSaleProductId(1002), "com.qarn.Sunfizz.supersale1002");
    EXPECT_EQ(SuperSaleManager::GetIosSuperSaleProductId(1003), "com.qarn.Sunfizz.supersale1003");
    EXPECT_EQ(SuperSaleManager::GetIosSuperSaleProductId(2013), "com.qarn.Sunfizz.supersale5");
    EXPECT_EQ(SuperSaleManager::GetIosSuperSaleProductId(7), std::nullopt);
}

TEST_F(SuperSaleManagerTest, TheValueProbeStartsAfresh) {
    UserData["OnSaleProbeCount"] = 7;
    UserData["OnSaleProbeTotal"] = 0;
    SuperSaleManager::StartNormalValueProbe();
    EXPECT_EQ(clock("OnSaleProbeCount"), 0);
    EXPECT_EQ(clock("OnSaleProbeTotal"), 2);
}

TEST_F(SuperSaleManagerTest, ADamagedClockIsMendedAndTheSaleGoesOn) {
    // A type no offer has: the clock starts again with a first offer.
    running(1005, 10);
    SuperSaleManager::InitSuperSale();
    EXPECT_EQ(SuperSaleManager::status, "InSuperSale");
    EXPECT_TRUE(clock("OnSaleType") == 1002 || clock("OnSaleType") == 1003);
    EXPECT_EQ(clock("OnSaleStartTM"), now());

    // A start ahead of the device's time: the offer runs from now, three
    // hours and no more.
    running(1001, -5000);
    SuperSaleManager::InitSuperSale();
    EXPECT_EQ(SuperSaleManager::status, "InSuperSale");
    EXPECT_EQ(SuperSaleManager::GetSuperRemainTM(), 10800);

    // A pause of a length never drawn: drawn again.
    running(1001, 20000, -1);
    SuperSaleManager::InitSuperSale();
    EXPECT_GE(clock("OnSaleWaitTM"), 60);
    EXPECT_LE(clock("OnSaleWaitTM"), 120);
    EXPECT_EQ(SuperSaleManager::status, "InSuperSale") << "long past its pause: a new offer";
}

}  // namespace
