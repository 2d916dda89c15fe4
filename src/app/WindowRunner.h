// The picture side of a run: the window (or an offscreen one for headless pictures), the renderer and the
// render subsystem; the window's events into input and the engine (pause on focus loss or minimising, F3
// statistics, the drawable's size), screenshots. Knows nothing of SDL: the window translates.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
class InputSystem;
class PointerDispatcher;
class RenderSystem;
class Renderer;
class Window;
class UiPresenter;
class PadNavigator;
class FullScreenSwitch;
struct WindowEvent;
} // namespace eng

struct WindowRunnerSettings {
    bool offscreen = false; // SDL's offscreen driver: real drawing, no display needed, no events
    int width = 1280; // window size in screen units
    int height = 720;
    bool vsync = true; // ignored offscreen
    std::filesystem::path cacheDir; // where drawn pictures are kept between runs (empty: drawn every time)
    bool gles = false; // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core
};

class WindowRunner {
public:
    // inInput and inPointers may be null (no event delivery, no pressed look). The engine must outlive this.
    WindowRunner(eng::Engine& ioEngine, eng::InputSystem* ioInput, const eng::PointerDispatcher* inPointers);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and the renderer and starts drawing every frame. False with a reason (no display,
    // no GL 3.3 context, shaders that do not build).
    bool Open(const WindowRunnerSettings& inSettings, std::string& outError);
    bool IsOpen() const { return mRenderer != nullptr; }

    // Before a frame: the window's input to the input system, focus to app pause, the drawable size to the engine.
    // False once the player has closed the window.
    bool PollEvents();

    // After a frame: writes what it drew as a PNG (before Present). False with a reason.
    bool SaveScreenshot(const std::string& inPath, std::string& outError);
    // Shows the frame (waits for the display's refresh when vsync works).
    void Present();
    // True while showing frames is seen to wait for the display (vsync works), so the display paces the game;
    // else the game caps itself at its frame rate.
    bool DisplayPaces() const;
    // Draws the current state again without running a frame (the end-of-run screenshot).
    void Redraw();
    // Draws the ring of this keyboard and gamepad focus over the UI.
    void SetFocus(const eng::PadNavigator* inFocus);

    eng::RenderSystem& Render() { return *mRender; }
    // The open window's full-screen switch (null before Open).
    eng::FullScreenSwitch* FullScreen();

    // Told of the window's pauses, resumptions and changes of size as they are passed on (a recording).
    std::function<void(const eng::WindowEvent&)> onWindowEvent;
    // F11: the app's own switch (which keeps the choice); without one the window is switched directly.
    std::function<void()> onToggleFullScreen;

private:
    eng::Engine& mEngine;
    eng::InputSystem* mInput;
    std::unique_ptr<eng::UiPresenter> mUi; // the canvases as the render system's UI draw list
    std::unique_ptr<eng::RenderSystem> mRender;
    std::unique_ptr<eng::Window> mWindow;
    std::unique_ptr<eng::Renderer> mRenderer;
    std::vector<eng::WindowEvent> mEvents; // kept to spare an allocation per frame
    bool mAdded = false;
};
