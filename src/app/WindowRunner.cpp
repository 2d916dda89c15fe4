// The picture side of a run: window or offscreen drawing, window events, pause on focus loss, screenshots.
#include "app/WindowRunner.h"

#include "art/Sprites.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"
#include "platform/ui/UiPresenter.h"
#if BOATGAME_HAS_SDL_INPUT
#include "platform/input/SdlInputTranslator.h"
#endif

#include <SDL.h>

#include <chrono>
#include <vector>

#if !BOATGAME_HAS_SDL_INPUT
namespace eng {
class SdlInputTranslator {};
} // namespace eng
#endif

WindowRunner::WindowRunner(eng::Engine& ioEngine, eng::InputSystem* ioInput, const eng::PointerDispatcher* inPointers)
    : mEngine(ioEngine), mInput(ioInput), mUi(std::make_unique<eng::UiPresenter>(inPointers)),
      mRender(std::make_unique<eng::RenderSystem>(ioEngine))
{
    mRender->SetUiSource([this](eng::UiDrawList& outList) { mUi->Collect(mEngine, outList); });
}

WindowRunner::~WindowRunner()
{
    if (mAdded)
        mEngine.RemoveSubsystem(mRender.get());
    // GPU copies go while the context still exists.
    mRender->SetRenderer(nullptr);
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
    mWindow = eng::Window::Create(desc, &outError);
    if (!mWindow)
        return false;
    mRenderer = eng::Renderer::Create(*mWindow, &outError);
    if (!mRenderer) {
        mWindow.reset();
        return false;
    }
#if BOATGAME_HAS_SDL_INPUT
    mTranslator = std::make_unique<eng::SdlInputTranslator>();
#endif
    mRender->SetRenderer(mRenderer.get());
    art::RegisterSprites(*mRender);
    mEngine.AddSubsystem(mRender.get());
    mAdded = true;
    SyncSizes();
    return true;
}

void WindowRunner::SyncSizes()
{
    glm::ivec2 drawable = mWindow->DrawableSize();
    mEngine.SetScreenSize(drawable.x, drawable.y);
#if BOATGAME_HAS_SDL_INPUT
    glm::ivec2 window = mWindow->WindowSize();
    mTranslator->SetWindowSize(window.x, window.y);
#endif
}

bool WindowRunner::PollEvents()
{
    if (!mWindow)
        return true;
    std::vector<SDL_Event> events;
    bool open = mWindow->PollEvents(events);
    SyncSizes();
    // The game asks for the screen never to sleep while it runs (a driving game has no other input for a while).
    if (int off = mEngine.screenNeverSleeps ? 1 : 0; off != mScreenSaverOff) {
        off ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        mScreenSaverOff = off;
    }
#if BOATGAME_HAS_SDL_INPUT
    // SDL's mouse and touch positions are in window units; the UI lays out in drawable pixels (high-DPI).
    glm::ivec2 window = mWindow->WindowSize(), drawable = mWindow->DrawableSize();
    eng::Vec2 toPixels(window.x > 0 ? float(drawable.x) / float(window.x) : 1.0f, window.y > 0 ? float(drawable.y) / float(window.y) : 1.0f);
    std::vector<eng::InputEvent> translated;
#endif
    for (const SDL_Event& e : events) {
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                mEngine.SetApplicationPaused(true);
                if (mInput)
                    mInput->ReleaseAll(); // keys held while focus went would never see their release
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                mEngine.SetApplicationPaused(false);
                break;
            default:
                break;
            }
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) {
            mRender->ToggleStatsOverlay();
        }
#if BOATGAME_HAS_SDL_INPUT
        if (mInput) {
            translated.clear();
            mTranslator->Translate(e, translated);
            for (eng::InputEvent& ie : translated) {
                ie.position *= toPixels;
                mInput->Push(ie);
            }
        }
#endif
    }
    return open;
}

bool WindowRunner::SaveScreenshot(const std::string& inPath, std::string& outError)
{
    if (!mRenderer) {
        outError = "screenshot " + inPath + ": nothing is drawn in this run";
        return false;
    }
    std::string why;
    if (!mRenderer->SaveScreenshot(inPath, &why)) {
        outError = "screenshot " + inPath + ": " + why;
        return false;
    }
    return true;
}

void WindowRunner::Present()
{
    if (!mWindow)
        return;
    const auto before = std::chrono::steady_clock::now();
    mWindow->Swap();
    // Some drivers accept vsync and never wait: judge by what the first frames show. A refresh every
    // 1/240 s or slower makes each swap wait a few milliseconds on average.
    constexpr int cJudgedPresents = 30;
    if (mPresents < cJudgedPresents) {
        mPresentSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (++mPresents == cJudgedPresents)
            mDisplayPaces = mPresentSeconds / cJudgedPresents > 0.002;
    }
}

void WindowRunner::Redraw()
{
    mRender->Draw();
}
