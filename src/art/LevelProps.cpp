// Props a level places on the water, built from the shared shapes.
#include "art/LevelProps.h"

#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace art {

Model BuildFishSpot()
{
    ModelBuilder b;
    constexpr int cFloats = 8;
    constexpr float cRadius = 3.5f;
    std::vector<glm::vec3> rope;
    for (int i = 0; i < cFloats; ++i) {
        const float a = 2.0f * cPi * float(i) / float(cFloats);
        const glm::vec3 p(cRadius * std::sin(a), 0.05f, cRadius * std::cos(a));
        b.Add(i % 2 == 0 ? "Hull_Orange" : "Paint_White", eng::MakeSphere(0.3f, 3, 5), glm::scale(Place(p), {1.0f, 0.7f, 1.0f}));
        rope.push_back(p);
    }
    AddStrand(b, "Rope", rope, {0.035f}, 3, true);
    // The centre float with a tall pole and a yellow flag that shows above the swell from a long way off.
    b.Add("Hull_Yellow", eng::MakeCylinder(0.4f, 0.45f, 10), Place({0.0f, 0.0f, 0.0f}));
    b.Add("Hull_Yellow", eng::MakeCone(0.4f, 0.4f, 10), Place({0.0f, -0.45f, 0.0f}, 0.0f, 180.0f));
    AddRod(b, "Metal", {0.0f, 0.2f, 0.0f}, {0.0f, 4.2f, 0.0f}, 0.05f, 6);
    const glm::vec3 top(0.0f, 4.1f, 0.0f);
    AddTwoSided(b, "Hull_Yellow", top, top + glm::vec3(1.3f, -0.25f, 0.0f), top + glm::vec3(0.0f, -0.9f, 0.0f));
    AddTwoSided(b, "Hull_Yellow", top + glm::vec3(1.3f, -0.25f, 0.0f), top + glm::vec3(1.25f, -0.95f, 0.0f),
        top + glm::vec3(0.0f, -0.9f, 0.0f));
    // A fish drawn on the flag: a dark body and tail.
    const glm::vec3 fish = top + glm::vec3(0.62f, -0.5f, 0.0f);
    for (float side : {-0.012f, 0.012f}) {
        AddTwoSided(b, "Hull_Navy", fish + glm::vec3(-0.3f, 0.0f, side), fish + glm::vec3(0.05f, 0.14f, side),
            fish + glm::vec3(0.05f, -0.14f, side));
        AddTwoSided(b, "Hull_Navy", fish + glm::vec3(0.05f, 0.0f, side), fish + glm::vec3(0.25f, 0.13f, side),
            fish + glm::vec3(0.25f, -0.13f, side));
    }
    b.Add("Hull_Yellow", eng::MakeSphere(0.09f, 4, 6), Place({0.0f, 4.25f, 0.0f}));
    return b.Build();
}

Model BuildBeacon()
{
    ModelBuilder b;
    // Rocky foot that the tower stands on.
    AddLump(b, "Rock", {0.0f, -0.4f, 0.0f}, {3.2f, 1.6f, 3.0f}, 5, 9, 0.25f, 31u, -1.5f);
    // Tapered tower in red and white bands, a gallery and the lantern's base.
    constexpr int cBands = 5;
    const float foot = 0.8f, height = 7.0f;
    for (int i = 0; i < cBands; ++i) {
        const float y0 = foot + height * float(i) / cBands, y1 = foot + height * float(i + 1) / cBands;
        const float r0 = glm::mix(1.1f, 0.65f, float(i) / cBands), r1 = glm::mix(1.1f, 0.65f, float(i + 1) / cBands);
        const std::string m = i % 2 == 0 ? "Paint_White" : "Hull_Red";
        b.Add(m, eng::MakeCylinder(0.5f * (r0 + r1), y1 - y0, 10), Place({0.0f, y0, 0.0f}));
    }
    const float top = foot + height;
    b.Add("Paint_Black", eng::MakeCylinder(1.0f, 0.15f, 12), Place({0.0f, top, 0.0f}));
    AddTorus(b, "Metal", Place({0.0f, top + 0.5f, 0.0f}, 0.0f, 90.0f), 0.95f, 0.03f, 12, 3);
    for (int i = 0; i < 4; ++i) {
        const float a = 2.0f * cPi * float(i) / 4.0f;
        AddRod(b, "Metal", {0.95f * std::sin(a), top + 0.15f, 0.95f * std::cos(a)},
            {0.95f * std::sin(a), top + 0.5f, 0.95f * std::cos(a)}, 0.025f, 3);
    }
    b.Add("Paint_Black", eng::MakeCone(0.75f, 0.5f, 10), Place({0.0f, top + 1.5f, 0.0f}));
    b.Add("Hull_Yellow", eng::MakeSphere(0.1f, 3, 6), Place({0.0f, top + 2.05f, 0.0f}));
    return b.Build();
}

Model BuildBeaconLamp()
{
    ModelBuilder b;
    b.Add("Glass", eng::MakeCylinder(0.45f, 1.0f, 10), Place({0.0f, -0.5f, 0.0f}));
    b.Add("Hull_Yellow", eng::MakeSphere(0.3f, 4, 8), Place({0.0f, 0.0f, 0.0f}));
    // Two bright panels back to back: as the housing turns, they sweep round like the beams of a lamp.
    for (float side : {-1.0f, 1.0f})
        AddBox(b, "Hull_Yellow", {0.0f, 0.0f, side * 0.46f}, {0.55f, 0.65f, 0.04f});
    return b.Build();
}

Model BuildArrow()
{
    ModelBuilder b;
    // A thick chevron with a tail, lying flat, pointing along +z; a dark rim below so it reads against the sea.
    const glm::vec3 top[8] = {
        {-0.18f, 0.06f, -0.6f},
        {0.18f, 0.06f, -0.6f},
        {0.18f, 0.06f, 0.05f},
        {-0.18f, 0.06f, 0.05f},
        {-0.18f, 0.14f, -0.6f},
        {0.18f, 0.14f, -0.6f},
        {0.18f, 0.14f, 0.05f},
        {-0.18f, 0.14f, 0.05f},
    };
    AddBlock(b, "Hull_Yellow", top);
    const glm::vec3 head[8] = {
        {-0.45f, 0.06f, 0.0f},
        {0.45f, 0.06f, 0.0f},
        {0.02f, 0.06f, 0.62f},
        {-0.02f, 0.06f, 0.62f},
        {-0.45f, 0.14f, 0.0f},
        {0.45f, 0.14f, 0.0f},
        {0.02f, 0.14f, 0.62f},
        {-0.02f, 0.14f, 0.62f},
    };
    AddBlock(b, "Hull_Yellow", head);
    const glm::vec3 rim[8] = {
        {-0.5f, 0.0f, -0.03f},
        {0.5f, 0.0f, -0.03f},
        {0.03f, 0.0f, 0.68f},
        {-0.03f, 0.0f, 0.68f},
        {-0.5f, 0.06f, -0.03f},
        {0.5f, 0.06f, -0.03f},
        {0.03f, 0.06f, 0.68f},
        {-0.03f, 0.06f, 0.68f},
    };
    AddBlock(b, "Paint_Black", rim);
    AddBox(b, "Paint_Black", {0.0f, 0.03f, -0.3f}, {0.44f, 0.06f, 0.66f});
    // A fin along the middle, tall at the tail and sloping down to the tip: seen from the side or low down,
    // where the flat arrow is only a thin bar, its wedge still shows the way.
    const glm::vec3 fin[8] = {
        {-0.035f, 0.14f, -0.58f},
        {-0.035f, 0.54f, -0.58f},
        {-0.035f, 0.28f, 0.34f},
        {-0.035f, 0.14f, 0.56f},
        {0.035f, 0.14f, -0.58f},
        {0.035f, 0.54f, -0.58f},
        {0.035f, 0.28f, 0.34f},
        {0.035f, 0.14f, 0.56f},
    };
    AddBlock(b, "Hull_Orange", fin);
    return b.Build();
}

Model BuildRadio()
{
    ModelBuilder b;
    AddBox(b, "Hull_Red", {0.0f, 0.18f, 0.0f}, {0.62f, 0.34f, 0.2f});
    for (float x : {-0.16f, 0.16f}) {
        b.Add("Paint_Black", eng::MakeCylinder(0.1f, 0.03f, 12), Place({x, 0.16f, 0.1f}, 0.0f, 90.0f));
        b.Add("Metal", eng::MakeCylinder(0.05f, 0.035f, 10), Place({x, 0.16f, 0.1f}, 0.0f, 90.0f));
    }
    AddBox(b, "Glass", {0.0f, 0.29f, 0.101f}, {0.22f, 0.06f, 0.01f});
    AddRod(b, "Metal", {-0.2f, 0.35f, 0.0f}, {-0.2f, 0.45f, 0.0f}, 0.015f, 4);
    AddRod(b, "Metal", {0.2f, 0.35f, 0.0f}, {0.2f, 0.45f, 0.0f}, 0.015f, 4);
    AddRod(b, "Paint_Black", {-0.2f, 0.45f, 0.0f}, {0.2f, 0.45f, 0.0f}, 0.025f, 5);
    AddRod(b, "Metal", {0.26f, 0.35f, -0.05f}, {0.38f, 0.95f, -0.05f}, 0.008f, 3);
    return b.Build();
}

} // namespace art
