// The picture side of a run: window or offscreen drawing, window events, pause on focus loss, screenshots.
#include "app/WindowRunner.h"

#include "art/SpriteCache.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"
#include "platform/ui/UiPresenter.h"

// Ties one window and its renderer to the engine for a run. Open creates both and registers the
// render subsystem; PollEvents then passes window events to input and engine before a frame, and
// SaveScreenshot and Present follow it. The render system exists from construction but only
// borrows the renderer, so Open lends it the pointer and the destructor takes it back. Until Open
// succeeds the window and renderer are null, which polling, screenshots and presenting each check
// for.
WindowRunner::WindowRunner(eng::Engine& ioEngine, eng::InputSystem* ioInput, const eng::PointerDispatcher* inPointers)
    : mEngine(ioEngine)
    , mInput(ioInput)
    , mUi(std::make_unique<eng::UiPresenter>(inPointers))
    , mRender(std::make_unique<eng::RenderSystem>(ioEngine))
{
    // The callback holds this and reads mUi when called; mUi is declared before mRender, so it is
    // destroyed after it.
    mRender->SetUiSource([this](eng::UiDrawList& outList) { mUi->Collect(mEngine, outList); });
}

WindowRunner::~WindowRunner()
{
    // Set only near the end of Open, so a run that never opened has nothing to remove.
    if (mAdded)
        mEngine.RemoveSubsystem(mRender.get());
    // GPU copies go while the context still exists.
    mRender->SetRenderer(nullptr);
    // The renderer was created on the window, so it goes first.
    mRenderer.reset();
    mWindow.reset();
}

bool WindowRunner::Open(const WindowRunnerSettings& inSettings, std::string& outError)
{
    eng::WindowDesc desc;
    desc.width = inSettings.width;
    desc.height = inSettings.height;
    desc.offscreen = inSettings.offscreen;
    desc.vsync = inSettings.vsync && !inSettings.offscreen;
    desc.resizable = !inSettings.offscreen;
    desc.highDpi = true;
    desc.gles = inSettings.gles;
    mWindow = eng::Window::Create(desc, &outError);
    if (!mWindow)
        return false;
    mRenderer = eng::Renderer::Create(*mWindow, &outError);
    if (!mRenderer) {
        // A failed Open leaves both pointers null, so PollEvents and Present treat the run as
        // windowless.
        mWindow.reset();
        return false;
    }
    mRender->SetRenderer(mRenderer.get());
    mEngine.GetLog().Write("Render: " + mRenderer->ContextName());
    art::RegisterSprites(*mRender, art::CachedSprites(inSettings.cacheDir));
    mEngine.AddSubsystem(mRender.get());
    mAdded = true;
    // With highDpi the drawable may have more pixels than the 1280 by 720 screen units asked for,
    // so the engine gets the measured size; later changes arrive as Resize events.
    const glm::ivec2 drawable = mWindow->DrawableSize();
    mEngine.SetScreenSize(drawable.x, drawable.y);
    return true;
}

eng::FullScreenSwitch* WindowRunner::FullScreen() { return mWindow.get(); }

void WindowRunner::SetFocus(const eng::PadNavigator* inFocus) { mUi->SetFocus(inFocus); }

bool WindowRunner::PollEvents()
{
    // Having no window does not count as the player closing it.
    if (!mWindow)
        return true;
    // The game asks for the screen never to sleep while it runs (a driving game has no other input for a while).
    mWindow->SetScreenSaverAllowed(!mEngine.screenNeverSleeps);
    mEvents.clear();
    mWindow->PollEvents(mEvents);
    using T = eng::WindowEvent::Type;
    for (const eng::WindowEvent& e : mEvents) {
        // The listener also hears of toggles and Quit, and before the switch acts: on a Resize the
        // engine still has the old size.
        if (onWindowEvent && e.type != T::Input)
            onWindowEvent(e);
        switch (e.type) {
        case T::Input:
            if (mInput)
                mInput->Push(e.input);
            break;
        case T::Pause:
            mEngine.SetApplicationPaused(true);
            if (mInput)
                mInput->ReleaseAll(); // keys and fingers held while focus went would never see their release
            break;
        case T::Resume:
            mEngine.SetApplicationPaused(false);
            break;
        case T::ToggleStats:
            mRender->ToggleStatsOverlay();
            break;
        case T::ToggleFullScreen:
            if (onToggleFullScreen)
                onToggleFullScreen();
            else
                mWindow->ToggleFullscreen();
            break;
        case T::Resize:
            mEngine.SetScreenSize(e.size.x, e.size.y);
            break;
        case T::Quit:
            break;
        }
    }
    // Asked after the loop, so events that arrive along with a quit are still handled and the Quit
    // case can stay empty.
    return !mWindow->QuitRequested();
}

bool WindowRunner::SaveScreenshot(const std::string& inPath, std::string& outError)
{
    if (!mRenderer) {
        outError = "screenshot " + inPath + ": nothing is drawn in this run";
        return false;
    }
    std::string why;
    if (!mRenderer->SaveScreenshot(inPath, &why)) {
        outError = why; // the renderer's message already names the screenshot and its path
        return false;
    }
    return true;
}

void WindowRunner::Present()
{
    if (mWindow)
        mWindow->Swap();
}

bool WindowRunner::DisplayPaces() const { return mWindow && mWindow->DisplayPaces(); }

// Draws without swapping, so the window shows the result only after Present.
void WindowRunner::Redraw() { mRender->Draw(); }
