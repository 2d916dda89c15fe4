// The video-ad unlock counter: rewarded videos watched to the end are counted in the store, the line tells the
// player how many are still needed, and the fifth gives boat 1.
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

class WatchAdManager : public eng::Behaviour {
public:
    eng::Ref<eng::Text> _text;

    static constexpr int cVideosToUnlock = 5;
    static constexpr int cUnlockedBoat = 1;
    // How long a short notice ("no video", "skipped") replaces the count line, in unscaled seconds.
    static constexpr double cNoticeSeconds = 2.5;
    static constexpr const char* cNoVideo = "No video available right now";
    static constexpr const char* cSkipped = "Watch a video to the end to count it";

    // The count line for n videos counted: how many remain, or that the boat is owned (never below zero).
    static std::string LineFor(int inCount, bool inBoatOwned);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Counts one rewarded video watched to the end; the fifth (and any later) marks boat 1 owned.
    void CheckForVideoCount();
    void WatchAdToUnlock() { }
    // The "WatchAd" button: asks the ad SDK for a rewarded video. Only one that reports its reward counts;
    // a skipped, failed or unavailable one shows a short notice instead.
    void OnClickWatchAd();

private:
    void Subscribe();
    void Unsubscribe();
    void OnRewarded();
    void OnClosed();
    void OnShowFailed();
    void Notice(const std::string& inText);
    void ShowLine();

    bool mWaiting = false; // a video this counter asked for is on screen
    bool mRewarded = false; // ... and has reported its reward
    std::string mNotice;
    double mNoticeUntil = 0.0;
    eng::AdSubscription mRewardedToken = 0;
    eng::AdSubscription mClosedToken = 0;
    eng::AdSubscription mFailedToken = 0;
};
