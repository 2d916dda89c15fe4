// Level scenery: rocks, reefs, the dock, islands and the coast. Origins sit at the water line (y = 0).
#include "art/SceneryModels.h"

#include "art/ModelBuilder.h"
#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace art {

namespace {

glm::vec4 Shade(float inAmount) { return glm::vec4(glm::vec3(inAmount), 1.0f); }

// Curved trunk, drooping fronds and a few coconuts.
void AddPalm(ModelBuilder& ioBuilder, glm::vec3 inFoot, float inHeight, float inLean, float inYaw, uint32_t inSeed)
{
    const float yaw = glm::radians(inYaw);
    const glm::vec3 leanDir(std::sin(yaw), 0.0f, std::cos(yaw));
    std::vector<glm::vec3> trunk;
    std::vector<float> radii;
    constexpr int cPoints = 6;
    for (int i = 0; i < cPoints; ++i) {
        const float f = float(i) / float(cPoints - 1);
        trunk.push_back(inFoot + glm::vec3(0.0f, inHeight * f, 0.0f) + leanDir * (inLean * f * f));
        radii.push_back(0.22f - 0.1f * f);
    }
    trunk.front().y -= 0.3f; // into the ground
    AddStrand(ioBuilder, "WoodDark", trunk, radii, 6, false);
    const glm::vec3 crown = trunk.back();
    constexpr int cFronds = 7;
    for (int k = 0; k < cFronds; ++k) {
        const float a = 2.0f * cPi * (float(k) + 0.4f * Noise01(inSeed + uint32_t(k))) / float(cFronds);
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        const float reach = 2.2f + 0.5f * Noise01(inSeed * 3u + uint32_t(k));
        std::vector<glm::vec3> frond;
        for (int s = 0; s <= 4; ++s) {
            const float f = float(s) / 4.0f;
            frond.push_back(crown + out * (reach * f) + glm::vec3(0.0f, 0.5f * f - 1.6f * f * f, 0.0f));
        }
        const glm::vec3 across = glm::cross(out, glm::vec3(0, 1, 0));
        AddRibbon(ioBuilder, "Leaf", frond, {0.15f, 0.7f, 0.75f, 0.5f, 0.05f}, across);
    }
    for (int c = 0; c < 3; ++c) {
        const float a = 2.0f * cPi * float(c) / 3.0f;
        ioBuilder.Add(
            "WoodDark", eng::MakeSphere(0.14f, 3, 5), Place(crown + glm::vec3(0.2f * std::cos(a), -0.22f, 0.2f * std::sin(a))));
    }
}

// A ground surface over polar rings: (radius, height) per ring, noise on both per angle.
struct GroundRing {
    float radius, height;
    const char* material; // of the band from this ring inwards
};

} // namespace

Model BuildRock()
{
    ModelBuilder b;
    AddLump(b, "Rock", {0.0f, 0.4f, 0.0f}, {1.6f, 2.0f, 1.4f}, 5, 8, 0.22f, 11u, -1.9f);
    AddLump(b, "Rock", {1.3f, 0.0f, 0.6f}, {0.8f, 0.9f, 0.7f}, 4, 7, 0.25f, 12u, -1.2f, Shade(0.85f));
    AddLump(b, "Rock", {-0.9f, -0.2f, -1.0f}, {0.7f, 0.7f, 0.6f}, 4, 6, 0.25f, 13u, -1.0f, Shade(0.92f));
    return b.Build();
}

Model BuildReef()
{
    ModelBuilder b;
    constexpr int cRocks = 9;
    for (int i = 0; i < cRocks; ++i) {
        const uint32_t seed = 100u + uint32_t(i) * 7u;
        const float a = 2.0f * cPi * float(i) / float(cRocks) + Noise01(seed);
        const float r = i == 0 ? 0.0f : 2.5f + 2.5f * Noise01(seed + 1u);
        const glm::vec3 at(1.2f * r * std::cos(a), -0.3f, 0.8f * r * std::sin(a));
        const glm::vec3 radii(
            1.4f + 1.2f * Noise01(seed + 2u), 0.5f + 0.4f * Noise01(seed + 3u), 1.1f + 0.9f * Noise01(seed + 4u));
        AddLump(b, "Rock", at, radii, 4, 7, 0.2f, seed, -0.4f, Shade(0.8f + 0.2f * Noise01(seed + 5u)));
    }
    return b.Build();
}

Model BuildDock()
{
    ModelBuilder b;
    constexpr float cLength = 14.0f, cWidth = 3.0f, cDeck = 1.0f;
    constexpr int cPlanks = 22;
    const float pitch = cLength / float(cPlanks);
    for (int i = 0; i < cPlanks; ++i) {
        const float z = -0.5f * cLength + pitch * (float(i) + 0.5f);
        const float shade = 0.85f + 0.15f * Noise01(uint32_t(i) + 40u);
        AddBox(b, "Wood", {0.0f, cDeck - 0.05f, z}, {cWidth, 0.1f, pitch - 0.06f}, Shade(shade));
    }
    for (float x : {-1.1f, 1.1f})
        AddBox(b, "WoodDark", {x, cDeck - 0.2f, 0.0f}, {0.2f, 0.2f, cLength});
    // Posts in pairs, standing above the deck where the rope rail runs.
    constexpr int cPairs = 6;
    std::vector<glm::vec3> railTops[2];
    for (int i = 0; i < cPairs; ++i) {
        const float z = -0.5f * cLength + 0.3f + (cLength - 0.6f) * float(i) / float(cPairs - 1);
        for (int s = 0; s < 2; ++s) {
            const float x = s == 0 ? -1.45f : 1.45f;
            AddRod(b, "WoodDark", {x, -2.5f, z}, {x, cDeck + 0.7f, z}, 0.15f, 7);
            railTops[s].push_back({x, cDeck + 0.6f, z});
        }
        AddBox(b, "WoodDark", {0.0f, 0.2f, z}, {2.9f, 0.15f, 0.12f}); // cross brace
    }
    for (int s = 0; s < 2; ++s)
        for (size_t i = 0; i + 1 < railTops[s].size(); ++i) {
            // Each span sags a little between its posts.
            const glm::vec3 a = railTops[s][i], c = railTops[s][i + 1];
            const glm::vec3 mid = 0.5f * (a + c) - glm::vec3(0.0f, 0.18f, 0.0f);
            AddStrand(b, "Rope", {a, mid, c}, {0.04f}, 4, false);
        }
    // Bollards and a lamp at the sea end, tyre fenders on the end posts.
    const float end = 0.5f * cLength - 0.6f;
    for (float x : {-0.8f, 0.8f}) {
        b.Add("Metal", eng::MakeCylinder(0.14f, 0.35f, 8), Place({x, cDeck + 0.17f, end}));
        b.Add("Metal", eng::MakeCylinder(0.2f, 0.06f, 8), Place({x, cDeck + 0.37f, end}));
    }
    AddRod(b, "Metal", {1.2f, cDeck, end - 1.5f}, {1.2f, cDeck + 2.6f, end - 1.5f}, 0.06f, 6);
    b.Add("Hull_Yellow", eng::MakeSphere(0.16f, 3, 6), Place({1.2f, cDeck + 2.7f, end - 1.5f}));
    for (float x : {-1.62f, 1.62f})
        AddTorus(b, "Rubber", Place({x, 0.5f, 0.5f * cLength - 0.3f}, 90.0f), 0.25f, 0.1f, 8, 4);
    AddTorus(b, "Hull_Orange", Place({-1.47f, cDeck + 0.2f, 0.0f}, 90.0f), 0.25f, 0.07f, 10, 4);
    return b.Build();
}

Model BuildIsland()
{
    ModelBuilder b;
    constexpr int cSegments = 28;
    const GroundRing rings[] = {
        {13.0f, -1.6f, "Sand"},
        {11.0f, -0.2f, "Sand"},
        {9.5f, 0.35f, "Sand"},
        {7.5f, 0.7f, "Sand"},
        {6.5f, 1.1f, "Grass"},
        {4.0f, 1.9f, "Grass"},
        {1.8f, 2.5f, "Grass"},
        {0.0f, 2.7f, "Grass"},
    };
    constexpr int cRings = int(sizeof(rings) / sizeof(rings[0]));
    auto point = [&](int inRing, int inSeg) {
        const int seg = inSeg % cSegments;
        const float a = 2.0f * cPi * float(seg) / float(cSegments);
        // A low wobble shared by every ring keeps the outline island-shaped rather than round.
        const float wobble = 1.0f + 0.12f * std::sin(2.0f * a + 0.7f) + 0.08f * std::sin(3.0f * a + 2.0f);
        const float rnd = Noise01(uint32_t(inRing * 97 + seg));
        const float r = rings[inRing].radius * wobble * (1.0f + 0.06f * (rnd - 0.5f));
        const float h = rings[inRing].height + (inRing >= 4 ? 0.35f * (rnd - 0.5f) : 0.0f);
        return glm::vec3(r * std::cos(a), h, r * std::sin(a));
    };
    for (int r = 0; r + 1 < cRings; ++r)
        for (int s = 0; s < cSegments; ++s) {
            const glm::vec3 p0 = point(r, s), p1 = point(r, s + 1), q1 = point(r + 1, s + 1), q0 = point(r + 1, s);
            b.Quad(rings[r + 1].material, p0, p1, q1, q0, {0, 1, 0});
        }
    AddPalm(b, {2.0f, 2.0f, 1.0f}, 5.5f, 1.6f, 40.0f, 1u);
    AddPalm(b, {-2.5f, 1.8f, 2.0f}, 4.6f, 1.3f, -70.0f, 2u);
    AddPalm(b, {-0.5f, 2.2f, -2.8f}, 5.0f, 1.0f, 190.0f, 3u);
    for (int i = 0; i < 4; ++i) {
        const float a = 1.3f * float(i) + 0.4f;
        const glm::vec3 at(10.3f * std::cos(a), 0.1f, 10.3f * std::sin(a));
        AddLump(b, "Rock", at, {1.1f, 0.9f, 1.0f}, 4, 6, 0.25f, 20u + uint32_t(i), -0.6f);
    }
    for (int i = 0; i < 5; ++i) {
        const float a = 2.0f * cPi * float(i) / 5.0f + 0.9f;
        const glm::vec3 at(5.0f * std::cos(a), 1.5f, 5.0f * std::sin(a));
        AddLump(b, "Leaf", at, {0.8f, 0.6f, 0.8f}, 3, 6, 0.2f, 30u + uint32_t(i), -0.2f);
    }
    return b.Build();
}

Model BuildCoast()
{
    ModelBuilder b;
    constexpr int cColumns = 20;
    // The profile from the sea bed to the back of the land: (z, y) and the material of the band up to it.
    struct ProfilePoint {
        float z, y;
        float jitterZ, jitterY;
        const char* material;
    };
    const ProfilePoint profile[] = {
        {-9.0f, -2.0f, 0.0f, 0.0f, "Sand"},
        {-6.0f, 0.0f, 0.4f, 0.0f, "Sand"},
        {-4.0f, 0.45f, 0.6f, 0.1f, "Sand"},
        {-3.2f, 2.2f, 0.5f, 0.6f, "Rock"},
        {-2.7f, 4.6f, 0.6f, 0.8f, "Rock"},
        {-2.2f, 6.5f, 0.4f, 0.5f, "Rock"},
        {-1.0f, 7.0f, 0.3f, 0.3f, "Grass"},
        {4.0f, 7.8f, 1.0f, 0.6f, "Grass"},
        {9.0f, 7.2f, 1.0f, 0.6f, "Grass"},
        {11.5f, 5.0f, 0.5f, 0.8f, "Rock"},
        {13.0f, -2.0f, 0.0f, 0.0f, "Rock"},
    };
    constexpr int cRows = int(sizeof(profile) / sizeof(profile[0]));
    // Noise repeats every cColumns columns, so the two ends of a piece have the same profile.
    auto point = [&](int inColumn, int inRow) {
        const int column = inColumn % cColumns;
        const float x = -0.5f * cCoastTileLength + cCoastTileLength * float(inColumn) / float(cColumns);
        const ProfilePoint& p = profile[inRow];
        const uint32_t key = uint32_t(column * 31 + inRow);
        return glm::vec3(
            x, p.y + p.jitterY * (Noise01(key) - 0.5f) * 2.0f, p.z + p.jitterZ * (Noise01(key + 7777u) - 0.5f) * 2.0f);
    };
    for (int c = 0; c < cColumns; ++c)
        for (int r = 0; r + 1 < cRows; ++r) {
            const glm::vec3 p0 = point(c, r), p1 = point(c + 1, r), q1 = point(c + 1, r + 1), q0 = point(c, r + 1);
            // Faces point up and out from the land's spine, which suits the cliffs on both sides.
            const glm::vec3 mid = 0.25f * (p0 + p1 + q1 + q0);
            const glm::vec3 out = glm::vec3(0.0f, mid.y + 3.0f, mid.z - 4.0f);
            const glm::vec4 tint = Shade(0.88f + 0.12f * Noise01(uint32_t(c * 131 + r * 17 + 5)));
            b.Quad(profile[r + 1].material, p0, p1, q1, q0, glm::normalize(out), tint);
        }
    // End caps: hidden inside the next piece when tiled, closing the land when it stands alone.
    for (int c : {0, cColumns}) {
        const float facing = c == 0 ? -1.0f : 1.0f;
        const glm::vec3 centre(point(c, 0).x, 2.0f, 3.0f);
        for (int r = 0; r + 1 < cRows; ++r)
            b.Triangle("Rock", centre, point(c, r), point(c, r + 1), {facing, 0.0f, 0.0f});
        b.Triangle("Rock", centre, point(c, cRows - 1), point(c, 0), {facing, 0.0f, 0.0f});
    }
    // Fallen boulders at the cliff foot and bushes on top, kept clear of the piece's ends.
    for (int i = 0; i < 5; ++i) {
        const float x = -15.0f + 7.5f * float(i) + 2.0f * Noise01(uint32_t(i) + 300u);
        AddLump(b, "Rock", {x, 0.3f, -4.3f}, {0.8f, 0.6f, 0.7f}, 3, 6, 0.25f, 310u + uint32_t(i), -0.2f);
        AddLump(b, "Leaf", {x + 3.0f, 7.6f, 3.0f + 3.0f * Noise01(uint32_t(i) + 320u)}, {1.0f, 0.7f, 1.0f}, 3, 6, 0.2f,
            330u + uint32_t(i), -0.3f);
    }
    return b.Build();
}

} // namespace art
