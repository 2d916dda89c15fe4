// Low-poly primitives for the game's code-made art, centred on the origin, flat normals and one vertex colour.
#include "platform/render/gpu/MeshBuilders.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float cTwoPi = 6.28318530718f;

// Each triangle gets its own three vertices so its normal is the face's. The winding is turned so the
// normal points away from inInside, which works for every convex shape built here.
void AddTriangle(MeshData& ioMesh, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, const glm::vec3& inInside,
    const glm::vec4& inColor, glm::vec2 inUvA = {0, 0}, glm::vec2 inUvB = {1, 0}, glm::vec2 inUvC = {1, 1})
{
    glm::vec3 n = glm::cross(inB - inA, inC - inA);
    float len = glm::length(n);
    if (len <= 1e-12f)
        return; // degenerate (a pole of the sphere)
    n /= len;
    if (glm::dot(n, (inA + inB + inC) / 3.0f - inInside) < 0.0f) {
        std::swap(inB, inC);
        std::swap(inUvB, inUvC);
        n = -n;
    }
    uint32_t base = uint32_t(ioMesh.vertices.size());
    ioMesh.vertices.push_back(Vertex{inA, n, inColor, inUvA});
    ioMesh.vertices.push_back(Vertex{inB, n, inColor, inUvB});
    ioMesh.vertices.push_back(Vertex{inC, n, inColor, inUvC});
    ioMesh.indices.insert(ioMesh.indices.end(), {base, base + 1, base + 2});
}

// Quad a-b-c-d around its rim, sharing one normal.
void AddQuad(MeshData& ioMesh, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, glm::vec3 inD, const glm::vec3& inInside,
    const glm::vec4& inColor)
{
    AddTriangle(ioMesh, inA, inB, inC, inInside, inColor, {0, 0}, {1, 0}, {1, 1});
    AddTriangle(ioMesh, inA, inC, inD, inInside, inColor, {0, 0}, {1, 1}, {0, 1});
}

glm::vec3 Ring(float inRadius, float inY, int inIndex, int inSegments)
{
    float a = cTwoPi * float(inIndex) / float(inSegments);
    return {inRadius * std::sin(a), inY, inRadius * std::cos(a)};
}

void Finish(MeshData& ioMesh) { ioMesh.subMeshes = {SubMesh{0, uint32_t(ioMesh.indices.size())}}; }

} // namespace

MeshData MakeBox(const glm::vec3& inSize, const glm::vec4& inColor)
{
    MeshData mesh;
    const glm::vec3 h = inSize * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 u = axes[(axis + 1) % 3] * h[(axis + 1) % 3];
        glm::vec3 v = axes[(axis + 2) % 3] * h[(axis + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 c = axes[axis] * h[axis] * side;
            AddQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, glm::vec3(0.0f), inColor);
        }
    }
    Finish(mesh);
    return mesh;
}

MeshData MakeCylinder(float inRadius, float inHeight, int inSegments, const glm::vec4& inColor)
{
    MeshData mesh;
    const int n = std::max(inSegments, 3);
    const float y0 = -0.5f * inHeight, y1 = 0.5f * inHeight;
    const glm::vec3 bottom(0, y0, 0), top(0, y1, 0), centre(0.0f);
    for (int i = 0; i < n; ++i) {
        glm::vec3 a0 = Ring(inRadius, y0, i, n), b0 = Ring(inRadius, y0, i + 1, n);
        glm::vec3 a1 = Ring(inRadius, y1, i, n), b1 = Ring(inRadius, y1, i + 1, n);
        AddQuad(mesh, a0, b0, b1, a1, centre, inColor);
        AddTriangle(mesh, top, a1, b1, centre, inColor);
        AddTriangle(mesh, bottom, b0, a0, centre, inColor);
    }
    Finish(mesh);
    return mesh;
}

MeshData MakeCone(float inRadius, float inHeight, int inSegments, const glm::vec4& inColor)
{
    MeshData mesh;
    const int n = std::max(inSegments, 3);
    const float y0 = -0.5f * inHeight;
    const glm::vec3 tip(0, 0.5f * inHeight, 0), bottom(0, y0, 0);
    const glm::vec3 inside(0, y0 + 0.25f * inHeight, 0); // the centroid, inside for any proportions
    for (int i = 0; i < n; ++i) {
        glm::vec3 a = Ring(inRadius, y0, i, n), b = Ring(inRadius, y0, i + 1, n);
        AddTriangle(mesh, a, b, tip, inside, inColor);
        AddTriangle(mesh, bottom, b, a, inside, inColor);
    }
    Finish(mesh);
    return mesh;
}

MeshData MakeSphere(float inRadius, int inRings, int inSegments, const glm::vec4& inColor)
{
    MeshData mesh;
    const int rings = std::max(inRings, 2);
    const int n = std::max(inSegments, 3);
    auto point = [&](int inRing, int inSeg) {
        // Exact poles, so the triangles that meet there collapse cleanly and are dropped.
        if (inRing == 0 || inRing == rings)
            return glm::vec3(0.0f, inRing == 0 ? inRadius : -inRadius, 0.0f);
        float polar = 3.14159265359f * float(inRing) / float(rings);
        return Ring(inRadius * std::sin(polar), inRadius * std::cos(polar), inSeg, n);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < n; ++s)
            AddQuad(mesh, point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s), glm::vec3(0.0f), inColor);
    Finish(mesh);
    return mesh;
}

MeshData MakePlaneGrid(const glm::vec2& inSize, glm::ivec2 inCells, const glm::vec4& inColor)
{
    MeshData mesh;
    const glm::ivec2 cells = glm::max(inCells, glm::ivec2(1));
    const glm::vec2 step = inSize / glm::vec2(cells);
    const glm::vec2 origin = -0.5f * inSize;
    const glm::vec3 below(0.0f, -1.0f, 0.0f);
    for (int z = 0; z < cells.y; ++z)
        for (int x = 0; x < cells.x; ++x) {
            glm::vec2 p0 = origin + step * glm::vec2(x, z);
            glm::vec2 p1 = p0 + step;
            AddQuad(mesh, {p0.x, 0, p0.y}, {p1.x, 0, p0.y}, {p1.x, 0, p1.y}, {p0.x, 0, p1.y}, below, inColor);
        }
    // uvs over the whole plane rather than per cell
    for (Vertex& v : mesh.vertices)
        v.uv = (glm::vec2(v.position.x, v.position.z) - origin) / glm::max(inSize, glm::vec2(1e-6f));
    Finish(mesh);
    return mesh;
}

} // namespace eng
