// The loading screen: the bar fills with the asynchronous load and is shown full before the next scene
// takes over; empty and unknown destinations; two requests in one frame; the spinner.
#include "CoreWorld.h"

#include "core/GlobalVariables.h"
#include "core/Loading.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives the loading screen through whole frames and checks what is drawn, logged and opened.
// Tests name a destination in GlobalVariables::sSceneToBeLoaded before the loading scene opens,
// and OpenLoading hooks the render phase to sample the bar once per drawn frame. The samples then
// show how the bar moved and whether the screen was ever left. Each test resets the global state
// first, because the destination would otherwise carry over.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }

    // Opens the loading scene and records the bar's fill of every frame it is drawn.
    eng::Ref<eng::Image> OpenLoading(World& ioWorld, std::vector<float>& outFills)
    {
        EXPECT_TRUE(ioWorld.Engine().GetScenes().LoadSceneNow("Loading"));
        Loading* loading = eng::FindObjectOfType<Loading>();
        EXPECT_NE(loading, nullptr);
        eng::Ref<eng::Image> bar = loading ? loading->_ProgressBarSlider : eng::Ref<eng::Image>();
        EXPECT_NE(bar.Get(), nullptr) << "the loading scene gives the controller its bar";
        // outFills is held by reference, so the caller's vector must live as long as frames are
        // run. The bar is held as a Ref and tested each time, because it goes away with the
        // loading scene.
        ioWorld.onRender = [&ioWorld, bar, &outFills] {
            if (ioWorld.Scene() == "Loading" && bar.Get())
                outFills.push_back(bar->fillAmount());
        };
        return bar;
    }

    eng::MemoryStore store;
};

} // namespace

TEST_F(LoadingTest, BarFillsAndIsShownFullBeforeTheSceneChanges)
{
    World world(store);
    GlobalVariables::sSceneToBeLoaded = "Menu";
    std::vector<float> fills;
    OpenLoading(world, fills);

    // 120 frames at the default step are 2 seconds of game time, the limit for reaching the menu.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() == "Menu"; }, 120));

    ASSERT_GE(fills.size(), 4u);
    EXPECT_FLOAT_EQ(fills.front(), 0.1f) << "progress 0 shows as 0.1 on the first frame";
    // A set keeps distinct values only, so a bar resting at one level for many frames counts once.
    // The ends 0.1 and 1.0 are left out, which makes a jump straight from start to full fail.
    std::set<float> between;
    for (size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(fills[i], 0.1f);
        EXPECT_LE(fills[i], 1.0f);
        if (i > 0) {
            EXPECT_GE(fills[i], fills[i - 1]) << "the bar never goes back";
        }
        if (fills[i] > 0.1f && fills[i] < 1.0f)
            between.insert(fills[i]);
    }
    EXPECT_GE(between.size(), 2u) << "the bar rises over several frames";
    EXPECT_FLOAT_EQ(fills.back(), 1.0f) << "the last frame of the loading screen shows a full bar";

    EXPECT_EQ(world.CountLine("load scene : Menu"), 1);
    EXPECT_EQ(eng::FindObjectOfType<Loading>(), nullptr);
    // Further frames show that the finished load does not start again or move on to another scene.
    world.Frames(10);
    EXPECT_EQ(world.Scene(), "Menu");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Menu");
}

TEST_F(LoadingTest, NothingToOpenLeavesTheScreenWithAnEmptyBar)
{
    struct Case {
        const char* destination;
        bool announced;
    };
    // An empty destination is never announced. An unknown one is announced once and then reported
    // by the loader, hence at least two lines with its name.
    for (const Case& c : {Case{"", false}, Case{"NoSuchScene", true}}) {
        SCOPED_TRACE(c.destination);
        ResetProcessState();
        World world(store);
        GlobalVariables::sSceneToBeLoaded = c.destination;
        std::vector<float> fills;
        eng::Ref<eng::Image> bar = OpenLoading(world, fills);

        world.Frames(60);

        EXPECT_EQ(world.Scene(), "Loading");
        ASSERT_NE(bar.Get(), nullptr);
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
        // One sample per frame for all 60 frames proves the loading scene was drawn throughout.
        // The bar stays at 0, not at the 0.1 that a running load starts with.
        ASSERT_EQ(fills.size(), 60u);
        for (float f : fills)
            EXPECT_FLOAT_EQ(f, 0.0f);
        if (c.announced) {
            EXPECT_EQ(world.CountLine("load scene : NoSuchScene"), 1);
            EXPECT_GE(world.CountContaining("NoSuchScene"), 2) << "the loader reports the unknown scene";
        } else {
            EXPECT_EQ(world.CountContaining("load scene"), 0);
        }
    }
}

TEST_F(LoadingTest, TwoRequestsInOneFrameOpenTheLastDestination)
{
    World world(store);
    std::set<std::string> scenesSeen;
    world.onRender = [&] { scenesSeen.insert(world.Scene()); };
    auto* requester = eng::GameObject::Create("Requester")->AddComponent<FrameAction>();
    requester->onUpdate = [requester] {
        // Both requests open the same Loading scene and differ only in this global, so the second
        // write replaces "Splash" before the loading screen acts on it.
        GlobalVariables::sSceneToBeLoaded = "Splash";
        eng::SceneManagement::LoadScene("Loading");
        GlobalVariables::sSceneToBeLoaded = "Menu";
        eng::SceneManagement::LoadScene("Loading");
        requester->onUpdate = nullptr;
    };

    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() == "Menu"; }, 120));
    EXPECT_EQ(world.CountLine("load scene : Menu"), 1);
    EXPECT_EQ(world.CountContaining("load scene : Splash"), 0);
    // Scenes are noted at every render, so even a single drawn frame of Splash would be caught.
    EXPECT_EQ(scenesSeen.count("Splash"), 0u);
}

TEST_F(LoadingTest, SpinnerTurnsClockwiseAtAHundredDegreesASecond)
{
    World world(store);
    eng::GameObject* spinner = eng::GameObject::Create("Spinner");
    spinner->AddComponent<LoadingRotate>();
    spinner->transform()->SetLocalEulerAngles({0, 0, 10});

    world.Frames(54); // 0.9 s
    eng::Vec3 e = spinner->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3);
    EXPECT_NEAR(e.y, 0.0f, 1e-3);
    // 10 degrees minus 100 * 0.9 is -80, which reads back as 280.
    EXPECT_NEAR(e.z, 280.0f, 0.05f);

    world.Frames(2, 0.25); // uneven frames: the turn follows the frame time
    // Two frames of 0.25 s turn it by 50 degrees, from 280 to 230. A fixed step per frame would
    // give another angle.
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 230.0f, 0.05f);
}
