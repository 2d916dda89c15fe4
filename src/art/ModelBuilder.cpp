// Collects a model's triangles per material name, so every piece of one material lands in one sub-mesh.
#include "art/ModelBuilder.h"

#include "art/Palette.h"

#include <utility>

namespace art {

// Finds the material's part or appends an empty one. The reference lasts only until another part
// is added, as growing mParts may move them all, so callers use it at once.
ModelBuilder::Part& ModelBuilder::PartFor(const std::string& inMaterial)
{
    for (Part& part : mParts)
        if (part.material == inMaterial)
            return part;
    mParts.push_back(Part{inMaterial, {}});
    return mParts.back();
}

void ModelBuilder::Add(const std::string& inMaterial, const eng::MeshData& inPiece, const glm::mat4& inPlacement)
{
    // The piece's own placement applies first, then the builder's current transform.
    eng::AppendMesh(PartFor(inMaterial).mesh, inPiece, mTransform * inPlacement);
}

void ModelBuilder::Triangle(
    const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, glm::vec3 inOutward, const glm::vec4& inTint)
{
    const glm::vec3 a = glm::vec3(mTransform * glm::vec4(inA, 1.0f));
    glm::vec3 b = glm::vec3(mTransform * glm::vec4(inB, 1.0f));
    glm::vec3 c = glm::vec3(mTransform * glm::vec4(inC, 1.0f));
    // The inverse transpose keeps the direction perpendicular to its surface under uneven scaling;
    // it needs a transform that can be inverted.
    const glm::vec3 outward = glm::transpose(glm::inverse(glm::mat3(mTransform))) * inOutward;

    // The cross product's length is twice the triangle's area, measured after the transform.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-7f)
        return;
    n /= len;
    // Swapping two corners reverses the winding, so it still agrees with the flipped normal, even
    // under a mirroring transform.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    eng::MeshData& mesh = PartFor(inMaterial).mesh;
    if (mesh.subMeshes.empty())
        mesh.subMeshes.push_back(eng::SubMesh{0, 0});
    const uint32_t base = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back(eng::Vertex{a, n, inTint, {0, 0}});
    mesh.vertices.push_back(eng::Vertex{b, n, inTint, {1, 0}});
    mesh.vertices.push_back(eng::Vertex{c, n, inTint, {1, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    // The part's single sub-mesh starts at index 0, so its count is the whole index list.
    mesh.subMeshes.back().indexCount = uint32_t(mesh.indices.size());
}

void ModelBuilder::Quad(const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, glm::vec3 inD,
    glm::vec3 inOutward, const glm::vec4& inTint)
{
    // Both halves share the diagonal a-c; if two neighbouring corners coincide, one half has no
    // area and is dropped.
    Triangle(inMaterial, inA, inB, inC, inOutward, inTint);
    Triangle(inMaterial, inA, inC, inD, inOutward, inTint);
}

uint32_t ModelBuilder::TriangleCount() const
{
    uint32_t count = 0;
    for (const Part& part : mParts)
        count += part.mesh.TriangleCount();
    return count;
}

Model ModelBuilder::Build() const
{
    Model model;
    for (const Part& part : mParts) {
        if (part.mesh.indices.empty())
            continue;
        // Part indices count from the part's own first vertex, so they are shifted: after a part
        // with 4 vertices, index 0 becomes 4.
        const uint32_t base = uint32_t(model.mesh.vertices.size());
        const uint32_t first = uint32_t(model.mesh.indices.size());
        model.mesh.vertices.insert(model.mesh.vertices.end(), part.mesh.vertices.begin(), part.mesh.vertices.end());
        for (uint32_t index : part.mesh.indices)
            model.mesh.indices.push_back(base + index);
        model.mesh.subMeshes.push_back(eng::SubMesh{first, uint32_t(part.mesh.indices.size())});
        // Pushed together with the sub-mesh, and skipped together for an empty part, so
        // materials[i] still matches sub-mesh i.
        model.materials.push_back(PaletteMaterial(part.material));
    }
    return model;
}

} // namespace art
