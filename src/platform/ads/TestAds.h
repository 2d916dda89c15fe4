// The `test` ad backend: every ad loads, at once or on the next Update, and a rewarded video lasts one second.
#pragma once

#include "platform/ads/AdsBackend.h"

namespace eng {

class TestAds final : public AdsBackend {
public:
    // Unscaled seconds from a rewarded video's show to its reward and close.
    static constexpr double cRewardedVideoLength = 1.0;

    explicit TestAds(AdsLogFn inLog)
        : AdsBackend("test", std::move(inLog))
    {
    }

    // Ready as soon as LoadInterstitial returns; a show uses it up until the next load.
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return mInterstitialReady; }
    void ShowInterstitial() override;

    // BannerLoaded on the next Update.
    void LoadBanner(BannerSize inSize, BannerPosition inPosition) override;

    // Available whenever no video is on screen. A show delivers RewardedVideoOpened on the next Update,
    // then RewardedVideoRewarded and RewardedVideoClosed once cRewardedVideoLength has passed.
    bool IsRewardedVideoAvailable() override { return !mVideoShowing; }
    void ShowRewardedVideo() override;

private:
    bool mInterstitialReady = false;
    bool mVideoShowing = false;
};

} // namespace eng
