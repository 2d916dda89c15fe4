// What our offline ad backends share: the call record, the event queue that Update drains, and set-up.
#pragma once

#include "platform/ads/Ads.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class AdsBackend : public Ads {
public:
    // Fixed dummy: no backend of ours has a real advertiser id.
    static constexpr const char* cAdvertiserId = "00000000-0000-0000-0000-000000000000";
    // A record that grows past this stops growing (logged once); one entry per call, so only a runaway caller gets here.
    static constexpr size_t cRecordLimit = 10000;

    void SetClientSideCallbacks(bool inOn) override;
    std::string GetAdvertiserId() override;
    void ValidateIntegration() override;
    std::string GetPluginVersion() override;
    void Init(const std::string& inAppKey) override;
    void OnApplicationPause(bool inPaused) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void Update(double inUnscaledNow) override;
    std::vector<AdRecord> Records() const override;

protected:
    AdsBackend(std::string inName, AdsLogFn inLog);

    // Unscaled time of the last Update (0 before the first).
    double Now() const { return mNow; }
    void Record(std::string inCall, std::string inDetail = {});
    // One debug log line, prefixed with the backend's name.
    void Log(const std::string& inLine) const;

    // Queues work for the first Update whose time has reached Now() + inDelay, and never for an Update
    // that is already delivering: a handler that loads again hears back one frame later, not in a loop.
    void Post(double inDelay, std::function<void()> inDeliver);
    // Like Post with no delay, but dropped if the banner is destroyed before it is delivered.
    void PostBannerEvent(std::function<void()> inDeliver);

    template <class... A, class... P> void Deliver(AdEvent<A...>& ioEvent, P&&... inArgs)
    {
        ioEvent.Invoke([this](const std::string& inLine) { Log(inLine); }, std::forward<P>(inArgs)...);
    }

private:
    struct Pending {
        double mDue = 0.0;
        std::uint64_t mSequence = 0;
        std::function<void()> mDeliver;
    };

    std::string mName;
    AdsLogFn mLog;
    double mNow = 0.0;
    std::vector<AdRecord> mRecords;
    bool mRecordLimitLogged = false;
    std::vector<Pending> mPending; // ordered by due time, then by posting order
    std::uint64_t mNextSequence = 0;
    std::uint64_t mBannerGeneration = 0;
    bool mDelivering = false;
};

} // namespace eng
