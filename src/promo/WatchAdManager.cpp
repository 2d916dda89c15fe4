// The video-ad unlock counter and its "WatchAd" button.
#include "promo/WatchAdManager.h"

#include "core/AppServices.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

#include <climits>

namespace {

// Counts rewarded videos in PlayerPrefs and shows the progress on a text line. Start subscribes to
// three ad events; OnClickWatchAd sets mWaiting and asks for a video, and the event handlers act
// only while that flag is set. A reward counts when it arrives before the close event, which ends
// the wait. ShowLine, run on every physics step, chooses between a timed notice and the count
// line.
bool BoatOwned()
{
    const GameManager* profile = GameManager::Instance();
    // A missing profile or a list too short to hold the boat counts as not owned; the size test
    // must come before the index.
    return profile != nullptr && size_t(WatchAdManager::cUnlockedBoat) < profile->TRAINS.size()
        && profile->TRAINS[size_t(WatchAdManager::cUnlockedBoat)] == "1";
}

double UnscaledNow() { return eng::Engine::Get().GetClock().unscaledTime; }

} // namespace

std::string WatchAdManager::LineFor(int inCount, bool inBoatOwned)
{
    if (inBoatOwned)
        return "Boat " + std::to_string(cUnlockedBoat) + " unlocked";
    // A count of 3 leaves 2; a count of 7 gives 0 instead of -2, as the stored count can pass the
    // goal.
    const int left = inCount >= cVideosToUnlock ? 0 : cVideosToUnlock - inCount;
    return "Watch " + std::to_string(left) + " video ads to unlock";
}

void WatchAdManager::Start()
{
    // Only a missing key is set to 0, so a count from an earlier session is kept.
    if (!PlayerPrefs::HasKey(StoreKeys::videoCount))
        PlayerPrefs::SetInt(StoreKeys::videoCount, 0);
    Subscribe();
    ShowLine(); // right from the first frame, not only from the first physics step
}

void WatchAdManager::FixedUpdate() { ShowLine(); }

void WatchAdManager::OnDestroy() { Unsubscribe(); }

void WatchAdManager::ShowLine()
{
    eng::Text* text = _text.Get();
    if (!text)
        return;
    if (!mNotice.empty() && UnscaledNow() < mNoticeUntil) {
        text->text = mNotice;
        return;
    }
    mNotice.clear();
    text->text = LineFor(PlayerPrefs::GetInt(StoreKeys::videoCount), BoatOwned());
}

void WatchAdManager::CheckForVideoCount()
{
    const int n = PlayerPrefs::GetInt(StoreKeys::videoCount);
    // Not capped, but never past the largest count the store holds.
    PlayerPrefs::SetInt(StoreKeys::videoCount, n < INT_MAX ? n + 1 : n);
    // Going from 3 to 4 returns here; going from 4 to 5 goes on to unlock the boat.
    if (PlayerPrefs::GetInt(StoreKeys::videoCount) < cVideosToUnlock)
        return;
    if (GameManager* profile = GameManager::Instance())
        profile->SetCurrentValueToDB(cUnlockedBoat, GAME_STATE::PLAYER_SELECTION);
}

void WatchAdManager::OnClickWatchAd()
{
    if (mWaiting)
        return; // the video asked for is still on screen
    eng::Ads* ads = AppServices::ads;
    if (!ads || !ads->IsRewardedVideoAvailable()) {
        eng::Debug::Log("WatchAdManager: no rewarded video available");
        Notice(cNoVideo);
        return;
    }
    // Both flags are set before the call, so an event raised from inside ShowRewardedVideo is
    // already accepted.
    mWaiting = true;
    mRewarded = false;
    ads->ShowRewardedVideo();
}

void WatchAdManager::OnRewarded()
{
    // Ignores rewards for videos this counter did not ask for, and a second reward for the same
    // video.
    if (!mWaiting || mRewarded)
        return;
    mRewarded = true;
    // A notice still running would otherwise hide the new count.
    mNotice.clear();
    CheckForVideoCount();
    ShowLine();
}

void WatchAdManager::OnClosed()
{
    if (!mWaiting)
        return;
    mWaiting = false;
    // After a reward the line already shows the new count, so only an unrewarded close needs a
    // notice.
    if (!mRewarded)
        Notice(cSkipped);
}

void WatchAdManager::OnShowFailed()
{
    if (!mWaiting)
        return;
    mWaiting = false;
    Notice(cNoVideo);
}

void WatchAdManager::Notice(const std::string& inText)
{
    mNotice = inText;
    // A new notice replaces the old one and restarts the full time. ShowLine compares against the
    // same unscaled clock.
    mNoticeUntil = UnscaledNow() + cNoticeSeconds;
    ShowLine();
}

void WatchAdManager::Subscribe()
{
    eng::Ads* ads = AppServices::ads;
    // A non-zero token means already subscribed; subscribing twice would deliver each event twice.
    if (!ads || mRewardedToken != 0)
        return;
    // The SDK's events outlive scenes: reach this counter through a checked reference.
    eng::Ref<WatchAdManager> self(this);
    mRewardedToken = ads->RewardedVideoRewarded().Subscribe([self] {
        if (WatchAdManager* m = self.Get())
            m->OnRewarded();
    });
    mClosedToken = ads->RewardedVideoClosed().Subscribe([self] {
        if (WatchAdManager* m = self.Get())
            m->OnClosed();
    });
    mFailedToken = ads->RewardedVideoShowFailed().Subscribe([self](const eng::AdError&) {
        if (WatchAdManager* m = self.Get())
            m->OnShowFailed();
    });
}

void WatchAdManager::Unsubscribe()
{
    if (eng::Ads* ads = AppServices::ads) {
        ads->RewardedVideoRewarded().Unsubscribe(mRewardedToken);
        ads->RewardedVideoClosed().Unsubscribe(mClosedToken);
        ads->RewardedVideoShowFailed().Unsubscribe(mFailedToken);
    }
    // Cleared even when the ad service is gone, so that Subscribe can run again.
    mRewardedToken = mClosedToken = mFailedToken = 0;
}

ENG_REFLECT(WatchAdManager, eng::Behaviour)
{
    r.Field("_text", &WatchAdManager::_text);
    r.Method("CheckForVideoCount", &WatchAdManager::CheckForVideoCount)
        .Method("WatchAdToUnlock", &WatchAdManager::WatchAdToUnlock)
        .Method("OnClickWatchAd", &WatchAdManager::OnClickWatchAd);
}
