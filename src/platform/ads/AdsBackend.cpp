// What our offline ad backends share: the call record, the event queue that Update drains, and set-up.
#include "platform/ads/AdsBackend.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace eng {

AdsBackend::AdsBackend(std::string inName, AdsLogFn inLog)
    : mName(std::move(inName))
    , mLog(std::move(inLog))
{
}

void AdsBackend::SetClientSideCallbacks(bool inOn) { Record("SetClientSideCallbacks", inOn ? "on" : "off"); }

std::string AdsBackend::GetAdvertiserId() { return cAdvertiserId; }

void AdsBackend::ValidateIntegration() { Record("ValidateIntegration"); }

std::string AdsBackend::GetPluginVersion() { return "bg_ads 1.0 (" + mName + ")"; }

void AdsBackend::Init(const std::string& inAppKey)
{
    // The key identifies the app to the ad network: only its length goes to the log and the record.
    const std::string length = std::to_string(inAppKey.size()) + " characters";
    Record("Init", "app key of " + length);
    if (inAppKey.empty())
        Log("Init called without an app key");
    else
        Log("Init called (app key: " + length + ")");
}

void AdsBackend::OnApplicationPause(bool inPaused) { Record("OnApplicationPause", inPaused ? "paused" : "resumed"); }

void AdsBackend::HideBanner() { Record("HideBanner"); }

void AdsBackend::DestroyBanner()
{
    ++mBannerGeneration;
    Record("DestroyBanner");
}

void AdsBackend::Update(double inUnscaledNow)
{
    assert(!mDelivering && "Ads::Update called from inside an ad event handler");
    mNow = inUnscaledNow;
    // Work posted while delivering gets a later sequence number and waits for the next Update.
    const std::uint64_t limit = mNextSequence;
    mDelivering = true;
    for (;;) {
        auto due = std::find_if(mPending.begin(), mPending.end(),
            [&](const Pending& inPending) { return inPending.mSequence < limit && inPending.mDue <= mNow; });
        if (due == mPending.end())
            break;
        std::function<void()> deliver = std::move(due->mDeliver);
        mPending.erase(due); // before delivering: the handler may post and reallocate the queue
        deliver();
    }
    mDelivering = false;
}

std::vector<AdRecord> AdsBackend::Records() const { return mRecords; }

void AdsBackend::Record(std::string inCall, std::string inDetail)
{
    if (mRecords.size() >= cRecordLimit) {
        if (!mRecordLimitLogged)
            Log("call record full at " + std::to_string(cRecordLimit) + " entries; later calls are not recorded");
        mRecordLimitLogged = true;
        return;
    }
    mRecords.push_back(AdRecord{std::move(inCall), mNow, std::move(inDetail)});
}

void AdsBackend::Log(const std::string& inLine) const
{
    const std::string line = "ads(" + mName + "): " + inLine;
    if (mLog)
        mLog(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void AdsBackend::Post(double inDelay, std::function<void()> inDeliver)
{
    Pending pending{mNow + std::max(0.0, inDelay), mNextSequence++, std::move(inDeliver)};
    auto after = std::upper_bound(mPending.begin(), mPending.end(), pending.mDue,
        [](double inDue, const Pending& inOther) { return inDue < inOther.mDue; });
    mPending.insert(after, std::move(pending));
}

void AdsBackend::PostBannerEvent(std::function<void()> inDeliver)
{
    Post(0.0, [this, generation = mBannerGeneration, deliver = std::move(inDeliver)] {
        if (generation == mBannerGeneration)
            deliver();
    });
}

} // namespace eng
