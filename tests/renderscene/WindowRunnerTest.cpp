// The run's window side, offscreen: SDL events reach the input system with the origin at the bottom-left,
// focus changes pause and resume the app and release what was held, F3 shows the statistics, a closed window
// ends the run.
#include "TestWorld.h"

#include "app/WindowRunner.h"

#include "platform/base/FullScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<TestWorld>(TestWorldSettings{.input = true});
        runner = std::make_unique<WindowRunner>(world->Engine(), &world->Input(), nullptr);
        WindowRunnerSettings ws;
        ws.offscreen = true;
        ws.width = 320;
        ws.height = 200;
        std::string error;
        if (!runner->Open(ws, error))
            GTEST_SKIP() << "no GL context: " << error;
    }
    void TearDown() override
    {
        runner.reset();
        world.reset();
    }
    static void Push(SDL_Event inEvent) { ASSERT_EQ(SDL_PushEvent(&inEvent), 1) << SDL_GetError(); }
    static SDL_Event WindowEvent(Uint8 inWhat)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = inWhat;
        return e;
    }

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<WindowRunner> runner;
};

TEST_F(WindowRunnerTest, FocusPausesAndResumesTheApp)
{
    struct Step {
        Uint8 event;
        bool paused;
    };
    const Step steps[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false}, {SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT_SHOWN, false}, {SDL_WINDOWEVENT_MOVED, false}};
    for (const Step& s : steps) {
        Push(WindowEvent(s.event));
        EXPECT_TRUE(runner->PollEvents());
        EXPECT_EQ(world->Engine().ApplicationPaused(), s.paused) << int(s.event);
    }
}

// The profile asks for the screen never to sleep while the game runs; the window honours it either way.
TEST_F(WindowRunnerTest, ScreenSaverFollowsTheGamesWish)
{
    for (bool neverSleeps : {true, false, true}) {
        world->Engine().screenNeverSleeps = neverSleeps;
        EXPECT_TRUE(runner->PollEvents());
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, !neverSleeps);
    }
}

TEST_F(WindowRunnerTest, MouseReachesInputWithTheOriginBottomLeft)
{
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 10; // from the top
    Push(down);
    EXPECT_TRUE(runner->PollEvents());
    world->Frames();
    EXPECT_TRUE(world->Input().GetMouseButtonDown(0));
    EXPECT_EQ(world->Input().MousePosition(), eng::Vec2(40.0f, 189.0f));
    EXPECT_EQ(world->Engine().ScreenWidth(), 320);
    EXPECT_EQ(world->Engine().ScreenHeight(), 200);
    EXPECT_EQ(runner->Render().FramesDrawn(), 1u) << "each frame is drawn";
}

// A key, the mouse and a finger held while focus goes would never see their release: nothing stays held, the
// mouse moving afterwards does not drag and the next touch is the first finger again. Also when the presses
// and the focus loss arrive in one batch.
TEST_F(WindowRunnerTest, FocusLossReleasesHeldKeysAndFingers)
{
    SDL_Event mouseDown{};
    mouseDown.type = SDL_MOUSEBUTTONDOWN;
    mouseDown.button.button = SDL_BUTTON_LEFT;
    mouseDown.button.x = 40;
    mouseDown.button.y = 10;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 60;
    motion.motion.y = 20;
    auto finger = [](Uint32 inType, SDL_FingerID inId) {
        SDL_Event e{};
        e.type = inType;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = inId;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        return e;
    };
    auto frames = [&](int inCount) {
        EXPECT_TRUE(runner->PollEvents());
        for (int i = 0; i < inCount; ++i)
            world->Frames();
    };

    SDL_FingerID next = 100;
    for (bool sameBatch : {false, true}) {
        SCOPED_TRACE(sameBatch ? "presses and focus loss in one batch" : "presses, a frame, then focus loss");
        Push(key);
        Push(mouseDown);
        Push(finger(SDL_FINGERDOWN, next++));
        if (!sameBatch) {
            frames(2);
            ASSERT_TRUE(world->Input().GetKey(eng::Key::W));
            ASSERT_EQ(world->Input().TouchCount(), 2);
        }
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        frames(2);
        EXPECT_FALSE(world->Input().GetKey(eng::Key::W));
        EXPECT_FALSE(world->Input().GetMouseButton(0));
        EXPECT_EQ(world->Input().TouchCount(), 0);

        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        Push(motion);
        frames(1);
        EXPECT_FALSE(world->Engine().ApplicationPaused());
        EXPECT_EQ(world->Input().TouchCount(), 0) << "the mouse moves without a button held";
        EXPECT_EQ(world->Input().MousePosition(), eng::Vec2(60.0f, 179.0f));

        const SDL_FingerID id = next++;
        Push(finger(SDL_FINGERDOWN, id));
        frames(1);
        ASSERT_EQ(world->Input().TouchCount(), 1);
        EXPECT_EQ(world->Input().GetTouch(0).fingerId, 0) << "no finger from before the focus loss is counted as held";
        Push(finger(SDL_FINGERUP, id));
        frames(2);
        EXPECT_EQ(world->Input().TouchCount(), 0);
    }
}

TEST_F(WindowRunnerTest, F3TogglesStatisticsAndQuitEndsTheRun)
{
    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;
    Push(f3);
    EXPECT_TRUE(runner->PollEvents());
    EXPECT_TRUE(runner->Render().StatsOverlay());
    Push(f3);
    EXPECT_TRUE(runner->PollEvents());
    EXPECT_FALSE(runner->Render().StatsOverlay());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(runner->PollEvents());
}

} // namespace

// F11 goes to the app's own switch (which keeps the choice); without one the window switches itself. Offscreen
// the window only records it.
TEST_F(WindowRunnerTest, F11GoesToTheAppsFullScreenSwitch)
{
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    eng::FullScreenSwitch* window = runner->FullScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsFullScreen());

    Push(f11);
    EXPECT_TRUE(runner->PollEvents());
    EXPECT_TRUE(window->IsFullScreen()) << "no switch of the app's: the window's own";

    int asked = 0;
    runner->onToggleFullScreen = [&] {
        ++asked;
        window->SetFullScreen(!window->IsFullScreen());
    };
    Push(f11);
    SDL_Event held = f11;
    held.key.repeat = 1; // a held key's repeats switch nothing
    Push(held);
    EXPECT_TRUE(runner->PollEvents());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window->IsFullScreen());
}
