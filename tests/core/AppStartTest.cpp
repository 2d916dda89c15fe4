// App start: the advertising SDK is set up once per run, pause and resume reach it, and the title screen
// hands over to the menu through the loading screen (or straight to a scene given on the command line).
#include "CoreWorld.h"

#include "core/GlobalVariables.h"
#include "core/MyAppStart.h"
#include "core/Splash.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Calls(const eng::Ads& inAds)
{
    std::vector<std::string> out;
    for (auto& r : inAds.Records())
        out.push_back(r.call);
    return out;
}

class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    eng::MemoryStore store;
};

} // namespace

TEST_F(AppStartTest, SdkIsSetUpOncePerRun)
{
    World world(store);
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames();

    EXPECT_TRUE(MyAppStart::isInit);
    EXPECT_EQ(Calls(world.Ads()), (std::vector<std::string>{"SetClientSideCallbacks", "ValidateIntegration", "Init"}));
    ASSERT_FALSE(world.Ads().Records().empty());
    EXPECT_EQ(world.Ads().Records()[0].detail, "on");
    EXPECT_GE(world.CountContaining(world.Ads().GetAdvertiserId()), 1) << "the advertiser id is logged";
    EXPECT_GE(world.CountContaining(world.Ads().GetPluginVersion()), 1) << "the SDK's version is logged";

    // The application key is a credential: it is handed over, never written anywhere.
    ASSERT_FALSE(MyAppStart::appKey.empty());
    EXPECT_EQ(world.CountContaining(MyAppStart::appKey), 0);
    for (auto& line : world.adsLog)
        EXPECT_EQ(line.find(MyAppStart::appKey), std::string::npos) << line;
    for (auto& r : world.Ads().Records())
        EXPECT_EQ(r.detail.find(MyAppStart::appKey), std::string::npos) << r.call;

    // Back at the title later in the run: no second set-up.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() == "Menu"; }, 600));
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames(5);
    EXPECT_EQ(world.Ads().Records().size(), 3u);
}

TEST_F(AppStartTest, PauseAndResumeReachTheSdkWhileTheStarterExists)
{
    MyAppStart::isInit = true; // set up by an earlier scene of this run
    World world(store);
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames();
    ASSERT_TRUE(world.Ads().Records().empty());

    size_t lines = world.Log().size();
    world.Engine().SetApplicationPaused(true);
    ASSERT_EQ(world.Log().size(), lines + 1);
    std::string pausedLine = world.Log().back();
    world.Engine().SetApplicationPaused(false);
    ASSERT_EQ(world.Log().size(), lines + 2);
    EXPECT_NE(world.Log().back(), pausedLine) << "the log tells pause from resume";

    ASSERT_EQ(world.Ads().Records().size(), 2u);
    EXPECT_EQ(world.Ads().Records()[0].call, "OnApplicationPause");
    EXPECT_EQ(world.Ads().Records()[0].detail, "paused");
    EXPECT_EQ(world.Ads().Records()[1].call, "OnApplicationPause");
    EXPECT_EQ(world.Ads().Records()[1].detail, "resumed");

    // The menu has no starter: nothing is passed on.
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Menu"));
    world.Frames();
    world.Engine().SetApplicationPaused(true);
    world.Engine().SetApplicationPaused(false);
    EXPECT_EQ(world.Ads().Records().size(), 2u);
}

TEST_F(AppStartTest, TitleGoesToTheMenuThroughLoadingAfterASecond)
{
    World world(store);
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));

    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() != "Splash"; }, 600));
    EXPECT_EQ(world.Scene(), "Loading");
    EXPECT_GE(world.Now(), 0.95);
    EXPECT_LE(world.Now(), 1.1);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Menu");

    const double leftTitle = world.Now();
    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() == "Menu"; }, 120));
    EXPECT_GT(world.Now() - leftTitle, 2.5 / 60) << "the loading screen shows for a few frames";
    EXPECT_EQ(world.CountLine("load scene : Menu"), 1);

    world.Frames(120);
    EXPECT_EQ(world.Scene(), "Menu");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Menu");
}

TEST_F(AppStartTest, DirectSceneSkipsTheTitleButNotTheStartUp)
{
    World world(store);
    Splash::directScene = "Menu";
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames();

    EXPECT_EQ(world.Scene(), "Menu");
    EXPECT_TRUE(MyAppStart::isInit);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(world.CountContaining("load scene"), 0);
    EXPECT_EQ(store.GetInt("totalCoins"), 100);

    // Only once: the title behaves normally when it comes back.
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames(10);
    EXPECT_EQ(world.Scene(), "Splash");
}
