// Mesh combining: the single-material parts below the combiner draw through one "Combined mesh" child per
// material name instead of through their own renderers.
#include "scenery/CombineChildren.h"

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

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Piece {
    std::shared_ptr<const eng::MeshData> mesh;
    glm::mat4 placement; // the part's vertices into the combiner's space
};

// Everything drawn with one material name, in the order the names were first met.
struct MaterialGroup {
    eng::SceneMaterial material; // the first material met under the name
    int layer = 0;               // of the renderer that material came from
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
        m = glm::translate(glm::mat4(1.0f), t->localPosition) * glm::mat4_cast(t->localRotation) *
            glm::scale(glm::mat4(1.0f), t->localScale) * m;
    return m;
}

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
                eng::Debug::LogError(where + "the mesh of \"" + o->Path() + "\" is broken (" + error + "); it keeps its own renderer");
                continue;
            }
            MaterialGroup& group = groupFor(materials.front(), renderer->layer);
            if (group.vertices + mesh->vertices.size() > maxMeshSize || group.indices + mesh->indices.size() > maxMeshSize) {
                eng::Debug::LogWarning(where + "the combined mesh of material \"" + group.material.desc.name + "\" is full (" +
                                       std::to_string(maxMeshSize) + " vertices or indices); \"" + o->Path() +
                                       "\" keeps its own renderer");
                continue;
            }
            group.vertices += mesh->vertices.size();
            group.indices += mesh->indices.size();
            group.pieces.push_back(Piece{mesh, PlacementBelow(*transform(), *o->transform())});
            // Marked at once: the render system skips it from now on, so no frame draws the part and its
            // combined mesh together.
            eng::Destroy(renderer);
        }
    }

    for (const MaterialGroup& group : groups) {
        eng::GameObject* combined = eng::GameObject::Create("Combined mesh", transform());
        eng::Transform* t = combined->transform();
        t->localPosition = eng::Vec3(0.0f);
        t->localRotation = eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
        t->localScale = eng::Vec3(1.0f);

        auto mesh = std::make_shared<eng::MeshData>();
        mesh->vertices.reserve(size_t(group.vertices));
        mesh->indices.reserve(size_t(group.indices));
        mesh->subMeshes.push_back(eng::SubMesh{0, 0});
        for (const Piece& p : group.pieces)
            eng::AppendMesh(*mesh, *p.mesh, p.placement);
        combined->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));

        eng::MeshRenderer* renderer = combined->AddComponent<eng::MeshRenderer>();
        renderer->SetMaterials({group.material});
        renderer->layer = group.layer;
    }
}

ENG_REFLECT(CombineChildren, eng::Behaviour) {}
