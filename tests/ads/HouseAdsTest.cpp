// The `house` backend in a running engine: its panels above every scene, what its buttons do, the banner strip
// that leaves the screen's own buttons usable, and rewarded videos completed, skipped or refused.
#include "AdsProbe.h"
#include "TestWorld.h"

#include "platform/ads/HouseAds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPresenter.h"

#include <fstream>

namespace {

using eng::GameObject;
using eng::HouseAds;
using eng::Vec2;
using Heard = std::vector<std::string>;

// The scene's own button: counts its presses.
class PressCounter : public eng::Component {
public:
    int presses = 0;
    void Hit() { ++presses; }
};

} // namespace

ENG_REFLECT(PressCounter, eng::Component) { r.Method("Hit", &PressCounter::Hit); }

namespace {

// Polls the backend inside the frame, where the app's pump does.
class Pump : public eng::Subsystem {
public:
    Pump(eng::Ads& ioAds, eng::Engine& ioEngine)
        : mAds(ioAds)
        , mEngine(ioEngine)
    {
    }
    void BeforeUpdate() override { mAds.Update(mEngine.GetClock().unscaledTime); }

private:
    eng::Ads& mAds;
    eng::Engine& mEngine;
};

TestWorldSettings WithInput(const std::filesystem::path& inAssets, int inWidth, int inHeight)
{
    TestWorldSettings s;
    s.input = true;
    s.engine.assetsRoot = inAssets;
    s.engine.screenWidth = inWidth;
    s.engine.screenHeight = inHeight;
    return s;
}

class HouseAdsTest : public ::testing::Test {
public:
    explicit HouseAdsTest(int inWidth = 1280, int inHeight = 720)
        : world(WithInput(dir, inWidth, inHeight))
        , pump(*probe.ads, world.Engine())
        , pointers(std::make_unique<eng::PointerDispatcher>(world.Input()))
    {
        world.AddService(pump);
        world.Frames(); // the layer is built by the first poll
    }

    HouseAds& House() { return dynamic_cast<HouseAds&>(*probe.ads); }

    // A button of the scene, on a canvas of its own made before or after the layer.
    PressCounter* SceneButton(const std::string& inName, Vec2 inAnchor, Vec2 inSize, Vec2 inPosition = Vec2(0.0f))
    {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        GameObject* o = GameObject::Create(inName, canvas->transform());
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = inAnchor;
        rt->pivot = inAnchor;
        rt->sizeDelta = inSize;
        rt->anchoredPosition = inPosition;
        o->AddComponent<eng::Image>();
        auto* counter = o->AddComponent<PressCounter>();
        o->AddComponent<eng::Button>()->onClick.push_back({eng::Ref<GameObject>(o), "PressCounter", "Hit", ""});
        return counter;
    }

    void Tap(float inX, float inY)
    {
        world.PointerDown(inX, inY);
        world.Frames();
        world.PointerUp(inX, inY);
        world.Frames();
    }
    // Taps the middle of the layer's object of that name, as a finger would.
    void TapLayer(const std::string& inName)
    {
        GameObject* o = Layer(inName);
        ASSERT_NE(o, nullptr) << inName;
        const eng::Rect r = o->GetComponent<eng::RectTransform>()->ScreenRect();
        Tap(r.center().x, r.center().y);
    }
    GameObject* Layer(const std::string& inName)
    {
        return world.Engine().FindObject(std::string(HouseAds::cLayerName) + "/" + PathTo(inName));
    }
    bool Shown(const std::string& inName)
    {
        GameObject* o = Layer(inName);
        return o != nullptr && o->activeInHierarchy();
    }
    std::string Countdown()
    {
        GameObject* o = Layer(HouseAds::cCountdownName);
        return o ? o->GetComponent<eng::Text>()->text : "(none)";
    }
    // The object the topmost raycast target at a point belongs to, by path.
    std::string TopHit(float inX, float inY) const
    {
        auto hits = eng::PointerDispatcher::RaycastAll(Vec2(inX, inY));
        return hits.empty() ? "" : hits.front()->Path();
    }

    std::filesystem::path dir = FreshTestFolder("bg_houseads", {"scenes"});
    AdsProbe probe{"house"};
    TestWorld world;
    Pump pump;
    std::unique_ptr<eng::PointerDispatcher> pointers; // listens to the world's input, so goes before it

private:
    static std::string PathTo(const std::string& inName)
    {
        using H = HouseAds;
        if (inName == H::cCloseName)
            return std::string(H::cInterstitialName) + "/Card/" + inName;
        if (inName == H::cSkipName || inName == H::cCountdownName)
            return std::string(H::cVideoName) + "/Card/" + inName;
        return inName;
    }
};

TEST_F(HouseAdsTest, InterstitialCoversTheSceneUntilItsCloseButton)
{
    PressCounter* behind = SceneButton("Behind", {0.5f, 0.5f}, {1280, 720});
    HouseAds& house = House();
    house.ShowInterstitial(); // nothing loaded
    EXPECT_FALSE(Shown(HouseAds::cInterstitialName));
    house.LoadInterstitial();
    EXPECT_TRUE(house.IsInterstitialReady());
    house.ShowInterstitial();
    EXPECT_FALSE(house.IsInterstitialReady()) << "a show uses the interstitial up";
    EXPECT_FALSE(house.IsRewardedVideoAvailable()) << "one ad at a time";
    world.Frames();
    EXPECT_TRUE(Shown(HouseAds::cInterstitialName));

    Tap(640, 360);
    Tap(20, 20);
    EXPECT_EQ(behind->presses, 0) << "the scene under the panel takes no press";
    EXPECT_TRUE(Shown(HouseAds::cInterstitialName)) << "only its close button closes it";

    TapLayer(HouseAds::cCloseName);
    EXPECT_FALSE(Shown(HouseAds::cInterstitialName));
    Tap(640, 360);
    EXPECT_EQ(behind->presses, 1) << "the scene is usable again";
    EXPECT_EQ(probe.Calls(), (Heard{"ShowInterstitial skipped", "LoadInterstitial", "ShowInterstitial shown"}));
    EXPECT_TRUE(probe.Take().empty()) << "interstitials have no events";
}

TEST_F(HouseAdsTest, TheLayerStaysOnTopOfEverySceneAndIsDrawnLast)
{
    std::ofstream(dir / "scenes" / "Next.json") << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Cover", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image"}, {"type": "Button"}]}]}]})";
    House().LoadInterstitial();
    House().ShowInterstitial();
    SceneButton("Later", {0.5f, 0.5f}, {1280, 720}); // made after the layer
    world.Frames();
    EXPECT_EQ(TopHit(640, 360), "HouseAds/AdInterstitial") << "drawn last, hit first";

    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Next"));
    world.Frames();
    ASSERT_NE(world.Engine().FindObject("Canvas/Cover"), nullptr);
    EXPECT_TRUE(Shown(HouseAds::cInterstitialName)) << "the layer survives the scene load";
    EXPECT_EQ(TopHit(10, 10), "HouseAds/AdInterstitial");

    eng::UiPresenter presenter;
    eng::UiDrawList list;
    presenter.Collect(world.Engine(), list);
    const eng::UiDrawQuad* last = nullptr;
    for (const eng::UiDrawItem& item : list)
        if (auto* quad = std::get_if<eng::UiDrawQuad>(&item))
            last = quad;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->source->Path().rfind("HouseAds/", 0), 0u) << last->source->Path();
}

TEST_F(HouseAdsTest, BannerStripTakesOnlyThePressesInsideIt)
{
    HouseAds& house = House();
    // A corner button wholly under the strip's band, and one just below the band.
    PressCounter* under = SceneButton("Under", {0.0f, 1.0f}, {100, HouseAds::cBannerHeight});
    PressCounter* below = SceneButton("Below", {0.0f, 1.0f}, {100, 100}, {0.0f, -HouseAds::cBannerHeight});
    house.LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
    EXPECT_FALSE(Shown(HouseAds::cBannerName)) << "shown once loaded";
    world.Frames();
    EXPECT_EQ(probe.Take(), (Heard{"BannerLoaded"}));
    ASSERT_TRUE(Shown(HouseAds::cBannerName));
    const eng::Rect strip = Layer(HouseAds::cBannerName)->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.min.y, 720.0f - HouseAds::cBannerHeight);
    EXPECT_FLOAT_EQ(strip.max().y, 720.0f);
    EXPECT_FLOAT_EQ(strip.size.x, 1280.0f);

    struct Row {
        const char* what;
        Vec2 at;
        int under, below;
        Heard heard;
    };
    const Row rows[] = {
        {"inside the strip: the banner's click, not the button under it", {50, 700}, 0, 0, {"BannerClicked"}},
        {"just under the strip: the scene's button", {50, 720 - HouseAds::cBannerHeight - 2}, 0, 1, {}},
        {"the middle of the screen: nothing", {640, 360}, 0, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Tap(r.at.x, r.at.y);
        world.Frames(); // the click event arrives on the next poll
        EXPECT_EQ(under->presses, r.under);
        EXPECT_EQ(below->presses, r.below);
        EXPECT_EQ(probe.Take(), r.heard);
    }

    house.HideBanner();
    EXPECT_FALSE(Shown(HouseAds::cBannerName));
    Tap(50, 700);
    EXPECT_EQ(under->presses, 1) << "a hidden strip covers nothing";
    world.Frames();
    EXPECT_TRUE(probe.Take().empty());
}

TEST_F(HouseAdsTest, BannerDestroyedBeforeItLoadsNeverShows)
{
    House().LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
    House().DestroyBanner();
    world.Frames(3);
    EXPECT_TRUE(probe.Take().empty());
    EXPECT_FALSE(Shown(HouseAds::cBannerName));

    House().LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    world.Frames();
    ASSERT_TRUE(Shown(HouseAds::cBannerName));
    EXPECT_FLOAT_EQ(Layer(HouseAds::cBannerName)->GetComponent<eng::RectTransform>()->ScreenRect().min.y, 0.0f);
    EXPECT_EQ(probe.Calls(), (Heard{"LoadBanner Standard Top", "DestroyBanner", "LoadBanner Standard Bottom"}));
}

// Twice the reference size: the strip scales with the rest of the UI.
class HouseAdsLargeScreenTest : public HouseAdsTest {
public:
    HouseAdsLargeScreenTest()
        : HouseAdsTest(2560, 1440)
    {
    }
};

TEST_F(HouseAdsLargeScreenTest, BannerStripScalesWithTheScreen)
{
    House().LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
    world.Frames();
    const eng::Rect strip = Layer(HouseAds::cBannerName)->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.size.y, 2.0f * HouseAds::cBannerHeight);
    EXPECT_FLOAT_EQ(strip.size.x, 2560.0f);
}

// A phone held upright: the narrowest banner the game shows.
class HouseAdsUprightTest : public HouseAdsTest {
public:
    HouseAdsUprightTest()
        : HouseAdsTest(720, 1280)
    {
    }
};

TEST_F(HouseAdsUprightTest, BannerLineKeepsClearOfTheAdMark)
{
    House().LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
    world.Frames();
    auto rectOf = [&](const char* inPart) {
        GameObject* o = world.Engine().FindObject(std::string(HouseAds::cLayerName) + "/" + HouseAds::cBannerName + "/" + inPart);
        EXPECT_NE(o, nullptr) << inPart;
        return o ? o->GetComponent<eng::RectTransform>()->ScreenRect() : eng::Rect{};
    };
    const eng::Rect line = rectOf("Title");
    const eng::Rect tag = rectOf("AdTag");
    EXPECT_LE(line.max().x, tag.min.x) << "the line ends before the mark";
    EXPECT_GE(line.min.x, 0.0f);
    EXPECT_NEAR(line.center().x, 360.0f, 0.5f) << "centred on the screen";
}

TEST_F(HouseAdsTest, RewardedVideoCountsDownOnUnscaledTimeAndPays)
{
    world.Engine().GetClock().timeScale = 0.0; // a paused game: the ad runs on
    HouseAds& house = House();
    ASSERT_TRUE(house.IsRewardedVideoAvailable());
    const double start = world.Now();
    house.ShowRewardedVideo();
    EXPECT_TRUE(probe.Take().empty()) << "never from inside the call";
    EXPECT_FALSE(house.IsRewardedVideoAvailable());
    world.Frames();
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoOpened"}));
    EXPECT_TRUE(Shown(HouseAds::cVideoName));
    EXPECT_EQ(Countdown(), "Reward in 5");

    struct Step {
        double at; // seconds after the show
        std::string countdown;
        Heard heard;
    };
    const Step steps[] = {
        {1.5, "Reward in 4", {}},
        {4.5, "Reward in 1", {}},
        {HouseAds::cRewardedVideoLength + 0.02, "", {"RewardedVideoRewarded", "RewardedVideoClosed"}},
        {8.0, "", {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        world.RunUntil(start + s.at);
        if (!s.countdown.empty()) {
            EXPECT_EQ(Countdown(), s.countdown);
        }
        EXPECT_EQ(Shown(HouseAds::cVideoName), !s.countdown.empty());
        EXPECT_EQ(probe.Take(), s.heard);
    }
    EXPECT_TRUE(house.IsRewardedVideoAvailable());
    EXPECT_EQ(probe.Calls(), (Heard{"ShowRewardedVideo shown"}));
}

TEST_F(HouseAdsTest, RewardedVideoSkippedClosesWithoutReward)
{
    PressCounter* behind = SceneButton("Behind", {0.5f, 0.5f}, {1280, 720});
    HouseAds& house = House();
    const double start = world.Now();
    house.ShowRewardedVideo();
    world.RunUntil(start + 2.0);
    Tap(640, 360);
    EXPECT_EQ(behind->presses, 0) << "the video covers the scene";
    probe.Take();
    TapLayer(HouseAds::cSkipName);
    EXPECT_FALSE(Shown(HouseAds::cVideoName));
    world.RunUntil(start + HouseAds::cRewardedVideoLength + 2.0);
    EXPECT_EQ(probe.Take(), (Heard{"RewardedVideoClosed"})) << "closed once, never rewarded";

    // The next video is a fresh one: the skipped one's reward does not leak into it.
    const double again = world.Now();
    house.ShowRewardedVideo();
    house.ShowRewardedVideo(); // a second show while one plays is refused
    world.RunUntil(again + HouseAds::cRewardedVideoLength + 0.1);
    EXPECT_EQ(probe.Take(),
        (Heard{"RewardedVideoOpened", "RewardedVideoShowFailed: 2 an ad is already showing", "RewardedVideoRewarded",
            "RewardedVideoClosed"}));
    EXPECT_EQ(probe.Calls(), (Heard{"ShowRewardedVideo shown", "ShowRewardedVideo shown", "ShowRewardedVideo skipped"}));
}

TEST_F(HouseAdsTest, ABackendGoneFirstLeavesButtonsHarmless)
{
    House().LoadInterstitial();
    House().ShowInterstitial();
    world.Frames();
    GameObject* close = Layer(HouseAds::cCloseName);
    ASSERT_NE(close, nullptr);
    world.Engine().RemoveSubsystem(&pump);
    probe.ads.reset();
    close->GetComponent<eng::Button>()->Press(); // must not reach the dead backend
    world.Frames(2);
    EXPECT_EQ(world.Engine().FindObject(HouseAds::cLayerName), nullptr) << "the layer goes with its backend";
}

} // namespace
