// The advertising SDK as the game sees it: set-up, interstitial, banner and rewarded video, with events.
// This folder is bg_ads: this interface and its records (AdEvent, AdError, AdRecord), the backends behind
// AdsBackend.h (NoneAds, TestAds, HouseAds) and the banner's placement (BannerLayout); the app picks one with --ads.
#pragma once

#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRecord.h"
#include "platform/ads/BannerLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Main thread only. Events are queued by the calls that cause them and delivered by Update, in order,
// never from inside the call itself; a handler may call the SDK or (un)subscribe safely.
class Ads {
public:
    virtual ~Ads() = default;

    // Set-up.
    virtual void SetClientSideCallbacks(bool inOn) = 0; // recorded; events always arrive through Update
    virtual std::string GetAdvertiserId() = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string GetPluginVersion() = 0; // the version string the SDK reports about itself
    virtual void Init(const std::string& inAppKey) = 0; // the key is never logged or recorded
    virtual void OnApplicationPause(bool inPaused) = 0;

    // Interstitial: polled, no events.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0; // not ready: recorded and logged as skipped

    // Banner.
    virtual void LoadBanner(BannerSize inSize, BannerPosition inPosition) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0; // also drops a load that has not reported yet
    // How far down from the screen's top a banner covers it now, in canvas units (0 when none is drawn there),
    // so a screen can keep its top row in sight.
    virtual float BannerTopInset() const { return 0.0f; }

    // True while an interstitial or a rewarded video covers the screen: the back key is the ad's then, not the
    // screen's under it.
    virtual bool CoversScreen() const { return false; }

    // Rewarded video.
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    // Called by the engine once per frame with unscaled time; delivers the events that are due.
    virtual void Update(double inUnscaledNow) = 0;

    // Every request and show so far, in call order (queries and Update are not recorded).
    virtual std::vector<AdRecord> Records() const = 0;

    // Events.
    AdEvent<>& BannerLoaded() { return mBannerLoaded; }
    AdEvent<const AdError&>& BannerLoadFailed() { return mBannerLoadFailed; }
    AdEvent<>& BannerClicked() { return mBannerClicked; }
    AdEvent<>& BannerScreenPresented() { return mBannerScreenPresented; }
    AdEvent<>& BannerScreenDismissed() { return mBannerScreenDismissed; }
    AdEvent<>& BannerLeftApplication() { return mBannerLeftApplication; }

    AdEvent<>& RewardedVideoOpened() { return mRewardedVideoOpened; }
    AdEvent<>& RewardedVideoRewarded() { return mRewardedVideoRewarded; }
    AdEvent<>& RewardedVideoClosed() { return mRewardedVideoClosed; }
    AdEvent<const AdError&>& RewardedVideoShowFailed() { return mRewardedVideoShowFailed; }

private:
    AdEvent<> mBannerLoaded{"BannerLoaded"};
    AdEvent<const AdError&> mBannerLoadFailed{"BannerLoadFailed"};
    AdEvent<> mBannerClicked{"BannerClicked"};
    AdEvent<> mBannerScreenPresented{"BannerScreenPresented"};
    AdEvent<> mBannerScreenDismissed{"BannerScreenDismissed"};
    AdEvent<> mBannerLeftApplication{"BannerLeftApplication"};

    AdEvent<> mRewardedVideoOpened{"RewardedVideoOpened"};
    AdEvent<> mRewardedVideoRewarded{"RewardedVideoRewarded"};
    AdEvent<> mRewardedVideoClosed{"RewardedVideoClosed"};
    AdEvent<const AdError&> mRewardedVideoShowFailed{"RewardedVideoShowFailed"};
};

using AdsLogFn = std::function<void(const std::string& inLine)>;

// "none", "test" or "house"; nullptr for any other name (the caller reports it). An empty log writes to stderr.
std::unique_ptr<Ads> CreateAds(const std::string& inBackend, AdsLogFn inLog);

} // namespace eng
