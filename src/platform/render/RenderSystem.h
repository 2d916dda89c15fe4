// The render subsystem: once per frame, when a renderer is attached, draws every active camera in depth order
// (meshes, sea, trails), then the UI draw list its source hands it. With no renderer (pure headless) it does nothing.
// This folder is bg_render_scene, the engine's side of drawing (mesh filters and renderers, cameras, light,
// environment, sea, trails, the mesh library); gpu/ is bg_render, the GL level it feeds (gpu/Renderer.h). The UI
// reaches it only as the plain draw list of platform/ui/UiDrawList.h.
#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Subsystem.h"
#include "platform/render/gpu/FpsCounter.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/ui/UiDrawList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;
class GameObject;
struct MeshData;

class RenderSystem : public Subsystem {
public:
    // Add it to the engine with AddSubsystem (after the tweens) and remove it before destroying it.
    explicit RenderSystem(Engine& ioEngine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws through inRenderer from now on (not owned; null stops drawing). GPU copies made for the previous
    // renderer are released first, so detach before that renderer goes.
    void SetRenderer(Renderer* inRenderer);
    Renderer* GetRenderer() const { return mRenderer; }

    // Where an object is drawn when it is not where its transform says (interpolated rigid bodies).
    // False: use the transform. Scale still comes from the transform.
    std::function<bool(const GameObject&, Vec3&, Quat&)> poseOverride;

    // Where the frame's UI comes from (a UiPresenter's Collect); it fills the list it is given. None: no UI.
    void SetUiSource(std::function<void(UiDrawList&)> inSource) { mUiSource = std::move(inSource); }

    // The "fps N  draws N  tris N" line in the top-left corner.
    void SetStatsOverlay(bool inShown) { mStatsOverlay = inShown; }
    void ToggleStatsOverlay() { mStatsOverlay = !mStatsOverlay; }
    bool StatsOverlay() const { return mStatsOverlay; }

    // A picture for Image.sprite and material textures, by name. Kept on the CPU side too, so it survives a
    // change of renderer. inRgba is width × height × 4 bytes, top row first. False for a bad size.
    bool AddTexture(
        const std::string& inName, int inWidth, int inHeight, const uint8_t* inRgba, const TextureSettings& inSettings = {});
    // Empty when the name is unknown or there is no renderer.
    TextureId FindTexture(const std::string& inName) const;
    // The picture a camera with this targetTexture draws into; made on first use. Its colour is also the
    // texture of that name, so a UI image can show it.
    RenderTargetId RenderTarget(const std::string& inName, int inWidth = 512, int inHeight = 512);

    // Subsystem hook: draws the frame.
    void Render() override;
    // Draws the current state now (the end-of-run screenshot draws the last state again).
    void Draw();
    void SceneChanged() override;

    // Counts of the last frame drawn (zero before the first).
    const RenderStats& LastStats() const { return mLastStats; }
    uint64_t FramesDrawn() const { return mFramesDrawn; }
    float Fps() const { return mFps.Fps(); }
    size_t CachedMeshCount() const { return mMeshes.size(); }

private:
    struct CachedMesh {
        std::weak_ptr<const MeshData> data;
        MeshId id;
        bool seen = false;
    };
    struct NamedTexture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba; // empty for render-target colours
        TextureSettings settings;
        TextureId id;
    };
    struct NamedTarget {
        int width = 0;
        int height = 0;
        RenderTargetId id;
    };
    struct FrameScene;

    MeshId GpuMesh(const std::shared_ptr<const MeshData>& inMesh);
    void ReleaseGpu();
    void PruneMeshes();
    void Visit(GameObject& inObject, FrameScene& ioScene);
    void QueueMeshes(GameObject& inObject, FrameScene& ioScene);
    void QueueUi();
    void QueueUiQuad(const UiDrawQuad& inQuad);
    void QueueUiText(const UiDrawText& inText);
    void QueueStats();

    Engine& mEngine;
    Renderer* mRenderer = nullptr;
    std::function<void(UiDrawList&)> mUiSource;
    UiDrawList mUiList; // reused each frame
    bool mStatsOverlay = false;
    std::unordered_map<const MeshData*, CachedMesh> mMeshes;
    std::unordered_map<std::string, NamedTexture> mTextures;
    std::unordered_map<std::string, NamedTarget> mTargets;
    FpsCounter mFps;
    RenderStats mLastStats;
    uint64_t mFramesDrawn = 0;
};

} // namespace eng
