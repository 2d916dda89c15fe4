// What every offline ad backend does alike: choice by name, set-up, record, pause, and event delivery rules.
#include "AdsProbe.h"

#include "platform/ads/AdsBackend.h"

#include <algorithm>
#include <stdexcept>

namespace {

using eng::AdRecord;
using eng::BannerPosition;
using eng::BannerSize;

TEST(AdsFactory, UnknownBackendNamesGiveNothing)
{
    for (const char* name : {"", "House", "Test", "NONE", "none ", "network"})
        EXPECT_EQ(eng::CreateAds(name, {}), nullptr) << "'" << name << "'";
    EXPECT_NE(eng::CreateAds("none", {}), nullptr);
    EXPECT_NE(eng::CreateAds("test", {}), nullptr);
    EXPECT_NE(eng::CreateAds("house", {}), nullptr);
}

struct BackendCase {
    const char* name;
    const char* bannerResult; // what a banner load is answered with
};

void PrintTo(const BackendCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class AdsCommon : public ::testing::TestWithParam<BackendCase> {
protected:
    AdsProbe probe{GetParam().name};
    eng::Ads& ads = *probe.ads;
};

INSTANTIATE_TEST_SUITE_P(Backends, AdsCommon,
    ::testing::Values(BackendCase{"none", "BannerLoadFailed: 1 no ad backend"}, BackendCase{"test", "BannerLoaded"},
        BackendCase{"house", "BannerLoaded"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_P(AdsCommon, StartUpCallsAreRecordedInOrderWithTheTimeOfTheLastUpdate)
{
    ads.Update(0.5);
    ads.SetClientSideCallbacks(true);
    EXPECT_EQ(ads.GetAdvertiserId(), "00000000-0000-0000-0000-000000000000");
    ads.ValidateIntegration();
    EXPECT_FALSE(ads.GetPluginVersion().empty());
    ads.Update(0.75);
    ads.Init("7e2a9b04");

    const std::vector<AdRecord> records = ads.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].call, "SetClientSideCallbacks");
    EXPECT_EQ(records[0].detail, "on");
    EXPECT_DOUBLE_EQ(records[0].time, 0.5);
    EXPECT_EQ(records[1].call, "ValidateIntegration");
    EXPECT_DOUBLE_EQ(records[1].time, 0.5);
    EXPECT_EQ(records[2].call, "Init");
    EXPECT_DOUBLE_EQ(records[2].time, 0.75);
    EXPECT_TRUE(probe.Take().empty());
}

TEST_P(AdsCommon, AppKeyIsNeverWrittenOnlyItsLength)
{
    ads.Init("7e2a9b04");
    ads.Init("");
    ASSERT_EQ(probe.log.size(), 2u);
    EXPECT_NE(probe.log[0].find("Init"), std::string::npos);
    EXPECT_NE(probe.log[0].find("8 characters"), std::string::npos);
    EXPECT_NE(probe.log[1].find("without an app key"), std::string::npos);
    for (const std::string& line : probe.log)
        EXPECT_EQ(line.find("7e2a9b04"), std::string::npos) << line;
    for (const AdRecord& record : ads.Records())
        EXPECT_EQ(record.detail.find("7e2a9b04"), std::string::npos) << record.detail;
}

TEST_P(AdsCommon, PauseAndResumeAreRecordedEachTime)
{
    ads.OnApplicationPause(true);
    ads.Update(3.0);
    ads.OnApplicationPause(false);
    ads.OnApplicationPause(true);
    EXPECT_EQ(probe.Calls(),
        (std::vector<std::string>{"OnApplicationPause paused", "OnApplicationPause resumed", "OnApplicationPause paused"}));
    EXPECT_DOUBLE_EQ(ads.Records()[0].time, 0.0);
    EXPECT_DOUBLE_EQ(ads.Records()[1].time, 3.0);
}

TEST_P(AdsCommon, BannerAnswerComesFromTheNextUpdateOnly)
{
    ads.Update(1.0);
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    EXPECT_TRUE(probe.Take().empty());
    ads.Update(1.0 + 1.0 / 60.0);
    EXPECT_EQ(probe.Take(), (std::vector<std::string>{GetParam().bannerResult}));
    ads.Update(2.0);
    EXPECT_TRUE(probe.Take().empty());
    EXPECT_EQ(probe.Calls(), (std::vector<std::string>{"LoadBanner Standard Top"}));
}

TEST_P(AdsCommon, DestroyedBannerNeverAnswers)
{
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    ads.DestroyBanner();
    ads.Update(1.0);
    EXPECT_TRUE(probe.Take().empty());
    // A load after the destroy is answered as usual.
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads.Update(2.0);
    EXPECT_EQ(probe.Take(), (std::vector<std::string>{GetParam().bannerResult}));
    EXPECT_EQ(
        probe.Calls(), (std::vector<std::string>{"LoadBanner Standard Bottom", "DestroyBanner", "LoadBanner Standard Top"}));
}

TEST_P(AdsCommon, HandlerThatLoadsAgainHearsBackOncePerUpdate)
{
    // A retry from inside the answer must not loop within one Update (capped so a fault fails, not hangs).
    auto retry = [this] {
        if (ads.Records().size() < 20)
            ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    };
    ads.BannerLoaded().Subscribe(retry);
    ads.BannerLoadFailed().Subscribe([&](const eng::AdError&) { retry(); });
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    for (int frame = 1; frame <= 3; ++frame) {
        ads.Update(frame / 60.0);
        EXPECT_EQ(probe.Take(), (std::vector<std::string>{GetParam().bannerResult})) << "frame " << frame;
    }
    EXPECT_EQ(ads.Records().size(), 4u);
}

TEST_P(AdsCommon, BannerHandlersMayUnsubscribeThemselves)
{
    int answers = 0;
    eng::AdSubscription loaded = 0;
    eng::AdSubscription failed = 0;
    auto done = [&] {
        ++answers;
        ads.BannerLoaded().Unsubscribe(loaded);
        ads.BannerLoadFailed().Unsubscribe(failed);
    };
    loaded = ads.BannerLoaded().Subscribe(done);
    failed = ads.BannerLoadFailed().Subscribe([&](const eng::AdError&) { done(); });
    for (int frame = 1; frame <= 2; ++frame) {
        ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
        ads.Update(frame);
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(probe.Take().size(), 2u); // the probe's own handlers heard both
}

TEST_P(AdsCommon, ThrowingHandlerIsLoggedAndLaterEventsStillArrive)
{
    ads.BannerLoaded().Subscribe([] { throw std::runtime_error("bad handler"); });
    ads.BannerLoadFailed().Subscribe([](const eng::AdError&) { throw std::runtime_error("bad handler"); });
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Top);
    ads.Update(1.0);
    EXPECT_EQ(probe.Take().size(), 2u);
    const auto threw = std::count_if(probe.log.begin(), probe.log.end(),
        [](const std::string& inLine) { return inLine.find("threw: bad handler") != std::string::npos; });
    EXPECT_EQ(threw, 2);
}

TEST_P(AdsCommon, InterstitialShowWithoutReadyAdIsSkippedAndLogged)
{
    ads.ShowInterstitial();
    EXPECT_EQ(probe.Calls(), (std::vector<std::string>{"ShowInterstitial skipped"}));
    ASSERT_EQ(probe.log.size(), 1u);
    EXPECT_NE(probe.log[0].find("skipped"), std::string::npos);
}

TEST_P(AdsCommon, RecordStopsGrowingAtItsLimitAndSaysSoOnce)
{
    for (size_t i = 0; i < eng::AdsBackend::cRecordLimit + 5; ++i)
        ads.HideBanner();
    EXPECT_EQ(ads.Records().size(), eng::AdsBackend::cRecordLimit);
    EXPECT_EQ(probe.log.size(), 1u);
}

} // namespace
