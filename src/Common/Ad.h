#pragma once
// Ads, through the native ad manager ADManager (Android only). The network
// asked first comes from Config at each call: rewardFirstCheck for rewarded
// videos, interstitialFirstCheck for interstitials; "unity" puts Unity
// first, anything else (also no value, before the account service has
// answered) Google. Nothing ready does not stop a show: the last network,
// Facebook, is called without asking. Callers offer a video only when
// isVideoAdAvailable() is true.
//
// On the other platforms every operation does nothing, except that a
// rewarded video grants its reward at once.

#include <functional>
#include <optional>

#include "Lib/Value.h"

// The placement number sent with an interstitial.
namespace InterstitialPlace {
inline constexpr int BuyLifeDlgClose = 1;
inline constexpr int BuyDiamondDlgClose = 2;
inline constexpr int EnterDlgCancel = 3;
inline constexpr int NextLevel = 4;
inline constexpr int AddMoveDlgClose = 5;
}  // namespace InterstitialPlace

// The placement number sent with a rewarded video.
namespace RewardVideoPlace {
inline constexpr int Life = 1;
inline constexpr int StartBooster = 2;
inline constexpr int Lottery = 3;
inline constexpr int FreeDiamond = 4;
}  // namespace RewardVideoPlace

namespace Ad {

// Rewarded-video readiness of one network; interstitial readiness of Google
// and Unity. Android: the native answer (false when the call fails, nothing
// when it is no boolean). Elsewhere nothing.
std::optional<bool> isGoogleAdAvailable();
std::optional<bool> isUnityAdAvailable();
std::optional<bool> isFacebookAdAvailable();
std::optional<bool> isIntertitialReady();
std::optional<bool> isUnityInterstitialReady();
// Android: whether Google, Unity or Facebook has a rewarded video (asked in
// that order, up to the first yes). Elsewhere nothing.
std::optional<bool> isVideoAdAvailable();

// "Lottery": the prize wheel's video cool-down has passed; "NoLife": the
// out-of-lives video's has; the number 3: true; anything else false.
bool isRewardVideoCDTimeReached(const Value& kind);

// Nothing once the player removed ads (BuyNoads of UserData).
void ShowInterstitial(int placement);
// onReward runs once when the native layer reports the reward earned; a
// second report runs nothing. It may come after the asking dialog is gone:
// hand a Handler, or a closure that holds its dialog weakly. Not on Android,
// onReward runs at once. Ads removed or not, videos play.
void ShowRewardVideo(std::function<void()> onReward, int placement);

// Android, unless ads were removed: the bottom banner, or (bottom false) the
// top one where the frame is tall enough. Answers true when shown, false
// when the native call failed or the top banner cannot be shown, nothing
// when nothing was asked.
std::optional<bool> ShowBanner(bool bottom = false);
void HideBanner(bool bottom = false);
// The frame's height over its width is at least 56/27 (19.5:9 is; 16:9 and
// 18:9 are not).
bool CanShowTopBanner();

void showNativeAd();
void closeNativeAd();
// Tells the native ad layer whether ads were removed.
void setJbuyNoAds(bool flag);
// The app-open video.
void showOpenAd();

// Offers that never show anything on any platform; onReward never runs.
void displayAdmobInterstitialAd(bool flag);
void doDisplayAdmobInterstitialAd();
void displayRewardVideoAd(const Value& kind, const std::function<void()>& onReward);

}  // namespace Ad
