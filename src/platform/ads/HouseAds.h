// The `house` ad backend: our own placeholder ads, drawn by the UI on a layer above every scene, touching no
// network. An interstitial is a full-screen card closed by "AdClose"; the banner is a slim strip at the top (or
// bottom) that takes pointer presses only inside itself; a rewarded video is a countdown card that pays when it
// runs out and pays nothing when "AdSkip" closes it early. Everything runs on unscaled time.
#pragma once

#include "platform/ads/AdsBackend.h"

#include <memory>
#include <string>

namespace eng {

class HouseAds final : public AdsBackend {
public:
    // Unscaled seconds from a rewarded video's show to its reward and close.
    static constexpr double cRewardedVideoLength = 5.0;
    // The banner strip's height in canvas units: pixels on a 1280x720 screen, scaled like the rest of the UI.
    // Screens keep their buttons out of this band while a banner shows.
    static constexpr float cBannerHeight = 50.0f;

    // Names of the layer's objects (the dump shows them; scripts click the buttons).
    static constexpr const char* cLayerName = "HouseAds";
    static constexpr const char* cBannerName = "AdBanner";
    static constexpr const char* cInterstitialName = "AdInterstitial";
    static constexpr const char* cCloseName = "AdClose";
    static constexpr const char* cVideoName = "AdRewarded";
    static constexpr const char* cSkipName = "AdSkip";
    static constexpr const char* cCountdownName = "AdCountdown";

    explicit HouseAds(AdsLogFn inLog);
    ~HouseAds() override;

    // Ready as soon as LoadInterstitial returns; a show uses it up until the next load. Shown until "AdClose".
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return mInterstitialReady; }
    void ShowInterstitial() override;

    // BannerLoaded on the next Update, and the strip shows from then on until hidden or destroyed.
    void LoadBanner(BannerSize inSize, BannerPosition inPosition) override;
    void HideBanner() override;
    void DestroyBanner() override;
    float BannerTopInset() const override
    {
        return mBannerShowing && mBannerPosition != BannerPosition::Bottom ? cBannerHeight : 0.0f;
    }

    // Available whenever no ad is on screen. A show delivers RewardedVideoOpened on the next Update, then
    // RewardedVideoRewarded and RewardedVideoClosed once cRewardedVideoLength has passed; "AdSkip" before that
    // delivers RewardedVideoClosed alone.
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    // Builds the layer once an engine runs, keeps it drawn last (on top, first to take presses), advances the
    // countdown, then delivers the events that are due.
    void Update(double inUnscaledNow) override;

    bool CoversScreen() const override { return mInterstitialShowing || mVideoShowing; }

    bool InterstitialShowing() const { return mInterstitialShowing; }
    bool BannerShowing() const { return mBannerShowing; }
    bool VideoShowing() const { return mVideoShowing; }

    // What the layer's buttons do (their click bindings end here): "AdClose", "AdSkip", "AdBanner".
    void OnControl(const std::string& inName);

private:
    struct Layer;

    void CloseInterstitial();
    void SkipVideo();
    // Brings the layer's panels in line with what is showing; the layer is built by Update.
    void Sync();
    void Countdown(double inNow);

    std::unique_ptr<Layer> mLayer;
    bool mInterstitialReady = false;
    bool mInterstitialShowing = false;
    bool mBannerShowing = false;
    BannerPosition mBannerPosition = BannerPosition::Top;
    bool mVideoShowing = false;
    double mVideoStart = 0.0;
    std::uint64_t mVideoGeneration = 0; // a skip makes the video's pending reward and close stale
};

} // namespace eng
