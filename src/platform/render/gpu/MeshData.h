// Mesh data on the CPU side: vertices, indices and the index ranges of sub-meshes, plus merging pieces into one.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

// A range of the index list drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface.
// An empty sub-mesh list means the whole index list is one sub-mesh.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    int SubMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int inIndex) const;
    uint32_t TriangleCount() const { return uint32_t(indices.size() / 3); }
};

// Appends the triangles of one sub-mesh of a piece (all of it when inSubMesh < 0) to the last sub-mesh of
// ioTarget, with positions and normals moved by inTransform. A mirroring transform keeps faces facing outward.
// Linear in the piece's size; indices are 32-bit so merged meshes have no practical vertex limit.
void AppendMesh(MeshData& ioTarget, const MeshData& inPiece, const glm::mat4& inTransform, int inSubMesh = -1);

// Returns false (and says why) when an index points past the vertices or a sub-mesh past the indices.
bool ValidateMesh(const MeshData& inMesh, std::string* outError);

} // namespace eng
