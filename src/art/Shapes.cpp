// Shapes the code-made art is assembled from, beyond the renderer's primitives: rods, blocks, rings, lofts, lumps.
#include "art/Shapes.h"

#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace art {

glm::mat4 Place(glm::vec3 inPosition, float inYaw, float inPitch, float inRoll)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), inPosition);
    m = glm::rotate(m, glm::radians(inYaw), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(inPitch), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(inRoll), glm::vec3(0, 0, 1));
    return m;
}

float Noise01(uint32_t inSeed)
{
    // Integer hash (lowbias32): well spread and cheap.
    uint32_t x = inSeed + 0x9e3779b9u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return float(x >> 8) / float(1u << 24);
}

void AddBox(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inCentre, glm::vec3 inSize, const glm::vec4& inTint)
{
    ioBuilder.Add(inMaterial, eng::MakeBox(inSize, inTint), glm::translate(glm::mat4(1.0f), inCentre));
}

void AddRod(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inFrom, glm::vec3 inTo, float inRadius,
    int inSegments, const glm::vec4& inTint)
{
    const glm::vec3 d = inTo - inFrom;
    const float length = glm::length(d);
    if (length < 1e-6f)
        return;
    const glm::vec3 dir = d / length;
    // Turn the cylinder's y axis onto the rod.
    glm::mat4 rotation(1.0f);
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    const float s = glm::length(axis);
    if (s > 1e-6f)
        rotation = glm::rotate(glm::mat4(1.0f), std::atan2(s, dir.y), axis / s);
    else if (dir.y < 0.0f)
        rotation = glm::rotate(glm::mat4(1.0f), cPi, glm::vec3(1, 0, 0));
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), 0.5f * (inFrom + inTo)) * rotation;
    ioBuilder.Add(inMaterial, eng::MakeCylinder(inRadius, length, inSegments, inTint), placement);
}

void AddBlock(ModelBuilder& ioBuilder, const std::string& inMaterial, const glm::vec3 (&inCorners)[8], const glm::vec4& inTint)
{
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : inCorners)
        centre += c / 8.0f;
    auto face = [&](int inA, int inB, int inC, int inD) {
        const glm::vec3 mid = 0.25f * (inCorners[inA] + inCorners[inB] + inCorners[inC] + inCorners[inD]);
        ioBuilder.Quad(inMaterial, inCorners[inA], inCorners[inB], inCorners[inC], inCorners[inD], mid - centre, inTint);
    };
    face(0, 1, 2, 3);
    face(4, 5, 6, 7);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        face(i, j, j + 4, i + 4);
    }
}

void AddTaperedBox(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inBase, glm::vec2 inBottomXz,
    glm::vec2 inTopXz, float inHeight, float inTopShiftZ, const glm::vec4& inTint)
{
    const glm::vec2 b = 0.5f * inBottomXz, t = 0.5f * inTopXz;
    const glm::vec3 top = inBase + glm::vec3(0.0f, inHeight, inTopShiftZ);
    const glm::vec3 corners[8] = {
        inBase + glm::vec3(-b.x, 0, -b.y),
        inBase + glm::vec3(b.x, 0, -b.y),
        inBase + glm::vec3(b.x, 0, b.y),
        inBase + glm::vec3(-b.x, 0, b.y),
        top + glm::vec3(-t.x, 0, -t.y),
        top + glm::vec3(t.x, 0, -t.y),
        top + glm::vec3(t.x, 0, t.y),
        top + glm::vec3(-t.x, 0, t.y),
    };
    AddBlock(ioBuilder, inMaterial, corners, inTint);
}

void AddTwoSided(
    ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, const glm::vec4& inTint)
{
    const glm::vec3 n = glm::cross(inB - inA, inC - inA);
    ioBuilder.Triangle(inMaterial, inA, inB, inC, n, inTint);
    ioBuilder.Triangle(inMaterial, inA, inB, inC, -n, inTint);
}

void AddTorus(ModelBuilder& ioBuilder, const std::string& inMaterial, const glm::mat4& inPlacement, float inRadius, float inTube,
    int inSegments, int inSides, const glm::vec4& inTint)
{
    const glm::mat4 saved = ioBuilder.Transform();
    ioBuilder.SetTransform(saved * inPlacement);
    auto point = [&](int inSeg, int inSide) {
        const float a = 2.0f * cPi * float(inSeg) / float(inSegments);
        const float b = 2.0f * cPi * float(inSide) / float(inSides);
        const float r = inRadius + inTube * std::cos(b);
        return glm::vec3(r * std::cos(a), r * std::sin(a), inTube * std::sin(b));
    };
    for (int i = 0; i < inSegments; ++i) {
        const float am = 2.0f * cPi * (float(i) + 0.5f) / float(inSegments);
        const glm::vec3 tubeCentre(inRadius * std::cos(am), inRadius * std::sin(am), 0.0f);
        for (int j = 0; j < inSides; ++j) {
            const glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            ioBuilder.Quad(inMaterial, a, b, c, d, 0.25f * (a + b + c + d) - tubeCentre, inTint);
        }
    }
    ioBuilder.SetTransform(saved);
}

namespace {

glm::vec3 Centroid(const std::vector<glm::vec3>& inRing)
{
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : inRing)
        c += p;
    return inRing.empty() ? c : c / float(inRing.size());
}

void Cap(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<glm::vec3>& inRing, glm::vec3 inOutward,
    const glm::vec4& inTint)
{
    const glm::vec3 c = Centroid(inRing);
    for (size_t i = 0; i < inRing.size(); ++i)
        ioBuilder.Triangle(inMaterial, c, inRing[i], inRing[(i + 1) % inRing.size()], inOutward, inTint);
}

} // namespace

void AddLoft(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<std::vector<glm::vec3>>& inRings,
    bool inCapStart, bool inCapEnd, const glm::vec4& inTint)
{
    if (inRings.size() < 2)
        return;
    for (size_t r = 0; r + 1 < inRings.size(); ++r) {
        const std::vector<glm::vec3>& a = inRings[r];
        const std::vector<glm::vec3>& b = inRings[r + 1];
        const size_t n = std::min(a.size(), b.size());
        const glm::vec3 axis = 0.5f * (Centroid(a) + Centroid(b));
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const glm::vec3 mid = 0.25f * (a[i] + a[j] + b[j] + b[i]);
            ioBuilder.Quad(inMaterial, a[i], a[j], b[j], b[i], mid - axis, inTint);
        }
    }
    if (inCapStart)
        Cap(ioBuilder, inMaterial, inRings.front(), Centroid(inRings[0]) - Centroid(inRings[1]), inTint);
    if (inCapEnd) {
        const size_t last = inRings.size() - 1;
        Cap(ioBuilder, inMaterial, inRings[last], Centroid(inRings[last]) - Centroid(inRings[last - 1]), inTint);
    }
}

std::vector<glm::vec3> EllipseRing(glm::vec3 inCentre, float inHalfWidth, float inHalfHeight, int inPoints, float inPhase)
{
    std::vector<glm::vec3> ring;
    ring.reserve(size_t(inPoints));
    for (int i = 0; i < inPoints; ++i) {
        const float a = inPhase + 2.0f * cPi * float(i) / float(inPoints);
        ring.push_back(inCentre + glm::vec3(inHalfWidth * std::sin(a), inHalfHeight * std::cos(a), 0.0f));
    }
    return ring;
}

void AddLump(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inCentre, glm::vec3 inRadii, int inRings,
    int inSegments, float inJitter, uint32_t inSeed, float inFloorY, const glm::vec4& inTint)
{
    const int rings = std::max(inRings, 2);
    const int n = std::max(inSegments, 3);
    auto point = [&](int inRing, int inSeg) {
        const int seg = inSeg % n;
        // One shared pole point, so the faces meeting there close up.
        const bool pole = inRing == 0 || inRing == rings;
        const float polar = cPi * float(inRing) / float(rings);
        const float azimuth = 2.0f * cPi * float(seg) / float(n);
        glm::vec3 unit(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
        const uint32_t key = pole ? uint32_t(inRing) * 7919u : uint32_t(inRing * 131 + seg);
        const float scale = 1.0f + inJitter * (2.0f * Noise01(inSeed * 2654435761u + key) - 1.0f);
        glm::vec3 p = unit * inRadii * scale;
        p.y = std::max(p.y, inFloorY);
        return inCentre + p;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < n; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            const glm::vec3 out = 0.25f * (a + b + c + d) - inCentre;
            // Split along the shorter diagonal for tidier facets.
            if (glm::length(a - c) < glm::length(b - d))
                ioBuilder.Quad(inMaterial, a, b, c, d, out, inTint);
            else
                ioBuilder.Quad(inMaterial, b, c, d, a, out, inTint);
        }
}

} // namespace art

namespace art {

void AddStrand(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<glm::vec3>& inPath,
    const std::vector<float>& inRadii, int inSides, bool inClosed, const glm::vec4& inTint)
{
    const size_t n = inPath.size();
    if (n < 2 || inRadii.empty())
        return;
    const int sides = std::max(inSides, 3);
    std::vector<std::vector<glm::vec3>> rings(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = (i > 0) ? inPath[i - 1] : (inClosed ? inPath[n - 1] : inPath[i]);
        const glm::vec3 next = (i + 1 < n) ? inPath[i + 1] : (inClosed ? inPath[0] : inPath[i]);
        glm::vec3 t = next - prev;
        t = glm::length(t) > 1e-6f ? glm::normalize(t) : glm::vec3(0, 1, 0);
        const glm::vec3 ref = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 u = glm::normalize(glm::cross(t, ref));
        const glm::vec3 v = glm::cross(t, u);
        const float r = inRadii[std::min(i, inRadii.size() - 1)];
        for (int k = 0; k < sides; ++k) {
            const float a = 2.0f * cPi * float(k) / float(sides);
            rings[i].push_back(inPath[i] + r * (std::cos(a) * u + std::sin(a) * v));
        }
    }
    const size_t segments = inClosed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const size_t a = s, b = (s + 1) % n;
        const glm::vec3 axis = 0.5f * (inPath[a] + inPath[b]);
        for (int k = 0; k < sides; ++k) {
            const size_t k1 = size_t((k + 1) % sides);
            const glm::vec3 p0 = rings[a][size_t(k)], p1 = rings[a][k1], q1 = rings[b][k1], q0 = rings[b][size_t(k)];
            ioBuilder.Quad(inMaterial, p0, p1, q1, q0, 0.25f * (p0 + p1 + q1 + q0) - axis, inTint);
        }
    }
}

void AddRibbon(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<glm::vec3>& inPath,
    const std::vector<float>& inWidths, glm::vec3 inSideways, const glm::vec4& inTint)
{
    if (inPath.size() < 2 || inWidths.empty())
        return;
    const glm::vec3 side = glm::normalize(inSideways);
    auto edge = [&](size_t inI, float inSign) {
        return inPath[inI] + inSign * 0.5f * inWidths[std::min(inI, inWidths.size() - 1)] * side;
    };
    for (size_t i = 0; i + 1 < inPath.size(); ++i) {
        const glm::vec3 a = edge(i, -1.0f), b = edge(i, 1.0f), c = edge(i + 1, 1.0f), d = edge(i + 1, -1.0f);
        AddTwoSided(ioBuilder, inMaterial, a, b, c, inTint);
        AddTwoSided(ioBuilder, inMaterial, a, c, d, inTint);
    }
}

} // namespace art
