// The game's window and its OpenGL 3.3 core context (SDL2), or the same thing with no display for headless pictures.
#include "platform/render/gpu/Window.h"

#include <cstring>

namespace eng {

namespace {

std::string SdlError(const char* inWhat)
{
	return std::string("window: ") + inWhat + ": " + SDL_GetError();
}

bool SetError(std::string* outError, const std::string& inWhy)
{
	if (outError != nullptr)
		*outError = inWhy;
	return false;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& inDesc, std::string* outError)
{
	// The driver is chosen when the video subsystem starts, so the hint must come first.
	if (inDesc.offscreen)
		SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
	else
		SDL_ResetHint(SDL_HINT_VIDEODRIVER);

	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		SetError(outError, SdlError("cannot start SDL video"));
		return nullptr;
	}

	// With no DISPLAY SDL quietly falls back to a driver that shows nothing; a player must be told.
	const char* driver = SDL_GetCurrentVideoDriver();
	if (!inDesc.offscreen && driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
	{
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		SetError(outError, std::string("window: no display found (SDL video driver \"") + driver +
			"\"); set DISPLAY or run headless");
		return nullptr;
	}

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
	window->mWindow = SDL_CreateWindow(inDesc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
	if (window->mWindow == nullptr)
	{
		SetError(outError, SdlError("cannot create the window"));
		return nullptr;
	}
	window->mContext = SDL_GL_CreateContext(window->mWindow);
	if (window->mContext == nullptr)
	{
		SetError(outError, SdlError(inDesc.gles ? "cannot create an OpenGL ES 3.0 context" : "cannot create an OpenGL 3.3 core context"));
		return nullptr;
	}
	SDL_GL_MakeCurrent(window->mWindow, window->mContext);

	// Not every driver can sync; a failure here only means frames are not paced.
	SDL_GL_SetSwapInterval(inDesc.vsync ? 1 : 0);

	window->RefreshDrawableSize();
	return window;
}

Window::~Window()
{
	if (mContext != nullptr)
		SDL_GL_DeleteContext(mContext);
	if (mWindow != nullptr)
		SDL_DestroyWindow(mWindow);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents(std::vector<SDL_Event>& outEvents)
{
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0)
	{
		if (event.type == SDL_QUIT)
			mQuitRequested = true;
		else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
			ToggleFullscreen();
		else if (event.type == SDL_WINDOWEVENT &&
			(event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
			RefreshDrawableSize();
		outEvents.push_back(event);
	}
	return !mQuitRequested;
}

glm::ivec2 Window::WindowSize() const
{
	int w = 0, h = 0;
	SDL_GetWindowSize(mWindow, &w, &h);
	return {w, h};
}

void Window::ToggleFullscreen()
{
	Uint32 mode = mFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
	if (SDL_SetWindowFullscreen(mWindow, mode) == 0)
		mFullscreen = !mFullscreen;
	RefreshDrawableSize();
}

void Window::Swap()
{
	SDL_GL_SwapWindow(mWindow);
}

void Window::RefreshDrawableSize()
{
	int w = 0, h = 0;
	SDL_GL_GetDrawableSize(mWindow, &w, &h);
	if (w <= 0 || h <= 0)
		SDL_GetWindowSize(mWindow, &w, &h);
	mDrawableSize = {w > 0 ? w : 1, h > 0 ? h : 1};
}

} // namespace eng
