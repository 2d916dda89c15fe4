// A model made by code: one mesh whose sub-meshes each draw with one named material.
#include "art/Model.h"

#include <algorithm>
#include <limits>

namespace art {

eng::MaterialDesc ToMaterialDesc(const ModelMaterial& inMaterial)
{
    eng::MaterialDesc desc;
    desc.name = inMaterial.name;
    desc.color = inMaterial.color;
    desc.doubleSided = inMaterial.doubleSided;
    return desc;
}

std::vector<Model> SplitByMaterial(const Model& inModel)
{
    std::vector<Model> parts;
    // Marks a source vertex the current part has not copied yet; remap holds the new index of
    // those it has.
    constexpr uint32_t cUnused = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> remap(inModel.mesh.vertices.size(), cUnused);
    // A sub-mesh without a material, or a material without a sub-mesh, yields no part.
    const int count = std::min(inModel.mesh.SubMeshCount(), int(inModel.materials.size()));
    for (int i = 0; i < count; ++i) {
        Model part;
        part.materials.push_back(inModel.materials[size_t(i)]);
        const eng::SubMesh range = inModel.mesh.GetSubMesh(i);
        // Each part numbers its vertices from zero, so indices left from the previous part would
        // point at the wrong vertices.
        std::fill(remap.begin(), remap.end(), cUnused);
        const size_t end = std::min<size_t>(size_t(range.firstIndex) + range.indexCount, inModel.mesh.indices.size());
        // Stops before an incomplete triple: with 7 indices from 0, k takes 0 and 3, and index 6
        // is left out.
        for (size_t k = range.firstIndex; k + 2 < end; k += 3) {
            const uint32_t* tri = &inModel.mesh.indices[k];
            if (tri[0] >= remap.size() || tri[1] >= remap.size() || tri[2] >= remap.size())
                continue; // a broken triangle is dropped; ValidateMesh is the place that reports it
            for (int c = 0; c < 3; ++c) {
                // A vertex is copied at its first use and shared afterwards: triangles 5,6,7 and
                // 5,7,8 become 0,1,2 and 0,2,3 with four vertices.
                if (remap[tri[c]] == cUnused) {
                    remap[tri[c]] = uint32_t(part.mesh.vertices.size());
                    part.mesh.vertices.push_back(inModel.mesh.vertices[tri[c]]);
                }
                part.mesh.indices.push_back(remap[tri[c]]);
            }
        }
        part.mesh.subMeshes.push_back(eng::SubMesh{0, uint32_t(part.mesh.indices.size())});
        parts.push_back(std::move(part));
    }
    return parts;
}

ModelBounds MeshBounds(const eng::MeshData& inMesh)
{
    if (inMesh.vertices.empty())
        return {};
    // Starts from a real vertex, since starting from zero would stretch the box to the origin for
    // a mesh that lies away from it.
    ModelBounds bounds{inMesh.vertices.front().position, inMesh.vertices.front().position};
    for (const eng::Vertex& v : inMesh.vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
    return bounds;
}

} // namespace art
