// The `none` ad backend: nothing is ever ready, loads fail on the next Update, shows are skipped.
#include "platform/ads/NoneAds.h"

namespace eng {

namespace {
AdError NoBackend() { return AdError{cAdErrorNoBackend, "no ad backend"}; }
} // namespace

void NoneAds::LoadInterstitial() { Record("LoadInterstitial"); }

void NoneAds::ShowInterstitial()
{
    Record("ShowInterstitial", "skipped");
    Log("ShowInterstitial skipped: no interstitial ready");
}

void NoneAds::LoadBanner(BannerSize inSize, BannerPosition inPosition)
{
    Record("LoadBanner", std::string(ToString(inSize)) + " " + ToString(inPosition));
    PostBannerEvent([this] { Deliver(BannerLoadFailed(), NoBackend()); });
}

void NoneAds::ShowRewardedVideo()
{
    Record("ShowRewardedVideo", "skipped");
    Log("ShowRewardedVideo skipped: no rewarded video available");
    Post(0.0, [this] { Deliver(RewardedVideoShowFailed(), NoBackend()); });
}

} // namespace eng
