// The game's window and its OpenGL 3.3 core context (SDL2), or the same thing with no display for headless pictures.
#include "platform/render/gpu/Window.h"

#include <SDL.h>

#include <cstring>

namespace eng {

namespace {

// Opens an SDL window with a current OpenGL context, then turns SDL's event queue into
// WindowEvents and times the swaps. Create either returns a complete window or fills the error
// text and returns null. PollEvents feeds each SDL event to the input translator as well as
// handling it here, and RefreshDrawableSize keeps the translator and the stored drawable size in
// step with SDL. Pause, size and full screen state are remembered, so repeated notices of the same
// state add no further events.
std::string SdlError(const char* inWhat) { return std::string("window: ") + inWhat + ": " + SDL_GetError(); }

bool SetError(std::string* outError, const std::string& inWhy)
{
    if (outError != nullptr)
        *outError = inWhy;
    return false;
}

} // namespace

// Once the Window object exists, a failing step just returns null: the destructor then undoes
// whatever was set up, video subsystem included. The error text is built before that cleanup,
// while SDL_GetError still describes the failure.
std::unique_ptr<Window> Window::Create(const WindowDesc& inDesc, std::string* outError)
{
    // The driver is chosen when the video subsystem starts, so the hint must come first.
    if (inDesc.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(outError, SdlError("cannot start SDL video"));
        return nullptr;
    }

    // With no DISPLAY SDL quietly falls back to a driver that shows nothing; a player must be told.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!inDesc.offscreen && driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // No Window owns the subsystem yet, so the successful start above has to be balanced by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetError(
            outError, std::string("window: no display found (SDL video driver \"") + driver + "\"); set DISPLAY or run headless");
        return nullptr;
    }

    // GL attributes are global to SDL and outlast a window, so they start from the defaults here.
    // They must be set before SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, inDesc.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, inDesc.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (inDesc.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (inDesc.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (!inDesc.offscreen)
        flags |= SDL_WINDOW_SHOWN;

    int width = inDesc.width > 0 ? inDesc.width : 1280;
    int height = inDesc.height > 0 ? inDesc.height : 720;

    std::unique_ptr<Window> window(new Window());
    window->mOffscreen = inDesc.offscreen;
    // Gamepads play a window; pads plugged in already report themselves as the first events.
    window->mGamepads = !inDesc.offscreen && SdlInputTranslator::StartGamepads();
    window->mWindow
        = SDL_CreateWindow(inDesc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->mWindow == nullptr) {
        SetError(outError, SdlError("cannot create the window"));
        return nullptr;
    }
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    if (window->mContext == nullptr) {
        SetError(outError,
            SdlError(inDesc.gles ? "cannot create an OpenGL ES 3.0 context" : "cannot create an OpenGL 3.3 core context"));
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->mWindow, window->mContext);

    // Not every driver can sync; a refusal means the app paces itself. An accepted one is still judged by
    // what the swaps show. An unknown refresh rate is taken as 60 Hz.
    const bool vsync = !inDesc.offscreen && inDesc.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    // This also covers a driver that accepted the call but still reports interval 0, so the pacing
    // and the driver agree that there is no sync.
    if (!vsync)
        SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    const int refreshHz = SDL_GetWindowDisplayMode(window->mWindow, &mode) == 0 ? mode.refresh_rate : 0;
    window->mPacing.Start(vsync, refreshHz);

    // Stores the first size and passes it to the translator before any event is polled. Null means
    // no Resize event is queued for it.
    window->RefreshDrawableSize(nullptr);
    return window;
}

// Teardown runs against the order of setup: pads close before gamepad support stops, the context
// goes before its window, and video stops last. The null checks matter because Create can fail
// with only part of this made.
Window::~Window()
{
    mTranslator.ClosePads();
    if (mGamepads)
        SdlInputTranslator::StopGamepads();
    if (mContext != nullptr)
        SDL_GL_DeleteContext(mContext);
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Minimising can bring both a minimised and a focus lost event; the second finds the state already
// set and adds nothing, so Pause and Resume alternate.
void Window::SetPaused(bool inPaused, std::vector<WindowEvent>& outEvents)
{
    if (inPaused == mPaused)
        return;
    mPaused = inPaused;
    if (inPaused)
        mTranslator.ReleaseAll();
    WindowEvent e;
    e.type = inPaused ? WindowEvent::Type::Pause : WindowEvent::Type::Resume;
    outEvents.push_back(e);
}

// Appends to outEvents without clearing it, and drains the whole SDL queue in one call.
void Window::PollEvents(std::vector<WindowEvent>& outEvents)
{
    std::vector<InputEvent> input;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            // Only the first quit request is reported, however many SDL sends.
            if (!mQuitRequested)
                outEvents.push_back({WindowEvent::Type::Quit, {}, {}});
            mQuitRequested = true;
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding F11 would keep switching full screen back and
            // forth.
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11)
                outEvents.push_back({WindowEvent::Type::ToggleFullScreen, {}, {}});
            else if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F3)
                outEvents.push_back({WindowEvent::Type::ToggleStats, {}, {}});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // SDL can send both of these events for one resize; the size comparison in
                // RefreshDrawableSize lets only the first report it.
                RefreshDrawableSize(&outEvents);
                break;
            // The last word wins: a window shown again or given focus plays on.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                SetPaused(true, outEvents);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                SetPaused(false, outEvents);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        // The scratch list is emptied for each event, or earlier input would be reported again.
        // Translated input follows any window event that the same SDL event caused.
        input.clear();
        mTranslator.Translate(event, input);
        for (const InputEvent& ie : input)
            outEvents.push_back({WindowEvent::Type::Input, ie, {}});
    }
    // A fullscreen switch changes the size too; report each change once, after the events that caused it.
    RefreshDrawableSize(&outEvents);
}

// The flag changes only on success, so a refused switch can be tried again. Offscreen, just the
// flag is set. The new size is reported by the next PollEvents.
bool Window::SetFullScreen(bool inOn)
{
    if (inOn == mFullscreen)
        return true;
    if (!mOffscreen && SDL_SetWindowFullscreen(mWindow, inOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    mFullscreen = inOn;
    return true;
}

void Window::SetScreenSaverAllowed(bool inAllowed)
{
    if (int allowed = inAllowed ? 1 : 0; allowed != mScreenSaverAllowed) {
        allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
        mScreenSaverAllowed = allowed;
    }
}

bool Window::MakeCurrent() { return mContext != nullptr && SDL_GL_MakeCurrent(mWindow, mContext) == 0; }

void Window::Swap()
{
    SDL_GL_SwapWindow(mWindow);
    const auto now = std::chrono::steady_clock::now();
    // The first swap has no earlier one to measure from. The time is taken after SDL_GL_SwapWindow
    // returns, so an interval includes any wait for sync inside it.
    if (mSwapped)
        mPacing.Interval(std::chrono::duration<double>(now - mLastSwap).count());
    mLastSwap = now;
    mSwapped = true;
}

// Window size and drawable size differ on high density displays: a 1280 × 720 window at double
// scale has 2560 × 1440 pixels. The translator gets both, and gets them before the early return,
// since the window size can change while the pixel count stays the same.
void Window::RefreshDrawableSize(std::vector<WindowEvent>* outEvents)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    mTranslator.SetWindowSize(w, h);
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(mWindow, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    // Each side is kept at 1 or more, so a window reporting 0 × 0 in both units is stored as 1 × 1
    // and an aspect ratio never divides by zero.
    const glm::ivec2 size{pw > 0 ? pw : 1, ph > 0 ? ph : 1};
    mTranslator.SetPixelSize(size.x, size.y);
    if (size == mDrawableSize)
        return;
    mDrawableSize = size;
    if (outEvents != nullptr)
        outEvents->push_back({WindowEvent::Type::Resize, {}, size});
}

} // namespace eng
