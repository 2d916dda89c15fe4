// Low-poly primitives for the game's code-made art, centred on the origin, flat normals and one vertex colour.
#pragma once
#include "platform/render/gpu/MeshData.h"

namespace eng {

// Box of the given full size.
MeshData MakeBox(const glm::vec3& inSize, const glm::vec4& inColor = glm::vec4(1.0f));

// Upright along y, base at -height/2, capped at both ends.
MeshData MakeCylinder(float inRadius, float inHeight, int inSegments = 12, const glm::vec4& inColor = glm::vec4(1.0f));

// Upright along y: base at -height/2, tip at +height/2.
MeshData MakeCone(float inRadius, float inHeight, int inSegments = 12, const glm::vec4& inColor = glm::vec4(1.0f));

// Latitude-longitude sphere with faceted faces.
MeshData MakeSphere(float inRadius, int inRings = 6, int inSegments = 10, const glm::vec4& inColor = glm::vec4(1.0f));

// Flat grid in the xz plane facing +y, of the given full size, cells per side.
MeshData MakePlaneGrid(const glm::vec2& inSize, glm::ivec2 inCells = glm::ivec2(1), const glm::vec4& inColor = glm::vec4(1.0f));

} // namespace eng
