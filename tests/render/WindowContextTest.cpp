// Opening a window: no display is a clear error unless offscreen was asked, and the renderer draws the basic
// scene through an OpenGL ES 3.0 context too.
#include "PngRead.h"

#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"

#include <SDL.h> // only to ask whether video already started in this process
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace eng {
namespace {

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* inName)
        : mName(inName)
    {
        if (const char* value = std::getenv(inName))
            mOld = value, mHad = true;
        unsetenv(inName);
    }
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName.c_str(), mOld.c_str(), 1);
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

TEST(Window, NoDisplayIsAClearErrorUnlessOffscreenWasAsked)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "SDL video already started in this process";
    ScopedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    WindowDesc desc;
    desc.width = 64;
    desc.height = 64;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(desc, &error);
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(error.find("no display") != std::string::npos || error.find("cannot start SDL video") != std::string::npos)
        << error;

    desc.offscreen = true;
    error.clear();
    window = Window::Create(desc, &error);
    if (window == nullptr)
        GTEST_SKIP() << "no GL context: " << error;
    EXPECT_TRUE(window->IsOffscreen());
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(64, 64));
    std::vector<WindowEvent> events;
    window->PollEvents(events);
    EXPECT_FALSE(window->QuitRequested());
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// The same shaders and calls must work on phones: draw the basic scene through an OpenGL ES 3.0 context.
TEST(RendererGles, DrawsTheSceneOnOpenGlEs3)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "SDL video already started in this process";
    WindowDesc desc;
    desc.width = 160;
    desc.height = 120;
    desc.offscreen = true;
    desc.vsync = false;
    desc.gles = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(desc, &error);
    if (window == nullptr)
        GTEST_SKIP() << "no GLES context: " << error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(*window, &error);
    ASSERT_NE(renderer, nullptr) << error;

    MeshId box = renderer->CreateMesh(MakeBox(glm::vec3(1.0f), {1, 0, 0, 1}));
    MaterialDesc plain;
    plain.unlit = true;
    CameraDesc camera;
    camera.position = {0, 2, 0};
    renderer->BeginFrame();
    renderer->DrawMesh(box, 0, plain, glm::translate(glm::mat4(1.0f), {0, 2, 6}));
    renderer->DrawWater(WaterDesc{});
    renderer->RenderScene(camera, LightDesc{}, FogDesc{}, SkyDesc{});
    UiQuad quad;
    quad.position = {10, 110};
    quad.size = {10, 10};
    renderer->DrawUiQuad(quad);
    UiText text;
    text.text = "ES";
    renderer->DrawUiText(text);
    renderer->EndFrame();

    std::string path
        = (std::filesystem::temp_directory_path() / ("bg_render_gles_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
    Picture image;
    ASSERT_TRUE(ReadPng(path, image));
    std::filesystem::remove(path);
    EXPECT_EQ(image.At(80, 60), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(10, 110), glm::ivec3(255));
    EXPECT_EQ(renderer->Stats().drawCalls, 1 + 1 + 1 + 1); // the plain quad and the text share the UI atlas
}

} // namespace
} // namespace eng
