// The `none` ad backend: nothing is ever ready, loads fail on the next Update, shows are skipped.
#pragma once

#include "platform/ads/AdsBackend.h"

namespace eng {

class NoneAds final : public AdsBackend {
public:
    explicit NoneAds(AdsLogFn inLog)
        : AdsBackend("none", std::move(inLog))
    {
    }

    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override;

    void LoadBanner(BannerSize inSize, BannerPosition inPosition) override;

    bool IsRewardedVideoAvailable() override { return false; }
    // Reports RewardedVideoShowFailed on the next Update, as an SDK with no fill would.
    void ShowRewardedVideo() override;
};

} // namespace eng
