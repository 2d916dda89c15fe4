// Small props: the fishing-spot buoy, the net, the pulley crane and the ship's wheel.
#include "art/PropModels.h"

#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace art {

void AddPulleyCrane(ModelBuilder& ioBuilder, const std::string& inWheelMaterial)
{
    const glm::vec3 c = cPulleyWheelCentre;
    AddBox(ioBuilder, "Metal", {0.0f, 0.05f, 0.0f}, {0.5f, 0.1f, 0.5f});
    AddRod(ioBuilder, "Metal", {0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 0.09f, 8);
    AddRod(ioBuilder, "Metal", {0.0f, 1.85f, -0.1f}, c + glm::vec3(0.0f, 0.0f, -0.1f), 0.07f, 6);
    AddRod(ioBuilder, "Metal", {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.85f}, 0.05f, 6); // brace
    // Cheek plates either side of the wheel.
    for (float side : {-1.0f, 1.0f})
        AddBox(ioBuilder, "Metal", c + glm::vec3(side * 0.08f, 0.0f, -0.05f), {0.03f, 0.2f, 0.3f});
    // Winch drum on the post with rope wound on it.
    ioBuilder.Add("Rope", eng::MakeCylinder(0.14f, 0.3f, 8), Place({0.0f, 0.9f, 0.16f}, 0.0f, 0.0f, 90.0f));

    // The wheel: rim, hub and four spokes, axle along x.
    const glm::mat4 wheel = Place(c, 90.0f);
    AddTorus(ioBuilder, inWheelMaterial, wheel, cPulleyWheelRadius - 0.03f, 0.035f, 12, 4);
    ioBuilder.Add(inWheelMaterial, eng::MakeCylinder(0.06f, 0.14f, 8), Place(c, 0.0f, 0.0f, 90.0f));
    for (int i = 0; i < 4; ++i) {
        const float a = cPi * 0.5f * float(i) + 0.4f;
        const glm::vec3 dir(0.0f, std::sin(a), std::cos(a));
        AddRod(ioBuilder, inWheelMaterial, c, c + dir * (cPulleyWheelRadius - 0.04f), 0.02f, 4);
    }

    // Rope from the drum along the arm, over the wheel and down to a hook.
    const glm::vec3 over = c + glm::vec3(0.0f, cPulleyWheelRadius, 0.0f);
    const glm::vec3 down = c + glm::vec3(0.0f, 0.0f, cPulleyWheelRadius);
    AddRod(ioBuilder, "Rope", {0.0f, 1.04f, 0.16f}, over + glm::vec3(0.0f, 0.0f, -0.05f), 0.02f, 4);
    const glm::vec3 hookTop = down + glm::vec3(0.0f, -1.5f, 0.0f);
    AddRod(ioBuilder, "Rope", down, hookTop, 0.022f, 4);
    AddTorus(ioBuilder, "Metal", Place(hookTop + glm::vec3(0.0f, -0.1f, 0.0f), 90.0f), 0.08f, 0.02f, 8, 3);
}

Model BuildBuoy()
{
    ModelBuilder b;
    // Striped float: red, white, red; a cone keel below the water line.
    b.Add("Hull_Red", eng::MakeCylinder(0.45f, 0.35f, 12), Place({0.0f, -0.12f, 0.0f}));
    b.Add("Paint_White", eng::MakeCylinder(0.47f, 0.25f, 12), Place({0.0f, 0.18f, 0.0f}));
    b.Add("Hull_Red", eng::MakeCone(0.45f, 0.3f, 12), Place({0.0f, 0.45f, 0.0f}));
    b.Add("Hull_Red", eng::MakeCone(0.45f, 0.5f, 12), Place({0.0f, -0.55f, 0.0f}, 0.0f, 180.0f));
    AddTorus(b, "Rope", Place({0.0f, 0.02f, 0.0f}, 0.0f, 90.0f), 0.47f, 0.04f, 12, 3);
    // Pole, flag and a lamp on top.
    AddRod(b, "Metal", {0.0f, 0.5f, 0.0f}, {0.0f, 2.3f, 0.0f}, 0.04f, 6);
    const glm::vec3 top(0.0f, 2.2f, 0.0f);
    AddTwoSided(b, "Flag_Red", top, top + glm::vec3(0.7f, -0.12f, 0.0f), top + glm::vec3(0.0f, -0.5f, 0.0f));
    AddTwoSided(b, "Flag_Red", top + glm::vec3(0.7f, -0.12f, 0.0f), top + glm::vec3(0.66f, -0.5f, 0.0f),
        top + glm::vec3(0.0f, -0.5f, 0.0f));
    b.Add("Hull_Yellow", eng::MakeSphere(0.08f, 4, 6), Place({0.0f, 2.36f, 0.0f}));
    return b.Build();
}

Model BuildNet()
{
    ModelBuilder b;
    constexpr int cCords = 6;
    constexpr int cLevels = 5;
    constexpr float cRim = 1.2f, cDepth = 1.8f;
    // The bag's radius at each depth: full at the hoop, rounding in to the bottom.
    auto point = [&](int inCord, int inLevel) {
        const float f = float(inLevel) / float(cLevels - 1);
        const float r = cRim * std::cos(f * cPi * 0.45f) * (1.0f - 0.25f * f);
        const float a = 2.0f * cPi * (float(inCord) + 0.5f * float(inLevel % 2)) / float(cCords);
        return glm::vec3(r * std::cos(a), -cDepth * std::sin(f * cPi * 0.5f), r * std::sin(a));
    };
    for (int c = 0; c < cCords; ++c) {
        std::vector<glm::vec3> cord;
        for (int l = 0; l < cLevels; ++l)
            cord.push_back(point(c, l));
        cord.push_back({0.0f, -cDepth - 0.05f, 0.0f});
        AddStrand(b, "Rope", cord, {0.025f}, 3, false);
    }
    for (int l = 1; l < cLevels - 1; ++l) {
        std::vector<glm::vec3> ring;
        for (int c = 0; c < cCords; ++c)
            ring.push_back(point(c, l));
        AddStrand(b, "Rope", ring, {0.022f}, 3, true);
    }
    AddTorus(b, "Metal", Place({0.0f, 0.0f, 0.0f}, 0.0f, 90.0f), cRim, 0.045f, 12, 3);
    // Lifting bridles up to a ring above the hoop.
    const glm::vec3 lift(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const float a = cPi * 0.5f * float(i);
        AddRod(b, "Rope", {cRim * std::cos(a), 0.0f, cRim * std::sin(a)}, lift, 0.02f, 3);
    }
    AddTorus(b, "Metal", Place(lift + glm::vec3(0.0f, 0.06f, 0.0f)), 0.07f, 0.02f, 6, 3);
    return b.Build();
}

Model BuildPulley()
{
    ModelBuilder b;
    AddPulleyCrane(b, "PulleyWheel");
    return b.Build();
}

Model BuildSteeringWheel()
{
    ModelBuilder b;
    constexpr float cRim = 0.4f;
    AddTorus(b, "Wood", glm::mat4(1.0f), cRim, 0.035f, 16, 4);
    b.Add("Metal", eng::MakeCylinder(0.085f, 0.14f, 8), Place({0.0f, 0.0f, 0.0f}, 0.0f, 90.0f));
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * cPi * float(i) / 8.0f;
        const glm::vec3 dir(std::cos(a), std::sin(a), 0.0f);
        AddRod(b, "Wood", dir * 0.07f, dir * (cRim + 0.02f), 0.02f, 4);
        AddRod(b, "Wood", dir * (cRim + 0.03f), dir * 0.56f, 0.032f, 5);
    }
    return b.Build();
}

} // namespace art
