// The `test` backend: interstitials ready at once, banners loaded on the next Update, one-second rewarded videos.
#include "AdsProbe.h"

#include "platform/ads/TestAds.h"

namespace {

using eng::BannerPosition;
using eng::BannerSize;
using Heard = std::vector<std::string>;

struct TestAdsTest : ::testing::Test {
    AdsProbe probe{"test"};
    eng::Ads& ads = *probe.ads;
};

TEST_F(TestAdsTest, InterstitialIsReadyAtOnceAndUsedUpByAShow)
{
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.LoadInterstitial();
    EXPECT_TRUE(ads.IsInterstitialReady()); // no Update needed
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.Update(1.0);
    EXPECT_FALSE(ads.IsInterstitialReady()); // time alone does not reload it
    ads.ShowInterstitial();
    ads.LoadInterstitial();
    ads.LoadInterstitial();
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady());

    EXPECT_EQ(probe.Calls(),
        (Heard{"LoadInterstitial", "ShowInterstitial shown", "ShowInterstitial skipped", "LoadInterstitial", "LoadInterstitial",
            "ShowInterstitial shown"}));
    ASSERT_EQ(probe.log.size(), 1u);
    EXPECT_NE(probe.log[0].find("skipped"), std::string::npos);
    EXPECT_TRUE(probe.Take().empty());
}

TEST_F(TestAdsTest, EveryBannerLoadIsAnswered)
{
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads.Update(0.1);
    ads.HideBanner();
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    ads.Update(0.2);
    EXPECT_EQ(probe.Take(), (Heard{"BannerLoaded", "BannerLoaded"}));
    EXPECT_EQ(probe.Calls(), (Heard{"LoadBanner Standard Top", "HideBanner", "LoadBanner Standard Bottom"}));
}

struct VideoStep {
    double now;
    Heard heard;
};

TEST_F(TestAdsTest, RewardedVideoOpensAtOnceAndPaysOneSecondAfterItsShow)
{
    ads.Update(10.0);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    EXPECT_TRUE(probe.Take().empty());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    const VideoStep steps[] = {
        {10.0 + 1.0 / 60.0, {"RewardedVideoOpened"}},
        {10.5, {}},
        {10.999, {}},
        {11.0, {"RewardedVideoRewarded", "RewardedVideoClosed"}},
        {12.5, {}},
    };
    for (const VideoStep& step : steps) {
        ads.Update(step.now);
        EXPECT_EQ(probe.Take(), step.heard) << "at " << step.now;
    }
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(probe.Calls(), (Heard{"ShowRewardedVideo shown"}));
}

TEST_F(TestAdsTest, RewardedVideoOverALateFrameDeliversEverythingInOrder)
{
    ads.ShowRewardedVideo(); // before any Update: counts from time 0
    ads.Update(0.999);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened"}));
    ads.Update(3.0);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoRewarded", "RewardedVideoClosed"}));
}

TEST_F(TestAdsTest, SecondShowDuringAVideoFailsAndLeavesTheFirstAlone)
{
    ads.ShowRewardedVideo();
    ads.Update(0.5);
    ads.ShowRewardedVideo();
    ads.Update(0.6);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened", "RewardedVideoShowFailed: 2 a rewarded video is already showing"}));
    ads.Update(eng::TestAds::cRewardedVideoLength);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoRewarded", "RewardedVideoClosed"}));
    EXPECT_EQ(probe.Calls(), (Heard{"ShowRewardedVideo shown", "ShowRewardedVideo skipped"}));
}

TEST_F(TestAdsTest, CloseHandlerMayShowTheNextVideo)
{
    int shows = 0;
    ads.RewardedVideoClosed().Subscribe([&] {
        if (++shows < 2)
            ads.ShowRewardedVideo();
    });
    ads.ShowRewardedVideo();
    ads.Update(1.0);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened", "RewardedVideoRewarded", "RewardedVideoClosed"}));
    ads.Update(1.5);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened"}));
    ads.Update(1.999);
    EXPECT_TRUE(probe.Take().empty());
    ads.Update(2.0);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoRewarded", "RewardedVideoClosed"}));
    EXPECT_EQ(probe.Calls(), (Heard{"ShowRewardedVideo shown", "ShowRewardedVideo shown"}));
    EXPECT_DOUBLE_EQ(ads.Records()[1].time, 1.0);
}

TEST_F(TestAdsTest, OpenHandlerMayUnsubscribeTheRewardHandler)
{
    int rewards = 0;
    const eng::AdSubscription reward = ads.RewardedVideoRewarded().Subscribe([&] { ++rewards; });
    ads.RewardedVideoOpened().Subscribe([&] { ads.RewardedVideoRewarded().Unsubscribe(reward); });
    ads.ShowRewardedVideo();
    ads.Update(2.0); // opened and rewarded in the same Update
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened", "RewardedVideoRewarded", "RewardedVideoClosed"}));
}

TEST_F(TestAdsTest, MixedCallsAreRecordedInCallOrderWithTheirTimes)
{
    ads.Update(0.25);
    ads.Init("abcdef01");
    ads.LoadInterstitial();
    ads.Update(1.25);
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads.OnApplicationPause(true);
    ads.Update(2.0);
    ads.OnApplicationPause(false);
    ads.ShowInterstitial();
    ads.ShowRewardedVideo();
    ads.DestroyBanner();

    const Heard calls{"Init app key of 8 characters", "LoadInterstitial", "LoadBanner Standard Top", "OnApplicationPause paused",
        "OnApplicationPause resumed", "ShowInterstitial shown", "ShowRewardedVideo shown", "DestroyBanner"};
    const double times[] = {0.25, 0.25, 1.25, 1.25, 2.0, 2.0, 2.0, 2.0};
    EXPECT_EQ(probe.Calls(), calls);
    const auto records = ads.Records();
    ASSERT_EQ(records.size(), std::size(times));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_DOUBLE_EQ(records[i].time, times[i]) << records[i].call;
}

} // namespace
