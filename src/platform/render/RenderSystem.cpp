// The render subsystem: cameras in depth order (meshes, sea, trails), then the UI its source lists.
#include "platform/render/RenderSystem.h"

#include "platform/base/Report.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/SeaRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <variant>

namespace eng {

namespace {

// Turns the engine's object tree into one frame of renderer calls and looks after the GPU copies
// this needs. Draw walks the tree with Visit, which queues meshes on the way and collects cameras,
// light, environment, seas and trails in a FrameScene; then it queues sea and trails, renders each
// camera and adds the UI. GpuMesh uploads meshes on first use and PruneMeshes frees those the
// frame did not need. Pictures keep their pixels in mTextures so that SetRenderer can upload them
// again. GPU ids belong to the attached renderer and must be released before it is replaced.
glm::mat4 ModelMatrix(const GameObject& inObject, const std::function<bool(const GameObject&, Vec3&, Quat&)>& inOverride)
{
    const Transform* t = inObject.transform();
    Vec3 position;
    Quat rotation;
    // The hook supplies position and rotation only, so the matrix is rebuilt as translate * rotate
    // * scale with the transform's scale. When it returns false, whatever it wrote is ignored.
    if (inOverride && inOverride(inObject, position, rotation))
        return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), t->lossyScale());
    return t->localToWorldMatrix();
}

} // namespace

// What one walk of the scene finds. The pointers are not owned and are good for a single Draw. For
// the tagged camera, light and environment the first one found is kept; the vectors take every
// one.
struct RenderSystem::FrameScene {
    std::vector<std::pair<const Camera*, size_t>> cameras; // with scene order for a stable sort
    const Camera* tagged = nullptr;
    const Light* light = nullptr;
    const RenderEnvironment* environment = nullptr;
    std::vector<const SeaRenderer*> seas;
    std::vector<TrailRenderer*> trails;
};

RenderSystem::RenderSystem(Engine& ioEngine)
    : mEngine(ioEngine)
{
}

// Releases through mRenderer, so the renderer must still exist here or have been detached with
// SetRenderer(nullptr).
RenderSystem::~RenderSystem() { ReleaseGpu(); }

void RenderSystem::SetRenderer(Renderer* inRenderer)
{
    // Setting the same renderer again must not throw away and repeat all uploads.
    if (inRenderer == mRenderer)
        return;
    // Has to run while mRenderer is still the old renderer, because the stored ids mean nothing to
    // the new one.
    ReleaseGpu();
    mRenderer = inRenderer;
    if (mRenderer == nullptr)
        return;
    glm::ivec2 size = mRenderer->ScreenSize();
    mEngine.SetScreenSize(size.x, size.y);
    // Only pictures are uploaded at once, from their kept pixels. Meshes follow in GpuMesh when
    // first drawn, and render targets in RenderTarget.
    for (auto& [name, texture] : mTextures)
        if (!texture.rgba.empty())
            texture.id = mRenderer->CreateTexture(texture.width, texture.height, texture.rgba.data(), texture.settings);
}

// Destroys the GPU objects first, if there is a renderer, then forgets their ids in any case.
// Calling it twice does no harm, since the second call finds no meshes, targets or renderer
// textures with pixels only when the renderer has been cleared in between, so callers replace
// mRenderer right after it.
void RenderSystem::ReleaseGpu()
{
    if (mRenderer != nullptr) {
        for (auto& [key, mesh] : mMeshes)
            mRenderer->DestroyMesh(mesh.id);
        // An entry without pixels holds the colour of a render target; its id came from
        // RenderTargetTexture, not CreateTexture, so it is not destroyed here.
        for (auto& [name, texture] : mTextures)
            if (!texture.rgba.empty())
                mRenderer->DestroyTexture(texture.id);
        for (auto& [name, target] : mTargets)
            mRenderer->DestroyRenderTarget(target.id);
    }
    mMeshes.clear();
    for (auto& [name, texture] : mTextures)
        texture.id = {};
    // Render-target colours live only on the GPU; their names come back with the next RenderTarget call.
    std::erase_if(mTextures, [](const auto& inEntry) { return inEntry.second.rgba.empty(); });
    mTargets.clear();
}

bool RenderSystem::AddTexture(
    const std::string& inName, int inWidth, int inHeight, const uint8_t* inRgba, const TextureSettings& inSettings)
{
    if (inWidth <= 0 || inHeight <= 0 || inRgba == nullptr || inWidth > 16384 || inHeight > 16384) {
        Debug::LogError("render: picture \"" + inName + "\" has no pixels or a bad size; not added");
        return false;
    }
    NamedTexture& texture = mTextures[inName];
    // A replaced picture gives up its old texture first. An entry without pixels is new or a
    // render target's colour, with nothing from CreateTexture to destroy.
    if (mRenderer != nullptr && !texture.rgba.empty())
        mRenderer->DestroyTexture(texture.id);
    texture.width = inWidth;
    texture.height = inHeight;
    // Copies the pixels, so the caller's buffer may go after the call. Widening to size_t before
    // multiplying keeps the byte count exact: 16384 × 16384 × 4 is 1073741824.
    texture.rgba.assign(inRgba, inRgba + size_t(inWidth) * size_t(inHeight) * 4);
    texture.settings = inSettings;
    texture.id = mRenderer != nullptr ? mRenderer->CreateTexture(inWidth, inHeight, inRgba, inSettings) : TextureId{};
    return true;
}

TextureId RenderSystem::FindTexture(const std::string& inName) const
{
    auto it = mTextures.find(inName);
    // With no renderer attached the entries themselves hold empty ids, so a known name gives the
    // same result as an unknown one.
    return it != mTextures.end() ? it->second.id : TextureId{};
}

RenderTargetId RenderSystem::RenderTarget(const std::string& inName, int inWidth, int inHeight)
{
    if (mRenderer == nullptr)
        return {};
    auto it = mTargets.find(inName);
    // A stored target is reused only while the renderer still has a texture for it. The size
    // arguments count only when a target is made.
    if (it != mTargets.end() && mRenderer->RenderTargetTexture(it->second.id))
        return it->second.id;
    NamedTarget target{inWidth, inHeight, mRenderer->CreateRenderTarget(inWidth, inHeight)};
    mTargets[inName] = target;
    NamedTexture& colour = mTextures[inName];
    // The empty pixel list marks this entry as a render target's colour, which ReleaseGpu and
    // AddTexture rely on.
    colour = NamedTexture{};
    colour.width = inWidth;
    colour.height = inHeight;
    colour.id = mRenderer->RenderTargetTexture(target.id);
    return target.id;
}

// Looks the mesh up by address and uploads it on a miss; either way it is marked as seen, which
// keeps PruneMeshes from freeing it this frame. Needs a renderer and a non-null mesh. Contents
// changed under the same MeshData are not uploaded again.
MeshId RenderSystem::GpuMesh(const std::shared_ptr<const MeshData>& inMesh)
{
    auto it = mMeshes.find(inMesh.get());
    if (it != mMeshes.end()) {
        // A freed mesh's address may come back for a new one: the weak pointer tells them apart.
        if (it->second.data.lock() == inMesh) {
            it->second.seen = true;
            return it->second.id;
        }
        mRenderer->DestroyMesh(it->second.id);
        mMeshes.erase(it);
    }
    CachedMesh& cached = mMeshes[inMesh.get()];
    cached.data = inMesh;
    cached.id = mRenderer->CreateMesh(*inMesh);
    cached.seen = true;
    return cached.id;
}

void RenderSystem::PruneMeshes()
{
    // Linear in the cached meshes; a mesh no object drew this frame is freed (and uploaded again if it returns).
    for (auto it = mMeshes.begin(); it != mMeshes.end();) {
        // Trail meshes are seen but already expired here, because Draw held their last pointer;
        // their uploads last a single frame.
        if (!it->second.seen || it->second.data.expired()) {
            mRenderer->DestroyMesh(it->second.id);
            it = mMeshes.erase(it);
        } else {
            // Cleared for the next frame, in which GpuMesh must set it again.
            it->second.seen = false;
            ++it;
        }
    }
}

void RenderSystem::SceneChanged()
{
    // Objects of the old scene are gone; drop their uploads now rather than on the next drawn frame.
    if (mRenderer == nullptr)
        return;
    // Goes by expiry alone, not by the seen mark, so a mesh that something still holds stays
    // uploaded for the new scene.
    for (auto it = mMeshes.begin(); it != mMeshes.end();) {
        if (it->second.data.expired()) {
            mRenderer->DestroyMesh(it->second.id);
            it = mMeshes.erase(it);
        } else
            ++it;
    }
}

void RenderSystem::Render() { Draw(); }

void RenderSystem::Draw()
{
    if (mRenderer == nullptr)
        return;
    mFps.AddFrame(float(mEngine.GetClock().unscaledFrameTime));
    const glm::ivec2 screen = mRenderer->ScreenSize();
    // Done before the walk, so that the whole frame is drawn with the engine knowing the current
    // size.
    if (screen.x != mEngine.ScreenWidth() || screen.y != mEngine.ScreenHeight())
        mEngine.SetScreenSize(screen.x, screen.y);

    mRenderer->BeginFrame();
    FrameScene scene;
    std::vector<GameObject*> roots;
    // The list is copied because poseOverride runs during the walk and could change the engine's
    // own. The copy does not keep the objects alive, so the hook must not destroy any.
    for (const auto& root : mEngine.Roots())
        roots.push_back(root.get());
    for (GameObject* root : roots)
        Visit(*root, scene);

    // Chosen before the sort below, while front() is still the first camera in scene order. A
    // camera tagged MainCamera goes before it.
    const Camera* mainCamera
        = scene.tagged != nullptr ? scene.tagged : (scene.cameras.empty() ? nullptr : scene.cameras.front().first);
    // The sea grid is centred under this camera, so without a camera no sea is queued.
    if (mainCamera != nullptr) {
        const Vec3 eye = mainCamera->transform()->position();
        // TrailRenderer::BuildMesh narrows the clock to float in the same way; the two must agree
        // or the foam leaves the swell.
        const float time = float(mEngine.GetClock().time);
        for (const SeaRenderer* sea : scene.seas)
            mRenderer->DrawWater(sea->Describe(time, Vec2(eye.x, eye.z)));
    }
    // Trails are rebuilt every frame (they lie on the moving sea) and drawn among the transparent meshes.
    for (TrailRenderer* trail : scene.trails)
        if (std::shared_ptr<const MeshData> mesh = trail->BuildMesh())
            if (MeshId id = GpuMesh(mesh))
                mRenderer->DrawMesh(id, 0, trail->Material(), glm::mat4(1.0f), trail->LayerMask());

    LightDesc light = scene.light != nullptr ? scene.light->Describe() : LightDesc{};
    FogDesc fog = scene.environment != nullptr ? scene.environment->Fog() : FogDesc{};
    SkyDesc sky = scene.environment != nullptr ? scene.environment->Sky() : SkyDesc{};
    // The environment's ambient replaces the light's, even when the scene has no light.
    if (scene.environment != nullptr)
        light.ambient = scene.environment->ambient;

    // Cameras drawing into pictures go first, so screen cameras of the same frame can show those pictures.
    std::stable_sort(scene.cameras.begin(), scene.cameras.end(), [](const auto& inA, const auto& inB) {
        // Picture cameras first, then rising depth; the stable sort leaves ties in scene order.
        // Screen cameras at depth 0 and -1 and a picture camera at 5 come out as 5, -1, 0.
        bool aTarget = !inA.first->targetTexture.empty(), bTarget = !inB.first->targetTexture.empty();
        if (aTarget != bTarget)
            return aTarget;
        return inA.first->depth < inB.first->depth;
    });
    for (const auto& [camera, order] : scene.cameras) {
        CameraDesc desc = camera->Describe();
        // Targets are square, and the clamp keeps the side usable: a targetSize of 10 gives 16 ×
        // 16.
        if (!camera->targetTexture.empty())
            desc.target = RenderTarget(
                camera->targetTexture, std::clamp(camera->targetSize, 16, 4096), std::clamp(camera->targetSize, 16, 4096));
        mRenderer->RenderScene(desc, light, fog, sky);
    }
    // After the cameras, so a picture a camera draws into exists when the UI that shows it looks it up.
    QueueUi();

    if (mStatsOverlay)
        QueueStats();
    mRenderer->EndFrame();
    // After EndFrame, so that no mesh is freed while this frame may still need it.
    PruneMeshes();
    mLastStats = mRenderer->Stats();
    ++mFramesDrawn;
}

// Walks depth first, parent before children. An inactive or dying object hides its whole subtree,
// since the walk stops there.
void RenderSystem::Visit(GameObject& inObject, FrameScene& ioScene)
{
    if (!inObject.activeSelf() || inObject.IsDestroyPending())
        return;
    for (const auto& component : inObject.Components()) {
        Component* c = component.get();
        if (c->IsDestroyPending() || !c->IsEnabled())
            continue;
        // A second light or environment fails its test, matches nothing further down and is
        // ignored. Disabled components were skipped above, so the first enabled one counts.
        if (auto* camera = dynamic_cast<Camera*>(c)) {
            ioScene.cameras.emplace_back(camera, ioScene.cameras.size());
            if (ioScene.tagged == nullptr && inObject.CompareTag("MainCamera"))
                ioScene.tagged = camera;
        } else if (auto* light = dynamic_cast<Light*>(c); light != nullptr && ioScene.light == nullptr)
            ioScene.light = light;
        else if (auto* env = dynamic_cast<RenderEnvironment*>(c); env != nullptr && ioScene.environment == nullptr)
            ioScene.environment = env;
        else if (auto* sea = dynamic_cast<SeaRenderer*>(c))
            ioScene.seas.push_back(sea);
        else if (auto* trail = dynamic_cast<TrailRenderer*>(c))
            ioScene.trails.push_back(trail);
    }
    // Once per object and outside the loop, because it needs the renderer and the filter together.
    QueueMeshes(inObject, ioScene);
    // Copy the child list: the pose hook is outside code.
    std::vector<GameObject*> children;
    for (const auto& child : inObject.Children())
        children.push_back(child.get());
    for (GameObject* child : children)
        Visit(*child, ioScene);
}

// Queues one draw per sub-mesh. Materials come from the renderer if it has any, else from the
// filter's library mesh, else the plain default. Objects without an enabled renderer, a filter or
// any indices queue nothing.
void RenderSystem::QueueMeshes(GameObject& inObject, FrameScene& ioScene)
{
    MeshRenderer* renderer = inObject.GetComponent<MeshRenderer>();
    MeshFilter* filter = renderer != nullptr && renderer->IsEnabled() ? inObject.GetComponent<MeshFilter>() : nullptr;
    if (filter == nullptr)
        return;
    std::shared_ptr<const MeshData> mesh = filter->sharedMesh();
    if (mesh == nullptr || mesh->indices.empty())
        return;
    MeshId id = GpuMesh(mesh);
    if (!id)
        return;
    const glm::mat4 model = ModelMatrix(inObject, poseOverride);
    const std::vector<MaterialDesc>& own = renderer->sharedMaterials;
    const std::vector<MaterialDesc>& library = filter->LibraryMaterials();
    static const MaterialDesc cPlain = [] {
        MaterialDesc m;
        m.name = "Default";
        return m;
    }();
    // Sub-meshes past the material list draw with its last material (a combined mesh's regions all do):
    // it is looked up once for them.
    const int count = mesh->SubMeshCount();
    MaterialDesc material;
    // The list index that material now holds; SIZE_MAX means none yet and can never equal a real
    // index.
    size_t looked = SIZE_MAX;
    for (int i = 0; i < count; ++i) {
        const size_t index = size_t(i);
        if (!own.empty()) {
            // With 2 materials and 5 sub-meshes k runs 0, 1, 1, 1, 1, so the copy and the texture
            // lookup happen twice, not five times.
            const size_t k = std::min(index, own.size() - 1);
            if (k != looked) {
                material = own[k];
                // An empty name keeps the texture already in the description; a name that is set
                // replaces it, even when the lookup finds nothing.
                if (const std::string& texture = renderer->TextureName(k); !texture.empty())
                    material.texture = FindTexture(texture);
                looked = k;
            }
        } else if (!library.empty()) {
            const size_t k = std::min(index, library.size() - 1);
            if (k != looked) {
                material = library[k];
                looked = k;
            }
        } else if (looked == SIZE_MAX) {
            material = cPlain;
            looked = 0;
        }
        mRenderer->DrawMesh(id, i, material, model, renderer->LayerMask());
    }
}

void RenderSystem::QueueUi()
{
    if (!mUiSource)
        return;
    // The list is not emptied here, so the source has to replace what the last frame left in it.
    mUiSource(mUiList);
    // Items are queued in list order. Whatever is not a quad is taken as text, so a third kind in
    // UiDrawItem would make std::get throw.
    for (const UiDrawItem& item : mUiList) {
        if (const UiDrawQuad* quad = std::get_if<UiDrawQuad>(&item))
            QueueUiQuad(*quad);
        else
            QueueUiText(std::get<UiDrawText>(item));
    }
}

void RenderSystem::QueueUiQuad(const UiDrawQuad& inQuad)
{
    UiQuad quad;
    quad.position = inQuad.position;
    quad.size = inQuad.size;
    quad.pivot = inQuad.pivot;
    quad.rotation = inQuad.rotation;
    quad.color = inQuad.color;
    quad.fill = inQuad.fill;
    if (!inQuad.sprite.empty()) {
        quad.texture = FindTexture(inQuad.sprite);
        // The quad is still drawn, only without a texture. The report is keyed by picture name, so
        // a missing one does not fill the log every frame.
        if (!quad.texture)
            base::ReportOnce("render:picture:" + inQuad.sprite,
                "render: no picture named \"" + inQuad.sprite + "\" ("
                    + (inQuad.source != nullptr ? inQuad.source->Path() : std::string("?")) + "); drawn in its colour");
    }
    mRenderer->DrawUiQuad(quad);
}

void RenderSystem::QueueUiText(const UiDrawText& inText)
{
    UiText ui;
    ui.text = inText.text;
    ui.pixelSize = inText.pixelSize;
    ui.color = inText.color;
    ui.position = inText.position;
    ui.pivot = inText.pivot;
    // Only the sign counts: negative is left, zero is centre, positive is right.
    ui.alignH = inText.alignment < 0 ? TextAlignH::Left : inText.alignment > 0 ? TextAlignH::Right : TextAlignH::Center;
    ui.alignV = TextAlignV::Middle;
    if (inText.fitToText) {
        // Sized to the text itself, centred where the object is.
        ui.size = mRenderer->MeasureText(ui.text, ui.pixelSize) + Vec2(4.0f);
        // The box was measured for unwrapped lines, so wrapping must not break them again.
        ui.wrap = false;
    } else
        ui.size = inText.size;
    mRenderer->DrawUiText(ui);
}

// Places a text line over a dark box, both hung from their top-left corners. For a 200 × 22 text
// box on a 720 high screen, the text spans x 8 to 208 and y 692 to 714, and the backing x 4 to 212
// and y 690 to 716.
void RenderSystem::QueueStats()
{
    const glm::ivec2 screen = mRenderer->ScreenSize();
    UiText line;
    line.text = FormatRenderStats(mFps.Fps(), mRenderer->Stats());
    line.pixelSize = 18.0f;
    line.color = Vec4(1.0f);
    line.alignH = TextAlignH::Left;
    line.wrap = false;
    line.pivot = Vec2(0.0f, 1.0f);
    line.position = Vec2(8.0f, float(screen.y) - 6.0f);
    line.size = mRenderer->MeasureText(line.text, line.pixelSize) + Vec2(8.0f, 4.0f);
    UiQuad back;
    back.pivot = Vec2(0.0f, 1.0f);
    back.position = Vec2(4.0f, float(screen.y) - 4.0f);
    back.size = line.size + Vec2(8.0f, 4.0f);
    back.color = Vec4(0.0f, 0.0f, 0.0f, 0.55f);
    // The backing is queued before the text that belongs on top of it.
    mRenderer->DrawUiQuad(back);
    mRenderer->DrawUiText(line);
}

} // namespace eng
