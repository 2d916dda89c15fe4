// Mesh combining: the single-material parts below the combiner draw through one "Combined mesh" child per
// material name instead of through their own renderers. Within each, the parts are grouped by region, one
// sub-mesh a region: the renderer leaves out the regions a camera cannot see and draws neighbouring visible
// regions in one call.
#include "scenery/CombineChildren.h"

#include "platform/base/Finite.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/gpu/MeshData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Piece {
    std::shared_ptr<const eng::MeshData> mesh;
    glm::mat4 placement; // the part's vertices into the combiner's space
    glm::vec3 center; // of its bounds in the combiner's space
    int region = 0;
};

// Everything drawn with one material name, in the order the names were first met.
struct MaterialGroup {
    eng::SceneMaterial material; // the first material met under the name
    int layer = 0; // of the renderer that material came from
    std::vector<Piece> pieces;
    uint64_t vertices = 0;
    uint64_t indices = 0;
};

// The object and its active descendants, depth first in the engine's order.
void CollectActive(eng::GameObject& inObject, std::vector<eng::GameObject*>& ioOut)
{
    if (!inObject.activeSelf() || inObject.IsDestroyPending())
        return;
    ioOut.push_back(&inObject);
    for (const auto& child : inObject.Children())
        CollectActive(*child, ioOut);
}

// The materials a renderer draws with: its own, else the mesh library's for the object's mesh, as the
// render system falls back to them.
std::vector<eng::SceneMaterial> DrawnMaterials(const eng::MeshRenderer& inRenderer, const eng::MeshFilter* inFilter)
{
    if (!inRenderer.sharedMaterials.empty() || inFilter == nullptr)
        return inRenderer.Materials();
    std::vector<eng::SceneMaterial> out;
    for (const eng::MaterialDesc& m : inFilter->LibraryMaterials())
        out.push_back({m, std::string()});
    return out;
}

// The product of the local matrices from the part up to the combiner: the combiner's world-to-local matrix
// times the part's local-to-world one, without inverting anything (exact, and sound at zero scale).
glm::mat4 PlacementBelow(const eng::Transform& inCombiner, const eng::Transform& inPart)
{
    glm::mat4 m(1.0f);
    for (const eng::Transform* t = &inPart; t != nullptr && t != &inCombiner; t = t->parent())
        m = glm::translate(glm::mat4(1.0f), t->localPosition) * glm::mat4_cast(t->localRotation)
            * glm::scale(glm::mat4(1.0f), t->localScale) * m;
    return m;
}

// Centre of the mesh's box once placed. The mesh is valid and has vertices.
glm::vec3 PlacedCenter(const eng::MeshData& inMesh, const glm::mat4& inPlacement)
{
    glm::vec3 lo(inMesh.vertices[0].position), hi(lo);
    for (const eng::Vertex& v : inMesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    glm::vec3 placedLo(INFINITY), placedHi(-INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const glm::vec3 p(inPlacement * glm::vec4(c, 1.0f));
        placedLo = glm::min(placedLo, p);
        placedHi = glm::max(placedHi, p);
    }
    return 0.5f * (placedLo + placedHi);
}

// Cuts each axis of the pieces' spread into equal regions about inCellSize long, numbered so that regions
// next to each other mostly have numbers next to each other (rows run back and forth).
struct Grid {
    glm::vec3 origin{0.0f};
    glm::vec3 cell{1.0f};
    glm::ivec3 counts{1};

    Grid(const std::vector<MaterialGroup>& inGroups, float inCellSize)
    {
        if (!(inCellSize > 0.0f) || !std::isfinite(inCellSize))
            return;
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        for (const MaterialGroup& g : inGroups)
            for (const Piece& p : g.pieces)
                if (base::IsFinite(p.center)) {
                    lo = glm::min(lo, p.center);
                    hi = glm::max(hi, p.center);
                }
        if (!base::IsFinite(lo) || !base::IsFinite(hi))
            return;
        origin = lo;
        for (int axis = 0; axis < 3; ++axis) {
            const float spread = hi[axis] - lo[axis];
            // Bounded so a tiny cell size over a wide spread cannot ask for millions of regions.
            counts[axis] = int(std::clamp(std::round(spread / inCellSize), 1.0f, 64.0f));
            cell[axis] = spread > 0.0f ? spread / float(counts[axis]) : 1.0f;
        }
    }

    // A piece with a non-finite position goes to the first region (it draws nowhere sensible anyway).
    int Region(const glm::vec3& inCenter) const
    {
        if (!base::IsFinite(inCenter))
            return 0;
        glm::ivec3 i;
        for (int axis = 0; axis < 3; ++axis)
            i[axis] = std::clamp(int(std::floor((inCenter[axis] - origin[axis]) / cell[axis])), 0, counts[axis] - 1);
        const int row = i.z * counts.y + i.y;
        return row * counts.x + (row % 2 == 0 ? i.x : counts.x - 1 - i.x);
    }
};

} // namespace

void CombineChildren::Start()
{
    std::vector<eng::GameObject*> objects;
    CollectActive(*gameObject(), objects);

    std::vector<MaterialGroup> groups;
    std::unordered_map<std::string, size_t> byName;
    auto groupFor = [&](const eng::SceneMaterial& inMaterial, int inLayer) -> MaterialGroup& {
        auto [it, added] = byName.emplace(inMaterial.desc.name, groups.size());
        if (added)
            groups.push_back(MaterialGroup{inMaterial, inLayer, {}, 0, 0});
        return groups[it->second];
    };

    // Every material name met gets a combined object, even one that only multi-material parts use.
    for (eng::GameObject* o : objects)
        for (eng::MeshRenderer* r : o->GetComponents<eng::MeshRenderer>())
            for (const eng::SceneMaterial& m : DrawnMaterials(*r, o->GetComponent<eng::MeshFilter>()))
                groupFor(m, r->layer);

    const std::string where = "CombineChildren on \"" + gameObject()->Path() + "\": ";
    for (eng::GameObject* o : objects) {
        for (eng::MeshFilter* filter : o->GetComponents<eng::MeshFilter>()) {
            std::shared_ptr<const eng::MeshData> mesh = filter->sharedMesh();
            if (mesh == nullptr)
                continue;
            eng::MeshRenderer* renderer = o->GetComponent<eng::MeshRenderer>();
            // A switched-off renderer is a hidden part: combining it would make it appear.
            if (renderer == nullptr || !renderer->IsEnabled())
                continue;
            std::vector<eng::SceneMaterial> materials = DrawnMaterials(*renderer, filter);
            if (materials.size() != 1)
                continue;
            std::string error;
            if (!eng::ValidateMesh(*mesh, &error)) {
                eng::Debug::LogError(
                    where + "the mesh of \"" + o->Path() + "\" is broken (" + error + "); it keeps its own renderer");
                continue;
            }
            MaterialGroup& group = groupFor(materials.front(), renderer->layer);
            if (group.vertices + mesh->vertices.size() > maxMeshSize || group.indices + mesh->indices.size() > maxMeshSize) {
                eng::Debug::LogWarning(where + "the combined mesh of material \"" + group.material.desc.name + "\" is full ("
                    + std::to_string(maxMeshSize) + " vertices or indices); \"" + o->Path() + "\" keeps its own renderer");
                continue;
            }
            group.vertices += mesh->vertices.size();
            group.indices += mesh->indices.size();
            const glm::mat4 placement = PlacementBelow(*transform(), *o->transform());
            const glm::vec3 center = mesh->vertices.empty() ? glm::vec3(placement[3]) : PlacedCenter(*mesh, placement);
            group.pieces.push_back(Piece{mesh, placement, center});
            // Marked at once: the render system skips it from now on, so no frame draws the part and its
            // combined mesh together.
            eng::Destroy(renderer);
        }
    }

    // One grid for all materials, so a region's materials are seen or left out together.
    const Grid grid(groups, cellSize);
    for (MaterialGroup& group : groups) {
        for (Piece& p : group.pieces)
            p.region = grid.Region(p.center);
        // In region order, and within a region in scene order.
        std::stable_sort(
            group.pieces.begin(), group.pieces.end(), [](const Piece& inA, const Piece& inB) { return inA.region < inB.region; });

        eng::GameObject* combined = eng::GameObject::Create("Combined mesh", transform());
        eng::Transform* t = combined->transform();
        t->localPosition = eng::Vec3(0.0f);
        t->localRotation = eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
        t->localScale = eng::Vec3(1.0f);

        auto mesh = std::make_shared<eng::MeshData>();
        mesh->vertices.reserve(size_t(group.vertices));
        mesh->indices.reserve(size_t(group.indices));
        mesh->subMeshes.push_back(eng::SubMesh{0, 0});
        for (size_t i = 0; i < group.pieces.size(); ++i) {
            const Piece& p = group.pieces[i];
            if (i > 0 && p.region != group.pieces[i - 1].region)
                mesh->subMeshes.push_back(eng::SubMesh{uint32_t(mesh->indices.size()), 0});
            eng::AppendMesh(*mesh, *p.mesh, p.placement);
        }
        combined->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));

        // The one material serves every sub-mesh.
        eng::MeshRenderer* renderer = combined->AddComponent<eng::MeshRenderer>();
        renderer->SetMaterials({group.material});
        renderer->layer = group.layer;
    }
}

ENG_REFLECT(CombineChildren, eng::Behaviour) { r.Field("cellSize", &CombineChildren::cellSize); }
