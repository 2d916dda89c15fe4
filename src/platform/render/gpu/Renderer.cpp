// The GL renderer's creation, programs and the frame's start and end; the passes live in their own files
// (see RendererImpl.h).
#include "platform/render/gpu/Renderer.h"

#include "platform/base/Report.h"
#include "platform/render/gpu/RendererImpl.h"
#include "platform/render/gpu/Screenshot.h"
#include "platform/render/gpu/Shaders.h"
#include "platform/render/gpu/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace eng {

// Brings the GL renderer up, brackets each frame and takes it down again. Create makes the
// window's context current, checks its version and has Build compile the programs, look up their
// uniforms and make the shared GL objects. BeginFrame resets the counts and queues and clears the
// screen; EndFrame draws the collected UI on top and publishes the counts. The GL calls here act
// on whichever context is current, so the window's must be current throughout.
void LightingUniforms::Find(ShaderProgram& inProgram)
{
    lightDir = inProgram.Uniform("uLightDir");
    lightColor = inProgram.Uniform("uLightColor");
    ambient = inProgram.Uniform("uAmbient");
    cameraPos = inProgram.Uniform("uCameraPos");
    fogColor = inProgram.Uniform("uFogColor");
    fogParams = inProgram.Uniform("uFogParams");
}

void LightingUniforms::Set(const LightDesc& inLight, const FogDesc& inFog, const glm::vec3& inCameraPos) const
{
    // Normalising a zero vector would give NaN, so a light without a direction shines straight
    // down.
    glm::vec3 dir = glm::length(inLight.direction) > 0.0f ? glm::normalize(inLight.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(lightColor, 1, glm::value_ptr(inLight.color));
    glUniform3fv(ambient, 1, glm::value_ptr(inLight.ambient));
    glUniform3fv(cameraPos, 1, glm::value_ptr(inCameraPos));
    glUniform3fv(fogColor, 1, glm::value_ptr(inFog.color));
    // Fog whose end is not past its start counts as off, which also keeps the division below from
    // reaching zero. Start 10 and end 60 send (10, 0.02, 1); fog that is off sends (start, 0, 0).
    bool on = inFog.enabled && inFog.end > inFog.start;
    glUniform3f(fogParams, inFog.start, on ? 1.0f / (inFog.end - inFog.start) : 0.0f, on ? 1.0f : 0.0f);
}

// Needs the context current. GL ignores the name 0 in these deletes, so an Impl whose Build
// stopped early can be destroyed the same way.
Renderer::Impl::~Impl()
{
    meshes.ForEach([](MeshId, GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        for (const GpuMesh::ColorSet& set : m.colorSets)
            glDeleteBuffers(1, &set.vbo);
    });
    textures.ForEach([](TextureId, GpuTexture& t) { glDeleteTextures(1, &t.id); });
    // A target's colour is an id into the textures pool, whose GL names went just above, so only
    // the framebuffer and depth buffer are left.
    targets.ForEach([](RenderTargetId, GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    });
    for (auto& [cells, grid] : waterGrids) {
        glDeleteVertexArrays(1, &grid.vao);
        glDeleteBuffers(1, &grid.vbo);
        glDeleteBuffers(1, &grid.ibo);
    }
    for (auto& [serial, page] : fontTextures)
        glDeleteTextures(1, &page.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &atlasTexture);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &instanceVbo);
}

// The || chain stops at the first program that fails, and no texture, buffer or vertex array has
// been made by then.
bool Renderer::Impl::Build(std::string* outError)
{
    if (!meshProgram.Build("mesh", shaders::cMeshVertex, shaders::cMeshFragment, outError)
        || !waterProgram.Build("water", shaders::cWaterVertex, shaders::cWaterFragment, outError)
        || !skyProgram.Build("sky", shaders::cSkyVertex, shaders::cSkyFragment, outError)
        || !uiProgram.Build("ui", shaders::cUiVertex, shaders::cUiFragment, outError))
        return false;

    ShaderProgram& m = meshProgram;
    // Values go in by position, so their order must match the fields of MeshUniforms. The empty
    // braces stand for the lighting part, which Find fills next.
    meshU = {m.Uniform("uViewProj"), m.Uniform("uTexture"), m.Uniform("uUnlit"), m.Uniform("uFogOn"), {}};
    meshU.lighting.Find(m);
    ShaderProgram& w = waterProgram;
    // Positional too: keep this in step with the field order of WaterUniforms.
    waterU = {w.Uniform("uOrigin"), w.Uniform("uSize"), w.Uniform("uTop"), w.Uniform("uAmplitude"), w.Uniform("uPhase"),
        w.Uniform("uWaveNumber"), w.Uniform("uDir01"), w.Uniform("uDir2"), w.Uniform("uViewProj"), w.Uniform("uDeepColor"),
        w.Uniform("uShallowColor"), w.Uniform("uAmplitudeSum"), {}};
    waterU.lighting.Find(w);
    skyInvViewProj = skyProgram.Uniform("uInvViewProj");
    skyTop = skyProgram.Uniform("uTop");
    skyHorizon = skyProgram.Uniform("uHorizon");
    skyExponent = skyProgram.Uniform("uExponent");
    uiScreenSize = uiProgram.Uniform("uScreenSize");
    uiTexture = uiProgram.Uniform("uTexture");

    // Samplers always read unit 0.
    meshProgram.Use();
    // glUniform1i writes to the program in use, hence the Use() before it. The value stays with
    // the program, so setting it once is enough.
    glUniform1i(meshU.texture, 0);
    uiProgram.Use();
    glUniform1i(uiTexture, 0);
    glUseProgram(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A core profile context refuses to draw without a bound vertex array, even when no attributes
    // are read.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    // Must come before the pointer calls: each one records the buffer bound to GL_ARRAY_BUFFER at
    // that moment in uiVao.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

Renderer::Renderer(Window& inWindow)
    : mWindow(inWindow)
    , mImpl(std::make_unique<Impl>())
{
}

// Another context may be current by now, so the window's is selected before the Impl deletes its
// GL names. This is why the window has to outlive the renderer.
Renderer::~Renderer()
{
    mWindow.MakeCurrent();
    mImpl.reset();
}

std::unique_ptr<Renderer> Renderer::Create(Window& inWindow, std::string* outError)
{
    return Create(inWindow, RendererSettings{}, outError);
}

std::unique_ptr<Renderer> Renderer::Create(Window& inWindow, const RendererSettings& inSettings, std::string* outError)
{
    // Comes first because the version query and the GL calls in Build need a current context.
    if (!inWindow.MakeCurrent()) {
        if (outError != nullptr)
            *outError = "render: the window has no usable GL context";
        return nullptr;
    }
    // The version is major × 10 + minor, so 3.2 reads as 32 and is refused, with / 10 and % 10
    // splitting it for the message. GLES contexts skip this check.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) {
        if (outError != nullptr)
            *outError = "render: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "."
                + std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique, so new is called here.
    std::unique_ptr<Renderer> renderer(new Renderer(inWindow));
    renderer->mImpl->settings = inSettings;
    // On failure the local renderer is destroyed on return, which frees the programs already
    // built.
    if (!renderer->mImpl->Build(outError))
        return nullptr;
    return renderer;
}

glm::ivec2 Renderer::ScreenSize() const { return mWindow.DrawableSize(); }

std::string Renderer::ContextName() const
{
    // glGetString may return null, which must not reach the std::string constructor.
    auto text = [](GLenum inName) {
        const GLubyte* s = glGetString(inName);
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("unknown");
    };
    // Desktop drivers leave the API out of the version string; GLES ones begin it with "OpenGL ES".
    const std::string version = text(GL_VERSION);
    return (epoxy_is_desktop_gl() ? "OpenGL " : "") + version + " (" + text(GL_RENDERER) + ")";
}

void Renderer::BeginFrame()
{
    mImpl->stats = {};
    ClearQueue();
    mImpl->ui.Clear();
    const glm::ivec2 screen = ScreenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    // glClear obeys the scissor box and the write masks, so state left by an earlier pass could
    // keep parts of the old picture or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::EndFrame()
{
    const glm::ivec2 screen = ScreenSize();
    // A camera may have left its own render target bound, and the UI belongs on the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    mImpl->DrawUi(screen);
    mImpl->ui.Clear();
    // Copied after DrawUi so that the UI's draws are counted; until then Stats() still gives the
    // previous frame.
    mLastStats = mImpl->stats;
}

void Renderer::SetBatching(bool inOn) { mImpl->batching = inOn; }

bool Renderer::Batching() const { return mImpl->batching; }

void Renderer::Finish() { glFinish(); }

bool Renderer::SaveScreenshot(const std::string& inPngPath, std::string* outError)
{
    const glm::ivec2 screen = ScreenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    RgbImage image = ReadFramebuffer({0, 0, screen.x, screen.y});
    // A local string keeps the reason for the report even when the caller passes no outError.
    std::string error;
    if (!WritePng(inPngPath, image, &error)) {
        base::Report("render: " + error);
        if (outError != nullptr)
            *outError = error;
        return false;
    }
    return true;
}

} // namespace eng
