// The `test` ad backend: every ad loads, at once or on the next Update, and a rewarded video lasts one second.
#include "platform/ads/TestAds.h"

namespace eng {

void TestAds::LoadInterstitial()
{
    Record("LoadInterstitial");
    mInterstitialReady = true;
}

void TestAds::ShowInterstitial()
{
    if (!mInterstitialReady) {
        Record("ShowInterstitial", "skipped");
        Log("ShowInterstitial skipped: no interstitial ready");
        return;
    }
    mInterstitialReady = false;
    Record("ShowInterstitial", "shown");
}

void TestAds::LoadBanner(BannerSize inSize, BannerPosition inPosition)
{
    Record("LoadBanner", std::string(ToString(inSize)) + " " + ToString(inPosition));
    PostBannerEvent([this] { Deliver(BannerLoaded()); });
}

void TestAds::ShowRewardedVideo()
{
    if (mVideoShowing) {
        Record("ShowRewardedVideo", "skipped");
        Log("ShowRewardedVideo skipped: a rewarded video is already showing");
        Post(0.0, [this] {
            Deliver(RewardedVideoShowFailed(), AdError{cAdErrorAlreadyShowing, "a rewarded video is already showing"});
        });
        return;
    }
    mVideoShowing = true;
    Record("ShowRewardedVideo", "shown");
    Post(0.0, [this] { Deliver(RewardedVideoOpened()); });
    Post(cRewardedVideoLength, [this] { Deliver(RewardedVideoRewarded()); });
    // Free again before the close handlers run, so they can show the next video.
    Post(cRewardedVideoLength, [this] {
        mVideoShowing = false;
        Deliver(RewardedVideoClosed());
    });
}

} // namespace eng
