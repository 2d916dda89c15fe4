// A model made by code: one mesh whose sub-meshes each draw with one named material.
#pragma once
#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/MeshData.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace art {

// Names are shared by every model that shows the same surface ("Wood", "Rock"), so a mesh combiner
// that groups by name can merge them across objects; the colour is the same wherever the name is.
struct ModelMaterial {
    std::string name;
    glm::vec4 color{1.0f};
    bool doubleSided = false;
};

// materials[i] draws mesh sub-mesh i. Vertex colours are white, or tints that the material colour multiplies.
struct Model {
    eng::MeshData mesh;
    std::vector<ModelMaterial> materials;
};

// What the renderer needs to draw one sub-mesh.
eng::MaterialDesc ToMaterialDesc(const ModelMaterial& inMaterial);

struct ModelBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Size() const { return max - min; }
    glm::vec3 Centre() const { return 0.5f * (min + max); }
};

// One single-material model per sub-mesh, each holding only the vertices it uses. A scene that gives each
// piece its own object lets the mesh combiner, which leaves multi-material objects alone, merge them by name.
std::vector<Model> SplitByMaterial(const Model& inModel);

// Box around every vertex; all zero for an empty mesh.
ModelBounds MeshBounds(const eng::MeshData& inMesh);

} // namespace art
