// Shapes the code-made art is assembled from, beyond the renderer's primitives: rods, blocks, rings, lofts, lumps.
#pragma once
#include "art/ModelBuilder.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace art {

constexpr float cPi = 3.14159265359f;

// Translation, then yaw about y, pitch about x and roll about z (degrees), as the engine orders Euler angles.
glm::mat4 Place(glm::vec3 inPosition, float inYaw = 0.0f, float inPitch = 0.0f, float inRoll = 0.0f);

// Deterministic noise in [0, 1) from an integer seed, so models come out the same every run.
float Noise01(uint32_t inSeed);

void AddBox(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inCentre, glm::vec3 inSize,
    const glm::vec4& inTint = glm::vec4(1.0f));

// A cylinder from one point to another (masts, posts, spokes, ropes).
void AddRod(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inFrom, glm::vec3 inTo, float inRadius,
    int inSegments = 6, const glm::vec4& inTint = glm::vec4(1.0f));

// Any convex six-sided block from its corners: bottom 0-1-2-3 then top 4-5-6-7, each ring in the same turn.
void AddBlock(ModelBuilder& ioBuilder, const std::string& inMaterial, const glm::vec3 (&inCorners)[8],
    const glm::vec4& inTint = glm::vec4(1.0f));

// A box whose top is smaller and shifted along z (cabins with raked fronts); inBase is the bottom centre.
void AddTaperedBox(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inBase, glm::vec2 inBottomXz,
    glm::vec2 inTopXz, float inHeight, float inTopShiftZ = 0.0f, const glm::vec4& inTint = glm::vec4(1.0f));

// A triangle seen from both sides with correct lighting on each (sails, flags, fins).
void AddTwoSided(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC,
    const glm::vec4& inTint = glm::vec4(1.0f));

// A ring in the placement's xy plane around its z axis: inRadius to the tube's centre, inTube the tube's radius.
void AddTorus(ModelBuilder& ioBuilder, const std::string& inMaterial, const glm::mat4& inPlacement, float inRadius, float inTube,
    int inSegments, int inSides, const glm::vec4& inTint = glm::vec4(1.0f));

// Skin through closed rings of equal point count, capped at either end when asked. Faces point away from
// each ring's centroid, so rings must be star-shaped around it (bodies, trunks, fish).
void AddLoft(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<std::vector<glm::vec3>>& inRings,
    bool inCapStart, bool inCapEnd, const glm::vec4& inTint = glm::vec4(1.0f));

// An ellipse of inPoints points around inCentre in the xy plane (a cross-section for AddLoft).
std::vector<glm::vec3> EllipseRing(glm::vec3 inCentre, float inHalfWidth, float inHalfHeight, int inPoints, float inPhase = 0.0f);

// A faceted lump: an ellipsoid whose points move in and out by up to inJitter of the radius, and whose
// bottom is cut flat at inFloorY (local). Different seeds give different lumps.
void AddLump(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inCentre, glm::vec3 inRadii, int inRings,
    int inSegments, float inJitter, uint32_t inSeed, float inFloorY = -1e9f, const glm::vec4& inTint = glm::vec4(1.0f));

// A thin tube along a path with no end caps (net cords, palm trunks). inRadii gives one radius per point,
// or one for all; a closed path joins its last point back to the first.
void AddStrand(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<glm::vec3>& inPath,
    const std::vector<float>& inRadii, int inSides, bool inClosed, const glm::vec4& inTint = glm::vec4(1.0f));

// A flat ribbon along a path, seen from both sides: inWidths per point across inSideways (palm fronds, pennants).
void AddRibbon(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<glm::vec3>& inPath,
    const std::vector<float>& inWidths, glm::vec3 inSideways, const glm::vec4& inTint = glm::vec4(1.0f));

} // namespace art
