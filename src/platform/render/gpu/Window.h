// The game's window and its OpenGL 3.3 core context (SDL2), or the same thing with no display for headless pictures.
#pragma once
#include <SDL.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct WindowDesc
{
	int width = 1280;
	int height = 720;
	std::string title = "Boat Game";
	bool offscreen = false; // SDL's offscreen video driver: real GL drawing, no X server
	bool resizable = true;
	bool vsync = true;
	bool highDpi = true;
	bool gles = false; // OpenGL ES 3.0 instead of desktop GL 3.3 core, as phones have (tests check the shaders with it)
};

class Window
{
public:
	// Null with a reason when SDL, the display or the GL context is not available. Without offscreen,
	// a machine with no display is an error rather than a silent switch to the offscreen driver.
	static std::unique_ptr<Window> Create(const WindowDesc& inDesc, std::string* outError);
	~Window();

	Window(const Window&) = delete;
	Window& operator=(const Window&) = delete;

	// Drains SDL's queue into outEvents (appended). Returns false once quit was asked for.
	// F11 toggles fullscreen here; the key event is still passed on.
	bool PollEvents(std::vector<SDL_Event>& outEvents);

	// Pixels GL draws into; differs from WindowSize on high-DPI screens.
	glm::ivec2 DrawableSize() const { return mDrawableSize; }
	// Window size in screen coordinates, which SDL's mouse and touch events use.
	glm::ivec2 WindowSize() const;

	void ToggleFullscreen();
	bool IsFullscreen() const { return mFullscreen; }
	bool IsOffscreen() const { return mOffscreen; }

	void Swap();
	SDL_Window* Handle() { return mWindow; }
	SDL_GLContext Context() { return mContext; }

private:
	Window() = default;
	void RefreshDrawableSize();

	SDL_Window* mWindow = nullptr;
	SDL_GLContext mContext = nullptr;
	glm::ivec2 mDrawableSize{0};
	bool mFullscreen = false;
	bool mOffscreen = false;
	bool mQuitRequested = false;
};

} // namespace eng
