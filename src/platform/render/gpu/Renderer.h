// The GL renderer: owns meshes, textures and render targets, queues a frame's 3D items and UI, draws them per camera.
// This folder is bg_render, the GPU level: the window, GL resources, the passes, fonts, screenshots; it knows
// nothing of the engine's objects (render/RenderSystem.h walks the scene for it). Its inside is split by pass;
// RendererImpl.h lists where each part lives.
#pragma once
#include "platform/render/gpu/CameraDesc.h"
#include "platform/render/gpu/MeshData.h"
#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/RenderIds.h"
#include "platform/render/gpu/RenderStats.h"
#include "platform/render/gpu/SceneEnvironment.h"
#include "platform/render/gpu/UiPrimitives.h"
#include "platform/render/gpu/Water.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Window;

struct RendererSettings {
    std::string fontFamily = "sans"; // looked up through fontconfig
    std::string fontPath; // when set, used instead of the lookup
};

struct TextureSettings {
    bool smooth = true; // linear filtering; false for pixel art
    bool repeat = false; // wrap instead of clamping at the edges
    bool mipmaps = false;
};

// Frame order: BeginFrame; queue DrawMesh / DrawWater; RenderScene once per camera; queue UI; EndFrame;
// then SaveScreenshot if wanted, and the caller swaps the window. The window must outlive the renderer.
class Renderer {
public:
    // Needs the window's GL 3.3 core context to be current. Null with a reason when shaders fail.
    static std::unique_ptr<Renderer> Create(Window& inWindow, const RendererSettings& inSettings, std::string* outError);
    static std::unique_ptr<Renderer> Create(Window& inWindow, std::string* outError = nullptr);
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Uploads a mesh; an empty or broken mesh is reported once and gives an empty id.
    MeshId CreateMesh(const MeshData& inMesh);
    void DestroyMesh(MeshId inMesh);
    bool IsAlive(MeshId inMesh) const;

    // inRgba is width × height × 4 bytes, top row first (as pictures are stored); uv (0, 0) is then its bottom-left.
    TextureId CreateTexture(int inWidth, int inHeight, const uint8_t* inRgba, const TextureSettings& inSettings = {});
    void DestroyTexture(TextureId inTexture);
    bool IsAlive(TextureId inTexture) const;

    // A colour texture with depth, for cameras that draw into a picture (the mini-map).
    RenderTargetId CreateRenderTarget(int inWidth, int inHeight);
    void DestroyRenderTarget(RenderTargetId inTarget);
    // The target's colour texture for UI quads; its first row is the picture's bottom, as UI uvs expect.
    TextureId RenderTargetTexture(RenderTargetId inTarget) const;

    // Clears the screen, the queues and the stats.
    void BeginFrame();

    // Queues a 3D item for this frame's cameras. Stale ids are skipped. layers is matched against each camera's cullingMask.
    void DrawMesh(MeshId inMesh, int inSubMesh, const MaterialDesc& inMaterial, const glm::mat4& inModel, uint32_t inLayers = 1);
    void DrawWater(const WaterDesc& inWater);

    // Draws the queued 3D items the camera sees: sky (per its clear mode), opaque meshes batched into instanced
    // draws (see SetBatching), water, then transparent meshes far to near. The queue stays for further cameras until BeginFrame or ClearQueue.
    void RenderScene(const CameraDesc& inCamera, const LightDesc& inLight, const FogDesc& inFog, const SkyDesc& inSky);
    void ClearQueue();

    // UI in drawable pixels, origin bottom-left, drawn over everything in submission order at EndFrame.
    void DrawUiQuad(const UiQuad& inQuad);
    void DrawUiText(const UiText& inText); // skipped (reported once) when no font could be loaded
    glm::vec2 MeasureText(const std::string& inText, float inPixelSize);
    bool HasFont() const;

    // Draws the UI to the screen. Does not swap.
    void EndFrame();

    // Waits until the GPU has finished the frame (for timing).
    void Finish();

    // Writes what the screen shows now (after EndFrame, before the swap) as a PNG.
    bool SaveScreenshot(const std::string& inPngPath, std::string* outError);

    // On (the default), queued items that share a mesh, index range and state are drawn as instances of one
    // call, an object's neighbouring sub-meshes that differ only in colour in one call, and UI quads of small
    // pictures from one atlas. Off, each item and each picture is drawn on its own: the same picture, for
    // comparing pictures and costs.
    void SetBatching(bool inOn);
    bool Batching() const;

    // Counts of the last finished frame (EndFrame), so an overlay drawn during a frame shows whole numbers.
    RenderStats Stats() const { return mLastStats; }
    glm::ivec2 ScreenSize() const;
    // The context's version and renderer as the driver names them ("OpenGL ES 3.2 Mesa ... (llvmpipe ...)").
    std::string ContextName() const;

    struct Impl;

private:
    explicit Renderer(Window& inWindow);
    Window& mWindow;
    std::unique_ptr<Impl> mImpl;
    RenderStats mLastStats;
};

} // namespace eng
