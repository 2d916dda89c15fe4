// Things that swim: the shark, one fish, and the heap of caught fish shown on deck.
#include "art/CreatureModels.h"

#include "art/ModelBuilder.h"
#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace art {

namespace {

// A fin as a thin wedge: root edge from inFront to inBack, pinched to inTip, inThick across inAcross.
void AddFin(ModelBuilder& ioBuilder, const std::string& inMaterial, glm::vec3 inFront, glm::vec3 inBack, glm::vec3 inTip,
    glm::vec3 inAcross, float inThick, const glm::vec4& inTint = glm::vec4(1.0f))
{
    const glm::vec3 t = glm::normalize(inAcross) * (0.5f * inThick);
    const glm::vec3 tipT = t * 0.25f;
    const glm::vec3 corners[8] = {
        inFront - t,
        inBack - t,
        inBack + t,
        inFront + t,
        inTip - tipT,
        inTip - tipT,
        inTip + tipT,
        inTip + tipT,
    };
    AddBlock(ioBuilder, inMaterial, corners, inTint);
}

// Dark back, pale belly: the tint of a face by how high it sits on its section.
glm::vec4 CounterShade(float inRelativeY, glm::vec4 inBack, glm::vec4 inBelly)
{
    const float f = glm::clamp(0.62f + 0.9f * inRelativeY, 0.0f, 1.0f);
    return glm::mix(inBelly, inBack, f);
}

// A body lofted through elliptical sections (z, half-width, half-height, centre y), counter-shaded.
struct BodyStation {
    float z, halfWidth, halfHeight, y;
};

void AddBody(ModelBuilder& ioBuilder, const std::string& inMaterial, const std::vector<BodyStation>& inStations, int inPoints,
    glm::vec4 inBack, glm::vec4 inBelly, const glm::mat4& inPlacement)
{
    const glm::mat4 saved = ioBuilder.Transform();
    ioBuilder.SetTransform(saved * inPlacement);
    std::vector<std::vector<glm::vec3>> rings;
    for (const BodyStation& s : inStations)
        rings.push_back(EllipseRing({0.0f, s.y, s.z}, s.halfWidth, s.halfHeight, inPoints));
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const BodyStation& sa = inStations[r];
        const BodyStation& sb = inStations[r + 1];
        const glm::vec3 axis(0.0f, 0.5f * (sa.y + sb.y), 0.5f * (sa.z + sb.z));
        const float halfHeight = std::max(0.5f * (sa.halfHeight + sb.halfHeight), 1e-3f);
        for (size_t i = 0; i < rings[r].size(); ++i) {
            const size_t j = (i + 1) % rings[r].size();
            const glm::vec3 a = rings[r][i], b = rings[r][j], c = rings[r + 1][j], d = rings[r + 1][i];
            const glm::vec3 mid = 0.25f * (a + b + c + d);
            const glm::vec4 tint = CounterShade((mid.y - axis.y) / halfHeight, inBack, inBelly);
            ioBuilder.Quad(inMaterial, a, b, c, d, mid - axis, tint);
        }
    }
    ioBuilder.SetTransform(saved);
}

// One fish facing +z, centred, inLength long. Few points per section in the heap, more for the single fish.
void AddOneFish(ModelBuilder& ioBuilder, const glm::mat4& inPlacement, float inLength, int inPoints, glm::vec4 inBack)
{
    const float l = inLength;
    const glm::vec4 belly(0.92f, 0.93f, 0.95f, 1.0f);
    const std::vector<BodyStation> stations = {
        {0.5f * l, 0.0f, 0.0f, 0.0f},
        {0.32f * l, 0.07f * l, 0.13f * l, 0.0f},
        {0.05f * l, 0.1f * l, 0.18f * l, 0.01f * l},
        {-0.22f * l, 0.06f * l, 0.11f * l, 0.0f},
        {-0.36f * l, 0.0f, 0.0f, 0.0f},
    };
    AddBody(ioBuilder, "Fish", stations, inPoints, inBack, belly, inPlacement);
    const glm::mat4 saved = ioBuilder.Transform();
    ioBuilder.SetTransform(saved * inPlacement);
    // Forked tail and a dorsal fin, both flat.
    const glm::vec3 root(0.0f, 0.0f, -0.34f * l);
    AddTwoSided(ioBuilder, "Fish", root, {0.0f, 0.17f * l, -0.52f * l}, {0.0f, 0.0f, -0.44f * l}, inBack);
    AddTwoSided(ioBuilder, "Fish", root, {0.0f, 0.0f, -0.44f * l}, {0.0f, -0.17f * l, -0.52f * l}, inBack);
    if (inPoints > 4) {
        AddTwoSided(ioBuilder, "Fish", {0.0f, 0.17f * l, 0.12f * l}, {0.0f, 0.15f * l, -0.12f * l}, {0.0f, 0.27f * l, -0.08f * l},
            inBack);
        for (float side : {-1.0f, 1.0f})
            ioBuilder.Add("Eye", eng::MakeBox(glm::vec3(0.02f * l, 0.03f * l, 0.03f * l)),
                glm::translate(glm::mat4(1.0f), {side * 0.072f * l, 0.035f * l, 0.33f * l}));
    }
    ioBuilder.SetTransform(saved);
}

} // namespace

namespace {

const glm::vec4 cSharkBack(0.5f, 0.57f, 0.66f, 1.0f);
const glm::vec4 cSharkBelly(1.0f);

// Everything but the tail and the pectoral fins, in the shark's own space.
void AddSharkBody(ModelBuilder& ioBuilder)
{
    const glm::vec4 back = cSharkBack;
    // Stations from the tail root forward to the snout, slightly flattened, belly lower than the back.
    const std::vector<BodyStation> body = {
        {-1.25f, 0.06f, 0.08f, 0.02f},
        {-1.05f, 0.11f, 0.14f, 0.02f},
        {-0.7f, 0.2f, 0.24f, 0.02f},
        {-0.25f, 0.31f, 0.34f, 0.0f},
        {0.25f, 0.37f, 0.38f, 0.0f},
        {0.75f, 0.34f, 0.33f, -0.02f},
        {1.15f, 0.26f, 0.24f, -0.04f},
        {1.45f, 0.14f, 0.13f, -0.06f},
        {1.6f, 0.0f, 0.0f, -0.07f},
    };
    AddBody(ioBuilder, "Shark", body, 8, back, cSharkBelly, glm::mat4(1.0f));
    // Close the body at the tail root; the tail covers it.
    ioBuilder.Quad(
        "Shark", {-0.06f, 0.02f, -1.25f}, {0.0f, 0.1f, -1.25f}, {0.06f, 0.02f, -1.25f}, {0.0f, -0.06f, -1.25f}, {0, 0, -1}, back);
    AddFin(ioBuilder, "Shark", {0.0f, 0.3f, 0.45f}, {0.0f, 0.3f, -0.15f}, {0.0f, 0.95f, -0.35f}, {1, 0, 0}, 0.08f, back);
    AddFin(ioBuilder, "Shark", {0.0f, 0.1f, -0.85f}, {0.0f, 0.08f, -1.05f}, {0.0f, 0.26f, -1.12f}, {1, 0, 0}, 0.04f, back);
    for (float side : {-1.0f, 1.0f}) {
        AddFin(ioBuilder, "Shark", {side * 0.12f, -0.12f, -0.75f}, {side * 0.1f, -0.1f, -0.95f}, {side * 0.32f, -0.3f, -1.0f},
            {0, 1, 0}, 0.03f, back);
        ioBuilder.Add("Eye", eng::MakeSphere(0.04f, 3, 5), glm::translate(glm::mat4(1.0f), {side * 0.22f, 0.07f, 1.18f}));
        for (int g = 0; g < 3; ++g) {
            const float z = 0.78f - 0.09f * float(g);
            AddBox(ioBuilder, "Eye", {side * 0.335f, -0.04f, z}, {0.01f, 0.2f, 0.02f});
        }
    }
}

// The narrow stalk and the tall upper and short lower lobe, in the tail's own space (origin at its pivot).
void AddSharkTail(ModelBuilder& ioBuilder)
{
    const glm::vec4 back = cSharkBack;
    const glm::vec3 p = cSharkTailPivot;
    const std::vector<std::vector<glm::vec3>> stalk = {
        EllipseRing(glm::vec3(0.0f, 0.02f, -1.15f) - p, 0.07f, 0.09f, 6),
        EllipseRing(glm::vec3(0.0f, 0.03f, -1.45f) - p, 0.045f, 0.07f, 6),
    };
    AddLoft(ioBuilder, "SharkTail", stalk, false, true, back);
    AddFin(ioBuilder, "SharkTail", glm::vec3(0.0f, 0.06f, -1.3f) - p, glm::vec3(0.0f, 0.06f, -1.5f) - p,
        glm::vec3(0.0f, 0.78f, -1.98f) - p, {1, 0, 0}, 0.05f, back);
    AddFin(ioBuilder, "SharkTail", glm::vec3(0.0f, 0.0f, -1.32f) - p, glm::vec3(0.0f, 0.0f, -1.5f) - p,
        glm::vec3(0.0f, -0.45f, -1.78f) - p, {1, 0, 0}, 0.05f, back);
}

// One pectoral fin in its own space: origin at the middle of its root, swept back and down, on side +1 or -1.
void AddSharkFin(ModelBuilder& ioBuilder, float inSide)
{
    const glm::vec3 root = SharkFinRoot(inSide);
    AddFin(ioBuilder, "Shark", glm::vec3(inSide * 0.3f, -0.18f, 0.75f) - root, glm::vec3(inSide * 0.3f, -0.2f, 0.35f) - root,
        glm::vec3(inSide * 0.95f, -0.48f, 0.05f) - root, {0, 1, 0}, 0.06f, cSharkBack);
}

} // namespace

glm::vec3 SharkFinRoot(float inSide) { return {inSide * 0.3f, -0.19f, 0.55f}; }

Model BuildShark()
{
    ModelBuilder b;
    AddSharkBody(b);
    b.SetTransform(glm::translate(glm::mat4(1.0f), cSharkTailPivot));
    AddSharkTail(b);
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(glm::translate(glm::mat4(1.0f), SharkFinRoot(side)));
        AddSharkFin(b, side);
    }
    return b.Build();
}

Model BuildSharkBody()
{
    ModelBuilder b;
    AddSharkBody(b);
    return b.Build();
}

Model BuildSharkTail()
{
    ModelBuilder b;
    AddSharkTail(b);
    return b.Build();
}

Model BuildSharkFinLeft()
{
    ModelBuilder b;
    AddSharkFin(b, -1.0f);
    return b.Build();
}

Model BuildSharkFinRight()
{
    ModelBuilder b;
    AddSharkFin(b, 1.0f);
    return b.Build();
}

const std::vector<ModelPart>& SharkParts()
{
    static const std::vector<ModelPart> cParts = {
        {"Body", "sharkbody", glm::vec3(0.0f)},
        {"Tail", "sharktail", cSharkTailPivot},
        {"FinLeft", "sharkfinleft", SharkFinRoot(-1.0f)},
        {"FinRight", "sharkfinright", SharkFinRoot(1.0f)},
    };
    return cParts;
}

Model BuildFish()
{
    ModelBuilder b;
    AddOneFish(b, glm::mat4(1.0f), 0.45f, 6, {0.35f, 0.5f, 0.62f, 1.0f});
    return b.Build();
}

Model BuildFishPile()
{
    ModelBuilder b;
    // Mackerel-blue, sea-bream pink and plain silver backs.
    const glm::vec4 backs[3] = {{0.25f, 0.4f, 0.58f, 1.0f}, {0.85f, 0.42f, 0.36f, 1.0f}, {0.55f, 0.58f, 0.62f, 1.0f}};
    // Rings of fish lying on their sides, each ring smaller and higher, so they heap up in the middle.
    struct Layer {
        int count;
        float radius, height;
    };
    const Layer layers[] = {{7, 0.36f, 0.05f}, {5, 0.2f, 0.14f}, {3, 0.07f, 0.24f}};
    uint32_t seed = 0;
    for (const Layer& layer : layers)
        for (int i = 0; i < layer.count; ++i, ++seed) {
            const float a = 2.0f * cPi * (float(i) + 0.4f * Noise01(seed * 17u)) / float(layer.count);
            const glm::vec3 at(layer.radius * std::cos(a), layer.height, layer.radius * std::sin(a));
            // Roughly tangent to the ring, so neighbours overlap like a real heap.
            const float yaw = glm::degrees(-a) + 60.0f * (Noise01(seed * 31u + 5u) - 0.5f);
            const float roll = 90.0f + 25.0f * (Noise01(seed * 7u + 3u) - 0.5f);
            const float pitch = 12.0f * (Noise01(seed * 13u + 1u) - 0.5f);
            AddOneFish(b, Place(at, yaw, pitch, roll), 0.36f + 0.1f * Noise01(seed + 99u), 4, backs[seed % 3]);
        }
    return b.Build();
}

} // namespace art
namespace art {

namespace {

const glm::vec4 cShade(0.86f, 0.86f, 0.88f, 1.0f); // undersides a touch darker, so limbs read as round

} // namespace

namespace {

// Origin at the hips; the torso widens toward the shoulders.
Model CharacterBody(const char* inShirt)
{
    ModelBuilder b;
    AddBox(b, "Trousers", {0.0f, 0.03f, 0.0f}, {0.34f, 0.16f, 0.2f});
    AddTaperedBox(b, inShirt, {0.0f, 0.1f, 0.0f}, {0.33f, 0.2f}, {0.42f, 0.23f}, 0.46f);
    AddRod(b, "Skin", {0.0f, 0.55f, 0.0f}, {0.0f, 0.66f, 0.0f}, 0.05f, 6);
    return b.Build();
}

} // namespace

Model BuildCharacterBody() { return CharacterBody("Shirt"); }
Model BuildCharacterBodyBlue() { return CharacterBody("Shirt_Blue"); }
Model BuildCharacterBodyGreen() { return CharacterBody("Shirt_Green"); }

Model BuildCharacterHead()
{
    // Origin at the neck; face toward +z.
    ModelBuilder b;
    AddLump(b, "Skin", {0.0f, 0.14f, 0.0f}, {0.105f, 0.125f, 0.11f}, 5, 8, 0.0f, 11u);
    AddLump(b, "Hair", {0.0f, 0.2f, -0.015f}, {0.115f, 0.085f, 0.12f}, 4, 8, 0.05f, 23u, 0.0f);
    for (float side : {-1.0f, 1.0f})
        AddBox(b, "Eye", {side * 0.04f, 0.155f, 0.1f}, {0.025f, 0.025f, 0.02f});
    AddBox(b, "Skin", {0.0f, 0.12f, 0.115f}, {0.03f, 0.045f, 0.03f}, cShade);
    return b.Build();
}

namespace {

// Origin at the shoulder, hanging down -y: sleeve, forearm, hand.
Model CharacterArm(const char* inShirt)
{
    ModelBuilder b;
    AddRod(b, inShirt, {0.0f, 0.02f, 0.0f}, {0.0f, -0.3f, 0.0f}, 0.062f, 6);
    AddRod(b, "Skin", {0.0f, -0.29f, 0.0f}, {0.0f, -0.55f, 0.0f}, 0.046f, 6);
    AddBox(b, "Skin", {0.0f, -0.6f, 0.0f}, {0.07f, 0.1f, 0.05f});
    return b.Build();
}

} // namespace

Model BuildCharacterArm() { return CharacterArm("Shirt"); }
Model BuildCharacterArmBlue() { return CharacterArm("Shirt_Blue"); }
Model BuildCharacterArmGreen() { return CharacterArm("Shirt_Green"); }

Model BuildCharacterLeg()
{
    // Origin at the hip joint, hanging down -y, the shoe's toe toward +z.
    ModelBuilder b;
    AddRod(b, "Trousers", {0.0f, 0.02f, 0.0f}, {0.0f, -0.84f, 0.0f}, 0.078f, 6);
    AddBox(b, "Rubber", {0.0f, -0.88f, 0.045f}, {0.11f, 0.08f, 0.25f});
    return b.Build();
}

const std::vector<ModelPart>& CharacterParts()
{
    // Feet on y = 0 at rest; about 1.75 tall.
    static const std::vector<ModelPart> cParts = {
        {"Body", "characterbody", {0.0f, 0.92f, 0.0f}},
        {"Body/Head", "characterhead", {0.0f, 0.64f, 0.0f}},
        {"Body/ArmLeft", "characterarm", {-0.235f, 0.52f, 0.0f}},
        {"Body/ArmRight", "characterarm", {0.235f, 0.52f, 0.0f}},
        {"Body/LegLeft", "characterleg", {-0.095f, 0.0f, 0.0f}},
        {"Body/LegRight", "characterleg", {0.095f, 0.0f, 0.0f}},
    };
    return cParts;
}

} // namespace art
