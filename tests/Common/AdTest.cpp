/*
 * Checks which native ad calls Ad makes and what it does with their answers. asPlatform chooses
 * the platform and scripts a reply for each native method, a test calls Ad, and the recorded calls
 * show what reached the native side. Config supplies the network order, while UserData supplies
 * the removed-ads flag and the times of the last videos. Scripted callbacks arrive only as step
 * advances the frames.
 */
#include <gtest/gtest.h>

#include "Common/Ad.h"
#include "ServicesFixture.h"

using engine::Platform;
using nlohmann::json;

namespace {

class Ads : public testsupport::ServicesTest {
protected:
    // Android with these networks ready (rewarded videos and interstitials).
    void androidWithReady(bool google, bool unity, bool facebook = false) {
        // Scripting the platform anew also starts a fresh call record, which the tests rely on
        // when they call this more than once. Facebook has no scripted answer for interstitials.
        asPlatform(Platform::Android, {
            {"ADManager.IsRewardVideoLoaded", {{"result", google}}},
            {"ADManager.IsUnityAdAvailable", {{"result", unity}}},
            {"ADManager.isFacebookAdAvailable", {{"result", facebook}}},
            {"ADManager.isInterstitialReady", {{"result", google}}},
            {"ADManager.isUnityInterstitialReady", {{"result", unity}}},
        });
    }

    // The one show call made (readiness questions left out), with its placement.
    std::pair<std::string, int> shown() {
        std::vector<std::pair<std::string, int>> shows;
        for (const auto& c : engine::native::recordedCalls()) {
            // "()Z" is the JNI signature of a method that takes nothing and returns a boolean,
            // which is the shape of the readiness questions.
            if (c.signature == "()Z") continue;
            // The placement is the last argument; -1 stands for a call with no arguments or with a
            // last one that is no integer.
            shows.emplace_back(c.method, c.args.empty() ? -1 : c.args.back().asInt().value_or(-1));
        }
        // A fatal ASSERT can not be used in a function that returns a value, so the test goes on
        // after a failure and the next line must guard against an empty list.
        EXPECT_EQ(shows.size(), 1u);
        return shows.empty() ? std::pair<std::string, int>{} : shows.front();
    }
};

}  // namespace

// The preferred network shows if it is ready, else the other of Google and Unity. Facebook comes
// last and is shown without being ready: with both others false its video is still called,
// although its own answer is false too.
TEST_F(Ads, TheFirstReadyNetworkInTheConfiguredOrderShows) {
    struct Case {
        Value order;  // rewardFirstCheck and interstitialFirstCheck
        bool google, unity;
        const char* video;
        const char* interstitial;
    } cases[] = {
        // Before the account service has answered there is no order: Google first.
        {Value(), true, true, "ShowRewardVideo", "showInterstitial"},
        {Value(), false, true, "showUnityRewardAd", "showUnityIntersititialAD"},
        {"google", true, true, "ShowRewardVideo", "showInterstitial"},
        {"google", false, false, "ShowFaceBookRewardAd", "ShowFaceBookIntersitialAd"},
        {"unity", true, true, "showUnityRewardAd", "showUnityIntersititialAD"},
        {"unity", true, false, "ShowRewardVideo", "showInterstitial"},
        {"unity", false, false, "ShowFaceBookRewardAd", "ShowFaceBookIntersitialAd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.describe() + (c.google ? " google" : "") + (c.unity ? " unity" : ""));
        // Videos and interstitials read separate keys; both get the same order so that one table
        // serves for the two.
        Config["rewardFirstCheck"] = c.order;
        Config["interstitialFirstCheck"] = c.order;

        androidWithReady(c.google, c.unity);
        Ad::ShowRewardVideo([] {}, RewardVideoPlace::Lottery);
        EXPECT_EQ(shown(), std::make_pair(std::string(c.video), RewardVideoPlace::Lottery));

        // Scripted again so that the video's show call is gone from the record; shown() accepts
        // exactly one.
        androidWithReady(c.google, c.unity);
        Ad::ShowInterstitial(InterstitialPlace::NextLevel);
        EXPECT_EQ(shown(), std::make_pair(std::string(c.interstitial), InterstitialPlace::NextLevel));
    }
}

TEST_F(Ads, ARewardedVideoRewardsOnceWhenTheNativeLayerSaysSo) {
    // The native side reports twice for one video, after 3 frames and again after 5, to prove that
    // the second report is ignored.
    asPlatform(Platform::Android, {
        {"ADManager.IsRewardVideoLoaded", {{"result", true}}},
        {"ADManager.ShowRewardVideo", {{"callbacks", {{{"afterFrames", 3}}, {{"afterFrames", 5}, {"text", "again"}}}}}},
    });
    int rewards = 0;
    Ad::ShowRewardVideo([&] { ++rewards; }, RewardVideoPlace::Life);
    auto call = callsTo("ADManager.ShowRewardVideo");
    ASSERT_EQ(call.size(), 1u);
    // Two integers and no result: the callback travels as an integer handle, followed by the
    // placement.
    EXPECT_EQ(call[0].signature, "(II)V");
    EXPECT_TRUE(call[0].args[0].isCallback());
    EXPECT_EQ(rewards, 0) << "the reward waits for the native layer";
    step(3);
    EXPECT_EQ(rewards, 1);
    // Brings the total to 8 frames, well past the second report at frame 5.
    step(5);
    EXPECT_EQ(rewards, 1) << "a second report grants nothing more";
    // Nothing is left waiting, so the second report did arrive and was dropped, rather than being
    // still on its way.
    EXPECT_EQ(engine::native::pendingCallbacks(), 0u);
}

TEST_F(Ads, OffAndroidAVideoRewardsAtOnceAndNothingIsReady) {
    for (Platform p : {Platform::iPhone, Platform::iPad, Platform::Mac, Platform::Windows}) {
        SCOPED_TRACE(engine::platformName(p));
        // The native side would answer yes here, so an empty answer below shows that the platform
        // is checked before any call is made.
        asPlatform(p, {{"ADManager.IsRewardVideoLoaded", {{"result", true}}}});
        int rewards = 0;
        Ad::ShowRewardVideo([&] { ++rewards; }, RewardVideoPlace::FreeDiamond);
        // The reward has run before the call returns; no frame is stepped.
        EXPECT_EQ(rewards, 1);
        Ad::ShowRewardVideo({}, RewardVideoPlace::FreeDiamond);  // no reward given: nothing to run
        Ad::ShowInterstitial(InterstitialPlace::BuyLifeDlgClose);
        // Empty means that the question does not apply on this platform, which is different from
        // false, a call that failed.
        EXPECT_EQ(Ad::ShowBanner(true), std::nullopt);
        Ad::setJbuyNoAds(true);
        EXPECT_EQ(Ad::isVideoAdAvailable(), std::nullopt);
        EXPECT_EQ(Ad::isGoogleAdAvailable(), std::nullopt);
        EXPECT_EQ(Ad::isUnityInterstitialReady(), std::nullopt);
        EXPECT_TRUE(nativeCalls().empty());
    }
}

TEST_F(Ads, ReadinessIsTheNativeBooleanFalseOnFailureAndNothingForOtherAnswers) {
    asPlatform(Platform::Android, {
        {"ADManager.IsRewardVideoLoaded", {{"ok", false}}},
        {"ADManager.IsUnityAdAvailable", {{"result", "yes"}}},
        {"ADManager.isFacebookAdAvailable", {{"result", true}}},
    });
    // A call that fails counts as not ready, while an answer of the wrong type, such as the text
    // "yes", gives no answer at all.
    EXPECT_EQ(Ad::isGoogleAdAvailable(), false);
    EXPECT_EQ(Ad::isUnityAdAvailable(), std::nullopt);
    // Drops the two questions just asked, so that the list below holds only those of the combined
    // check.
    engine::native::clearRecordedCalls();
    // Neither the failed first answer nor the unusable second one ends the search; the third
    // network's yes decides it.
    EXPECT_EQ(Ad::isVideoAdAvailable(), true);
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"ADManager.IsRewardVideoLoaded", "ADManager.IsUnityAdAvailable",
                                                       "ADManager.isFacebookAdAvailable"}));
    androidWithReady(true, true, true);
    EXPECT_EQ(Ad::isVideoAdAvailable(), true);
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"ADManager.IsRewardVideoLoaded"}) << "stops at the first yes";
    androidWithReady(false, false, false);
    // Three plain refusals give false, not an empty answer.
    EXPECT_EQ(Ad::isVideoAdAvailable(), false);
}

TEST_F(Ads, RemovedAdsStopBannersAndInterstitialsButNotVideosOrHiding) {
    UserData.set("BuyNoads", true);
    // Google is ready, so the silence below comes from the removed-ads flag and not from a lack of
    // ads.
    androidWithReady(true, false);
    Ad::ShowInterstitial(InterstitialPlace::NextLevel);
    EXPECT_EQ(Ad::ShowBanner(true), std::nullopt);
    EXPECT_TRUE(nativeCalls().empty());

    Ad::ShowRewardVideo([] {}, RewardVideoPlace::StartBooster);
    EXPECT_EQ(shown().first, "ShowRewardVideo");

    androidWithReady(true, false);
    // Hiding has to work with ads removed, or a banner already up could not be taken down.
    Ad::HideBanner(true);
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"ADManager.hideBannerAd_Bottom"});
}

// The ratio is height over width, and the limit itself passes: 2240 / 1080 equals 56 / 27, about
// 2.074, while 2160 / 1080 is 2.0 and falls short.
TEST_F(Ads, TheTopBannerNeedsAFrameAtLeast56By27) {
    struct Case {
        engine::Size frame;
        bool tall;
    } cases[] = {
        {{720, 1280}, false},   // 16:9
        {{1080, 2160}, false},  // 18:9
        {{1080, 2240}, true},   // exactly 56:27
        {{1080, 2340}, true},   // 19.5:9
        {{1536, 2048}, false},  // 4:3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        // The engine is started again for each case because the answer depends on its frame size.
        startEngine(c.frame);
        EXPECT_EQ(Ad::CanShowTopBanner(), c.tall);

        asPlatform(Platform::Android, {{"ADManager.showBannerAd", json::object()}, {"ADManager.hideBannerAd", json::object()}});
        // On a frame that is too short the answer is false rather than empty, and neither showing
        // nor hiding reaches the native side.
        EXPECT_EQ(Ad::ShowBanner(), c.tall);
        Ad::HideBanner();
        using Calls = std::vector<std::string>;
        const Calls expected = c.tall ? Calls{"ADManager.showBannerAd", "ADManager.hideBannerAd"} : Calls{};
        EXPECT_EQ(nativeCalls(), expected);
    }
}

TEST_F(Ads, ABannerAnswersWhetherItsCallWorked) {
    // Passing true picks the bottom banner's own method, which has no frame condition here. A
    // failed call answers false; an empty scripted reply counts as success.
    asPlatform(Platform::Android, {{"ADManager.showBannerAd_Bottom", {{"ok", false}}}});
    EXPECT_EQ(Ad::ShowBanner(true), false);
    asPlatform(Platform::Android, {{"ADManager.showBannerAd_Bottom", json::object()}});
    EXPECT_EQ(Ad::ShowBanner(true), true);
}

TEST_F(Ads, TheOtherAdCallsReachTheirMethods) {
    asPlatform(Platform::Android);
    Ad::showNativeAd();
    Ad::closeNativeAd();
    Ad::setJbuyNoAds(true);
    Ad::showOpenAd();
    int rewards = 0;
    // These three make no native call, and the reward handed to the last one has still not run
    // after five frames.
    Ad::displayAdmobInterstitialAd(true);
    Ad::doDisplayAdmobInterstitialAd();
    Ad::displayRewardVideoAd("NoLife", [&] { ++rewards; });
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"ADManager.showNativeAd", "ADManager.closeNativeAd",
                                                       "ADManager.setBuyNoAds", "ADManager.showOpenVideo"}));
    auto buyNoAds = callsTo("ADManager.setBuyNoAds");
    EXPECT_EQ(buyNoAds[0].signature, "(Z)V");
    EXPECT_EQ(buyNoAds[0].args[0].asBool(), true);
    step(5);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, VideoCoolDowns) {
    // The limit is a day of 86400 seconds and is inclusive: one second less, as below, is refused.
    UserData.set("LotteryRewardVideoPlayTM", kNow - 86400);
    EXPECT_TRUE(Ad::isRewardVideoCDTimeReached("Lottery")) << "exactly a day counts";
    UserData.set("LotteryRewardVideoPlayTM", kNow - 86399);
    EXPECT_FALSE(Ad::isRewardVideoCDTimeReached("Lottery"));
    // A stored time of -1 counts as reached.
    UserData.set("LifeUseupRewardVideoPlayTM", -1);
    EXPECT_TRUE(Ad::isRewardVideoCDTimeReached("NoLife"));
    // A place may be given as a number as well as by name. Type matters: 3 passes, but the text
    // "3" does not, and neither does an unknown number or an empty value.
    EXPECT_TRUE(Ad::isRewardVideoCDTimeReached(3));
    EXPECT_FALSE(Ad::isRewardVideoCDTimeReached(4));
    EXPECT_FALSE(Ad::isRewardVideoCDTimeReached("3"));
    EXPECT_FALSE(Ad::isRewardVideoCDTimeReached(Value()));
}
