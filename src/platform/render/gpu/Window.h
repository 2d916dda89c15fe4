// The game's window and its OpenGL 3.3 core context (SDL2), or the same thing with no display for headless pictures.
// SDL stays behind this header: the app gets window events in the engine's terms and input already translated
// into drawable pixels, and the window owns the screen saver, fullscreen and the judgement of vsync.
#pragma once
#include "platform/base/FullScreen.h"
#include "platform/input/InputEvent.h"
#include "platform/input/SdlInputTranslator.h"
#include "platform/render/gpu/SwapPacing.h"

#include <glm/glm.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

struct WindowDesc {
    int width = 1280;
    int height = 720;
    std::string title = "Boat Game";
    bool offscreen = false; // SDL's offscreen video driver: real GL drawing, no X server
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;
    bool gles = false; // OpenGL ES 3.0 instead of desktop GL 3.3 core, as phones have (tests check the shaders with it)
};

// What the window tells the app, in the order it happened.
struct WindowEvent {
    enum class Type {
        Input, // a touch, the mouse or a key, in `input`
        Pause, // focus went, or the window was minimised or hidden: the app stands still
        Resume, // back in front
        ToggleStats, // the player asked for the statistics overlay (F3)
        ToggleFullScreen, // the player pressed F11: the app switches (and keeps the choice)
        Resize, // the drawable changed size: `size` in pixels
        Quit, // the player closed the window
    };
    Type type = Type::Input;
    InputEvent input{}; // drawable pixels, origin bottom-left
    glm::ivec2 size{0};
};

class Window final : public FullScreenSwitch {
public:
    // Null with a reason when SDL, the display or the GL context is not available. Without offscreen,
    // a machine with no display is an error rather than a silent switch to the offscreen driver.
    static std::unique_ptr<Window> Create(const WindowDesc& inDesc, std::string* outError);
    ~Window() override;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the system's queue into outEvents (appended). F11 is told as ToggleFullScreen; the key is still
    // passed on as input. A pause forgets the fingers and the mouse button held (their releases will never come);
    // the app releases what input holds.
    void PollEvents(std::vector<WindowEvent>& outEvents);
    // True once the player has closed the window.
    bool QuitRequested() const { return mQuitRequested; }

    // Pixels GL draws into; differs from the window's size on high-DPI screens.
    glm::ivec2 DrawableSize() const { return mDrawableSize; }

    // Desktop-sized full screen or back to the window. An offscreen window only keeps the choice.
    bool SetFullScreen(bool inOn) override;
    bool IsFullScreen() const override { return mFullscreen; }
    void ToggleFullscreen() { SetFullScreen(!mFullscreen); }
    bool IsOffscreen() const { return mOffscreen; }

    // Lets the screen saver and display sleep run, or holds them off (a driving game can go a while without input).
    void SetScreenSaverAllowed(bool inAllowed);

    // Makes the window's GL context current on this thread; false when there is none.
    bool MakeCurrent();
    // Shows the frame, and measures the time between frames to judge whether the display paces them.
    void Swap();
    // True while showing frames is seen to wait for the display's refresh. False when vsync was refused or
    // frames come faster than the display refreshes (Xvfb and software GL accept vsync and never wait);
    // then the app must pace itself.
    bool DisplayPaces() const { return mPacing.DisplayPaces(); }

private:
    Window() = default;
    void RefreshDrawableSize(std::vector<WindowEvent>* outEvents);
    void SetPaused(bool inPaused, std::vector<WindowEvent>& outEvents);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr; // SDL's GL context
    SdlInputTranslator mTranslator;
    SwapPacing mPacing;
    std::chrono::steady_clock::time_point mLastSwap{};
    bool mSwapped = false;
    glm::ivec2 mDrawableSize{0};
    bool mFullscreen = false;
    bool mOffscreen = false;
    bool mGamepads = false; // SDL's game controller subsystem started
    bool mQuitRequested = false;
    bool mPaused = false;
    int mScreenSaverAllowed = -1; // as last set (-1: not yet)
};

} // namespace eng
