// The frame queue: 3D items and water queued for the frame's cameras, and what each camera sees of them.
#include "platform/render/gpu/RendererImpl.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <functional>

namespace eng {

namespace {

// Tests a world-space sphere against planes whose normals point into the view. A sphere is dropped
// only when it lies wholly behind one plane: with radius 2, a signed distance of -1.5 stays and
// -2.5 goes. The planes must have unit-length normals, as FrustumPlanes makes them, or the result
// could not be compared with a radius. A sphere near a corner of the volume may pass although
// nothing of it shows.
bool SphereVisible(const std::array<glm::vec4, 6>& inPlanes, const glm::vec3& inCenter, float inRadius)
{
    for (const glm::vec4& p : inPlanes)
        if (glm::dot(glm::vec3(p), inCenter) + p.w < -inRadius)
            return false;
    return true;
}

} // namespace

// Rendering a camera does not empty the queue, so several cameras can draw the same items. The
// visible lists hold pointers into the items, so after this call they are stale until
// CollectVisible runs again.
void Renderer::ClearQueue()
{
    mImpl->items.clear();
    mImpl->waters.clear();
}

// Queues one sub-mesh without drawing it; culling and batching happen later for each camera. A
// dead mesh id is ignored without a report.
void Renderer::DrawMesh(MeshId inMesh, int inSubMesh, const MaterialDesc& inMaterial, const glm::mat4& inModel, uint32_t inLayers)
{
    const GpuMesh* mesh = mImpl->meshes.Get(inMesh);
    if (mesh == nullptr)
        return;
    assert(inSubMesh >= 0 && inSubMesh < int(mesh->subMeshes.size()) && "sub-mesh index out of range");
    // The assert vanishes in builds with NDEBUG, so this test keeps a bad index out of the queue
    // there. CollectVisible and BuildBatches index the sub-mesh arrays without checking again.
    if (inSubMesh < 0 || inSubMesh >= int(mesh->subMeshes.size()))
        return;
    MeshItem& item = mImpl->items.emplace_back();
    item.mesh = inMesh;
    item.subMesh = inSubMesh;
    item.material = inMaterial;
    item.model = inModel;
    item.layers = inLayers;
    item.nameHash = std::hash<std::string>{}(inMaterial.name);
}

void Renderer::DrawWater(const WaterDesc& inWater) { mImpl->waters.push_back(inWater); }

// Filters the queue by layer, life of the mesh, view volume and size on screen, splits the rest
// into opaque and transparent, then builds the batches. The lists hold pointers to the queued
// items, so the queue must not change until this camera's batches are drawn.
void Renderer::Impl::CollectVisible(const CameraDesc& inCamera, const CameraView& inView)
{
    std::vector<const MeshItem*>& opaque = opaqueList;
    std::vector<const MeshItem*>& transparent = transparentList;
    opaque.clear();
    transparent.clear();
    // Pixels on the target per world unit at a distance of one (perspective) or anywhere (orthographic).
    const float viewHeight = float(inView.viewport.w);
    // Half the view's height in world units is orthoSize, or the tangent of half the field of view
    // at distance one. For 1080 pixels, an orthoSize of 5 gives 108 pixels per unit and a fovY of
    // 90 degrees gives 540. The clamps keep the divisor above zero.
    const float pixelsPerUnit = inCamera.orthographic
        ? viewHeight / (2.0f * std::max(inCamera.orthoSize, 1e-4f))
        : viewHeight / (2.0f * std::tan(glm::radians(std::clamp(inCamera.fovY, 1.0f, 179.0f)) * 0.5f));
    for (MeshItem& item : items) {
        if ((item.layers & inCamera.cullingMask) == 0)
            continue;
        // The mesh may have been destroyed after it was queued, so its id is looked up again here.
        const GpuMesh* mesh = meshes.Get(item.mesh);
        if (mesh == nullptr)
            continue;
        const MeshBounds& bounds = mesh->bounds[size_t(item.subMesh)];
        const glm::vec3 center = glm::vec3(item.model * glm::vec4(bounds.center, 1.0f));
        // The longest column of the model matrix is the largest axis scale. With axis scales 1, 3
        // and 2 the radius grows by 3, so an uneven scale does not make the sphere too small.
        const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
            glm::length(glm::vec3(item.model[2]))});
        if (!SphereVisible(inView.planes, center, bounds.radius * scale))
            continue;
        if (inCamera.minPixelRadius > 0.0f) {
            // A radius of 1 at 540 pixels per unit and a distance of 10 covers 54 pixels.
            // Orthographic size does not depend on distance, so it divides by one; the lower limit
            // avoids dividing by zero when the camera sits at the centre.
            const float distance = inCamera.orthographic ? 1.0f : std::max(glm::length(center - inCamera.position), 1e-4f);
            if (bounds.radius * scale * pixelsPerUnit / distance < inCamera.minPixelRadius)
                continue;
        }
        if (item.material.transparent) {
            // Distance runs in a straight line from the camera to the bounds' centre, not along
            // the view axis. It is written into the queued item, so each camera overwrites the
            // value of the one before.
            item.distance = glm::length(center - inCamera.position);
            transparent.push_back(&item);
        } else
            opaque.push_back(&item);
    }

    // Items at equal distance keep the order in which they were queued.
    std::stable_sort(
        transparent.begin(), transparent.end(), [](const MeshItem* a, const MeshItem* b) { return a->distance > b->distance; });
    BuildBatches();
}

namespace {

// Every setting of a material the mesh program reads, other than its colour.
bool SameState(const MaterialDesc& inA, const MaterialDesc& inB)
{
    return inA.texture == inB.texture && inA.unlit == inB.unlit && inA.transparent == inB.transparent
        && inA.doubleSided == inB.doubleSided && inA.fog == inB.fog;
}

int StateBits(const MaterialDesc& inM)
{
    return (inM.unlit ? 1 : 0) | (inM.doubleSided ? 2 : 0) | (inM.fog ? 4 : 0) | (inM.transparent ? 8 : 0);
}

// Compares component by component and lets the first difference decide: (1, 0, 0, 1) comes before
// (1, 0.5, 0, 1). Equal colours return false, as a strict ordering for the sort requires.
bool ColorLess(const glm::vec4& inA, const glm::vec4& inB)
{
    for (int i = 0; i < 4; ++i)
        if (inA[i] != inB[i])
            return inA[i] < inB[i];
    return false;
}

// Orders runs so that those one batch can hold are neighbours: texture, state, mesh, index range, then (for
// runs of several sub-meshes, which share their colours) the colours.
bool RunLess(const MeshRun& inA, const MeshRun& inB)
{
    const MeshItem& a = *inA.items[0];
    const MeshItem& b = *inB.items[0];
    if (inA.texture != inB.texture)
        return inA.texture < inB.texture;
    if (int sa = StateBits(a.material), sb = StateBits(b.material); sa != sb)
        return sa < sb;
    if (a.mesh.index != b.mesh.index)
        return a.mesh.index < b.mesh.index;
    if (a.mesh.generation != b.mesh.generation)
        return a.mesh.generation < b.mesh.generation;
    if (a.subMesh != b.subMesh)
        return a.subMesh < b.subMesh;
    if (inA.count != inB.count)
        return inA.count < inB.count;
    // The counts are equal here, so one index fits both runs. Runs of a single sub-mesh skip the
    // colours, because theirs travel with the instance and need not match within a batch.
    if (inA.count > 1)
        for (int i = 0; i < inA.count; ++i) {
            const glm::vec4& ca = inA.items[i]->material.color;
            const glm::vec4& cb = inB.items[i]->material.color;
            if (ca != cb)
                return ColorLess(ca, cb);
        }
    return false;
}

// Decides whether two runs can be instances of one draw. The model matrix may differ, and so may
// the colour of a single sub-mesh; longer runs must match colour for colour, since those are bound
// once per draw.
bool SameBatch(const MeshRun& inA, const MeshRun& inB)
{
    const MeshItem& a = *inA.items[0];
    const MeshItem& b = *inB.items[0];
    if (a.mesh != b.mesh || a.subMesh != b.subMesh || inA.count != inB.count || inA.texture != inB.texture
        || !SameState(a.material, b.material))
        return false;
    if (inA.count > 1)
        for (int i = 0; i < inA.count; ++i)
            if (inA.items[i]->material.color != inB.items[i]->material.color)
                return false;
    return true;
}

} // namespace

// Joins items in two steps: neighbouring sub-meshes of one object become a run, and matching runs
// become instances of one batch. Both passes append to the same instance array, which is uploaded
// once per camera. Runs and batches point into the visible lists, so those must stay unchanged
// until drawing ends.
void Renderer::Impl::BuildBatches()
{
    instances.clear();
    opaqueBatches.clear();
    transparentBatches.clear();

    // Runs: an object's visible sub-meshes that continue each other in the index list with the same state.
    auto extends = [&](const MeshItem& inPrev, const MeshItem& inNext, const GpuMesh& inMesh) {
        if (inNext.mesh != inPrev.mesh || inNext.subMesh != inPrev.subMesh + 1 || inNext.model != inPrev.model
            || !SameState(inNext.material, inPrev.material))
            return false;
        const SubMesh& prev = inMesh.subMeshes[size_t(inPrev.subMesh)];
        // Only a range that starts where the last one ended can share its draw: indices 0 to 35
        // followed by a range starting at 36 join, one starting at 40 does not. Colours are not
        // compared, because a run can carry one for each sub-mesh.
        return inMesh.subMeshes[size_t(inNext.subMesh)].firstIndex == prev.firstIndex + prev.indexCount;
    };
    runs.clear();
    for (size_t i = 0; i < opaqueList.size();) {
        const GpuMesh& mesh = *meshes.Get(opaqueList[i]->mesh);
        // With batching off, a run holds one sub-mesh and a batch holds one run, so each item gets
        // its own draw.
        const size_t longest = batching ? size_t(cMaxBatchSubMeshes) : 1;
        size_t n = 1;
        while (i + n < opaqueList.size() && n < longest && extends(*opaqueList[i + n - 1], *opaqueList[i + n], mesh))
            ++n;
        runs.push_back(MeshRun{opaqueList.data() + i, int(n), GlTexture(opaqueList[i]->material.texture)});
        i += n;
    }
    // Stable, so the instances of a batch keep the queue's order.
    std::stable_sort(runs.begin(), runs.end(), RunLess);

    auto addBatches = [&](std::vector<MeshBatch>& outBatches) {
        for (size_t i = 0; i < runs.size();) {
            size_t n = 1;
            while (batching && i + n < runs.size() && SameBatch(runs[i], runs[i + n]))
                ++n;
            const MeshRun& head = runs[i];
            const GpuMesh& mesh = *meshes.Get(head.items[0]->mesh);
            MeshBatch batch;
            batch.items = head.items;
            batch.subMeshCount = head.count;
            batch.texture = head.texture;
            batch.firstIndex = mesh.subMeshes[size_t(head.items[0]->subMesh)].firstIndex;
            // Only the head run's indices are counted; the other runs repeat the same range as
            // further instances. Three runs of two sub-meshes give subMeshCount 2, instanceCount 3
            // and itemCount 6.
            for (int k = 0; k < head.count; ++k)
                batch.indexCount += mesh.subMeshes[size_t(head.items[k]->subMesh)].indexCount;
            batch.firstInstance = instances.size();
            batch.instanceCount = n;
            for (size_t r = i; r < i + n; ++r) {
                const MeshItem& item = *runs[r].items[0];
                // One sub-mesh: its colour rides on the instance; more: they share colours set per draw.
                const glm::vec4 tint = head.count == 1 ? item.material.color : glm::vec4(1.0f);
                instances.push_back(InstanceData{item.model, tint});
                batch.itemCount += runs[r].count;
            }
            // An empty batch is not drawn, but its instances stay in the array, so firstInstance
            // of the later batches still holds.
            if (batch.indexCount > 0)
                outBatches.push_back(batch);
            i += n;
        }
    };
    addBatches(opaqueBatches);

    // Far to near stays: only neighbours in that order share a draw.
    runs.clear();
    // The loop variable must be a reference: the run stores the address of the list's own element,
    // and the address of a local copy would dangle. These runs are not sorted, which keeps the
    // blending order.
    for (const MeshItem*& item : transparentList)
        runs.push_back(MeshRun{&item, 1, GlTexture(item->material.texture)});
    addBatches(transparentBatches);
}

} // namespace eng
