/*
 * Turns the game's ad requests into calls on one native Android class. For an interstitial or a
 * rewarded video, firstReady asks the networks in the configured order and answers with the name
 * of the native method, which adCall then invokes. Readiness has three answers, yes, no and
 * nothing, so it is compared with true and nothing counts as not ready. Purchases in UserData hold
 * back interstitials and banners but not rewarded videos. Settings and purchases are read anew at
 * each request, so a change takes effect at the next one.
 */
#include "Common/Ad.h"

#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/NativeBridge.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"
#include "engine/sys/Clock.h"

namespace Ad {

namespace {

const char* const kShowFailed = "ShowInterstitial-->error";
const char* const kBannerFailed = "ShowBanner--> error";
const char* const kNativeAdFailed = "showNativeAd-->error";

std::optional<bool> readiness(const char* method) {
    if (!isAndroid()) return std::nullopt;
    return androidBool(callAndroid(AndroidADManagerClass, method, "()Z"));
}

// A missing or non-text setting gives false, which puts Google first.
bool unityFirst(const char* orderKey) {
    const Value& order = Config.get(orderKey);
    return order.isText() && order.text() == "unity";
}

bool adsRemoved() { return UserData.get("BuyNoads").isTrue(); }

// The default failure text is the native ad's, so the other kinds of ad pass their own.
void adCall(const char* method, const char* signature = "()V", std::vector<engine::NativeValue> args = {},
            const char* failure = kNativeAdFailed) {
    if (isAndroid()) callAndroid(AndroidADManagerClass, method, signature, std::move(args), failure);
}

// A network's readiness question and its show method.
struct Network {
    // A function, not an answer already fetched, so the second network is asked only when the
    // first is not ready.
    std::optional<bool> (*ready)();
    const char* show;
};

// The show method of the first ready network, Unity or Google first as
// orderKey of Config says; Facebook's when neither is ready.
const char* firstReady(const char* orderKey, Network google, Network unity, const char* facebook) {
    const bool unityLeads = unityFirst(orderKey);
    const Network& first = unityLeads ? unity : google;
    const Network& second = unityLeads ? google : unity;
    // With "unity" configured, Unity not ready and Google ready, the first test fails and the
    // second returns Google's method.
    if (first.ready() == true) return first.show;
    if (second.ready() == true) return second.show;
    return facebook;
}

}  // namespace

std::optional<bool> isGoogleAdAvailable() { return readiness("IsRewardVideoLoaded"); }
std::optional<bool> isUnityAdAvailable() { return readiness("IsUnityAdAvailable"); }
std::optional<bool> isFacebookAdAvailable() { return readiness("isFacebookAdAvailable"); }
std::optional<bool> isIntertitialReady() { return readiness("isInterstitialReady"); }
std::optional<bool> isUnityInterstitialReady() { return readiness("isUnityInterstitialReady"); }

std::optional<bool> isVideoAdAvailable() {
    if (!isAndroid()) return std::nullopt;
    // On Android the answer is a plain yes or no: a network that answers nothing counts as no.
    return isGoogleAdAvailable() == true || isUnityAdAvailable() == true || isFacebookAdAvailable() == true;
}

bool isRewardVideoCDTimeReached(const Value& kind) {
    auto passed = [](const char* playTime, const char* coolDown) {
        // An unset time stamp is -1: long enough ago.
        double last = UserData.get(playTime).number(-1);
        // Both sides are in the clock's unit. With a last play at 1000 and a cool-down of 600,
        // 1500 is too early and 1600 is just enough.
        return engine::clock::now() - last >= Config.num(coolDown);
    };
    if (kind.isText() && kind.text() == "Lottery")
        return passed("LotteryRewardVideoPlayTM", "LOTTERY_REWARD_VIDEO_AD_CDTM");
    if (kind.isText() && kind.text() == "NoLife")
        return passed("LifeUseupRewardVideoPlayTM", "LIFEUSEUP_REWARD_VIDEO_AD_CDTM");
    // This kind has no cool-down: neither the clock nor the settings are read.
    return kind.isNumber() && kind.number() == 3;
}

void ShowInterstitial(int placement) {
    if (adsRemoved() || !isAndroid()) return;
    // Whichever method is chosen gets the same "(I)V" call below, so a network added here needs a
    // show method that takes just the placement.
    const char* method = firstReady("interstitialFirstCheck", {isIntertitialReady, "showInterstitial"},
                                    {isUnityInterstitialReady, "showUnityIntersititialAD"},
                                    "ShowFaceBookIntersitialAd");
    adCall(method, "(I)V", {placement}, kShowFailed);
}

void ShowRewardVideo(std::function<void()> onReward, int placement) {
    if (!isAndroid()) {
        if (onReward) onReward();
        return;
    }
    // Registered before the show call, so the native side has its number from the start. The
    // reported text is not read: the report itself grants the reward.
    auto callback = onceCallback([onReward = std::move(onReward)](const std::string&) {
        if (onReward) onReward();
    });
    const char* method = firstReady("rewardFirstCheck", {isGoogleAdAvailable, "ShowRewardVideo"},
                                    {isUnityAdAvailable, "showUnityRewardAd"}, "ShowFaceBookRewardAd");
    // All three show methods must take the callback number first and the placement second.
    adCall(method, "(II)V", {callback, placement}, kShowFailed);
}

std::optional<bool> ShowBanner(bool bottom) {
    // The remove-banner item takes the banners away as well.
    if (!isAndroid() || adsRemoved() || UserData.get("BuyNoBanner").isTrue()) return std::nullopt;
    // Calls the bridge directly, not through adCall, because the caller needs to know whether the
    // call went through.
    if (bottom) return callAndroid(AndroidADManagerClass, "showBannerAd_Bottom", "()V", {}, kBannerFailed).ok;
    if (!CanShowTopBanner()) return false;
    return callAndroid(AndroidADManagerClass, "showBannerAd", "()V", {}, kBannerFailed).ok;
}

// Purchases are not asked here, so a banner that was up when ads were bought can still be taken
// down.
void HideBanner(bool bottom) {
    if (bottom) adCall("hideBannerAd_Bottom", "()V", {}, kBannerFailed);
    else if (CanShowTopBanner()) adCall("hideBannerAd", "()V", {}, kBannerFailed);
}

bool CanShowTopBanner() {
    auto& d = engine::Director::instance();
    // Before there is a view, the configured frame size stands in for the real one.
    engine::Size frame = d.getView() ? d.getView()->getFrameSize() : d.displayConfig().frameSize;
    // Guards the division below; a frame without width gets no top banner.
    if (frame.width <= 0) return false;
    // Divided as doubles, so the limit itself passes: 2240 by 1080 is exactly 56/27, while 2160 by
    // 1080 gives 2.0 and fails.
    return static_cast<double>(frame.height) / frame.width >= 56.0 / 27.0;
}

void showNativeAd() { adCall("showNativeAd"); }
void closeNativeAd() { adCall("closeNativeAd"); }
void setJbuyNoAds(bool flag) { adCall("setBuyNoAds", "(Z)V", {flag}); }
void showOpenAd() { adCall("showOpenVideo"); }

void displayAdmobInterstitialAd(bool) {}
void doDisplayAdmobInterstitialAd() {}
void displayRewardVideoAd(const Value&, const std::function<void()>&) {}

}  // namespace Ad
