// Mesh data on the CPU side: vertices, indices and the index ranges of sub-meshes, plus merging pieces into one.
#include "platform/render/gpu/MeshData.h"

#include <cassert>

namespace eng {

// Looks up index ranges, merges pieces into a target mesh and checks a mesh for bad indices.
// AppendMesh resolves the wanted range through GetSubMesh, copies the piece's vertices through the
// transform, then shifts the indices to match and widens the target's last sub-mesh. GetSubMesh
// answers with the whole index list when there are no sub-meshes, whatever index is asked for.
// ValidateMesh leaves the mesh alone and stops at the first problem.
SubMesh MeshData::GetSubMesh(int inIndex) const
{
    if (subMeshes.empty())
        return SubMesh{0, uint32_t(indices.size())};
    assert(inIndex >= 0 && inIndex < int(subMeshes.size()) && "sub-mesh index out of range");
    return subMeshes[size_t(inIndex)];
}

void AppendMesh(MeshData& ioTarget, const MeshData& inPiece, const glm::mat4& inTransform, int inSubMesh)
{
    // The implied whole-list range becomes a real entry here, since back() below needs one to
    // grow.
    if (ioTarget.subMeshes.empty())
        ioTarget.subMeshes.push_back(SubMesh{0, uint32_t(ioTarget.indices.size())});

    uint32_t first = 0;
    uint32_t count = uint32_t(inPiece.indices.size());
    if (inSubMesh >= 0) {
        SubMesh range = inPiece.GetSubMesh(inSubMesh);
        first = range.firstIndex;
        count = range.indexCount;
    }

    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, but
    // not unit length, so they are normalised below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(inTransform)));
    const bool mirrored = glm::determinant(glm::mat3(inTransform)) < 0.0f;
    const uint32_t base = uint32_t(ioTarget.vertices.size());

    // The piece's vertices are all copied even for a single sub-mesh, so adding base is enough to
    // remap an index.
    ioTarget.vertices.reserve(ioTarget.vertices.size() + inPiece.vertices.size());
    for (const Vertex& v : inPiece.vertices) {
        Vertex out = v;
        out.position = glm::vec3(inTransform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        out.normal = len > 0.0f ? n / len : v.normal;
        ioTarget.vertices.push_back(out);
    }

    ioTarget.indices.reserve(ioTarget.indices.size() + count);
    // An incomplete triangle at the end is dropped: with count 7, i takes 0 and 3.
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        uint32_t a = inPiece.indices[first + i];
        uint32_t b = inPiece.indices[first + i + 1];
        uint32_t c = inPiece.indices[first + i + 2];
        if (mirrored)
            std::swap(b, c);
        ioTarget.indices.push_back(base + a);
        ioTarget.indices.push_back(base + b);
        ioTarget.indices.push_back(base + c);
    }
    ioTarget.subMeshes.back().indexCount = uint32_t(ioTarget.indices.size()) - ioTarget.subMeshes.back().firstIndex;
}

bool ValidateMesh(const MeshData& inMesh, std::string* outError)
{
    auto fail = [&](const std::string& inWhy) {
        if (outError != nullptr)
            *outError = inWhy;
        return false;
    };
    if (inMesh.indices.size() % 3 != 0)
        return fail("index count " + std::to_string(inMesh.indices.size()) + " is not a multiple of 3");
    for (uint32_t index : inMesh.indices)
        if (index >= inMesh.vertices.size())
            return fail("index " + std::to_string(index) + " past " + std::to_string(inMesh.vertices.size()) + " vertices");
    for (size_t i = 0; i < inMesh.subMeshes.size(); ++i) {
        const SubMesh& s = inMesh.subMeshes[i];
        // Added in 64 bits, as a 32-bit sum could wrap and pass.
        if (uint64_t(s.firstIndex) + s.indexCount > inMesh.indices.size())
            return fail("sub-mesh " + std::to_string(i) + " runs past the index list");
    }
    return true;
}

} // namespace eng
