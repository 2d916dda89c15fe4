// The eight player boats: a table of lofted hulls, each with its own deck gear.
#include "art/BoatModels.h"

#include "art/HullShape.h"
#include "art/PropModels.h"
#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace art {

namespace {

constexpr float cCatamaranHullOffset = 1.15f;

float SheerAt(const HullDesc& inHull, float inZ) { return HullDeckYAt(inHull, inZ) + inHull.bulwarkHeight; }

// A flat lid over the walled deck from inZ0 to the bow, at the sheer, with a face down to the deck at inZ0.
void AddForedeck(ModelBuilder& ioBuilder, const HullDesc& inHull, float inZ0, const std::string& inMaterial)
{
    constexpr int cSteps = 6;
    const float z1 = 0.5f * inHull.length;
    for (int i = 0; i < cSteps; ++i) {
        const float za = inZ0 + (z1 - inZ0) * float(i) / cSteps, zb = inZ0 + (z1 - inZ0) * float(i + 1) / cSteps;
        const float wa = HullHalfWidthAt(inHull, za) - 0.01f, wb = std::max(HullHalfWidthAt(inHull, zb) - 0.01f, 0.0f);
        const float ya = SheerAt(inHull, za) + 0.02f, yb = SheerAt(inHull, zb) + 0.02f;
        ioBuilder.Quad(inMaterial, {-wa, ya, za}, {wa, ya, za}, {wb, yb, zb}, {-wb, yb, zb}, {0, 1, 0});
    }
    const float deck = HullDeckYAt(inHull, inZ0), top = SheerAt(inHull, inZ0) + 0.02f;
    const float w = HullHalfWidthAt(inHull, inZ0, deck) - inHull.bulwarkThickness;
    ioBuilder.Quad(inMaterial, {-w, deck, inZ0}, {w, deck, inZ0}, {w, top, inZ0}, {-w, top, inZ0}, {0, 0, -1});
}

// Posts and a top rail along both sides of the sheer.
void AddRails(
    ModelBuilder& ioBuilder, const HullDesc& inHull, float inZ0, float inZ1, int inPosts, float inHeight, float inInset = 0.06f)
{
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> tops;
        for (int i = 0; i < inPosts; ++i) {
            const float z = inZ0 + (inZ1 - inZ0) * float(i) / float(inPosts - 1);
            const float x = side * std::max(HullHalfWidthAt(inHull, z) - inInset, 0.0f);
            const float y = SheerAt(inHull, z);
            AddRod(ioBuilder, "Metal", {x, y, z}, {x, y + inHeight, z}, 0.025f, 4);
            tops.push_back({x, y + inHeight, z});
        }
        AddStrand(ioBuilder, "Metal", tops, {0.03f}, 4, false);
    }
}

// Glass panes standing just proud of a box's walls: inCount along each side, one wide pane front and back.
void AddWindows(ModelBuilder& ioBuilder, glm::vec3 inBoxBase, glm::vec3 inBoxSize, float inSill, float inHeight, int inCount,
    bool inFront = true, bool inBack = false)
{
    const float y = inBoxBase.y + inSill + 0.5f * inHeight;
    const float hx = 0.5f * inBoxSize.x, hz = 0.5f * inBoxSize.z;
    const float pane = inBoxSize.z / float(inCount) * 0.65f;
    for (int i = 0; i < inCount; ++i) {
        const float z = inBoxBase.z - hz + inBoxSize.z * (float(i) + 0.5f) / float(inCount);
        for (float side : {-1.0f, 1.0f})
            AddBox(ioBuilder, "Glass", {inBoxBase.x + side * (hx + 0.01f), y, z}, {0.04f, inHeight, pane});
    }
    if (inFront)
        AddBox(ioBuilder, "Glass", {inBoxBase.x, y, inBoxBase.z + hz + 0.01f}, {inBoxSize.x * 0.8f, inHeight, 0.04f});
    if (inBack)
        AddBox(ioBuilder, "Glass", {inBoxBase.x, y, inBoxBase.z - hz - 0.01f}, {inBoxSize.x * 0.4f, inHeight, 0.04f});
}

// A pane lying on the raked front of a tapered box (as AddTaperedBox builds it), between fractions of its height.
void AddRakedPane(ModelBuilder& ioBuilder, glm::vec3 inBase, glm::vec2 inBottomXz, glm::vec2 inTopXz, float inHeight,
    float inTopShiftZ, float inFrom, float inTo, float inWidth)
{
    auto at = [&](float inF, float inSide, float inOut) {
        const glm::vec2 half = 0.5f * glm::mix(inBottomXz, inTopXz, inF);
        return inBase + glm::vec3(inSide * half.x * inWidth, inF * inHeight, half.y + inF * inTopShiftZ + inOut);
    };
    const glm::vec3 corners[8] = {
        at(inFrom, -1.0f, -0.01f),
        at(inFrom, 1.0f, -0.01f),
        at(inFrom, 1.0f, 0.03f),
        at(inFrom, -1.0f, 0.03f),
        at(inTo, -1.0f, -0.01f),
        at(inTo, 1.0f, -0.01f),
        at(inTo, 1.0f, 0.03f),
        at(inTo, -1.0f, 0.03f),
    };
    AddBlock(ioBuilder, "Glass", corners);
}

// A plain cabin box on a deck with a roof slab overhanging it.
void AddCabin(ModelBuilder& ioBuilder, glm::vec3 inBase, glm::vec3 inSize, const std::string& inWalls, const std::string& inRoof)
{
    AddBox(ioBuilder, inWalls, inBase + glm::vec3(0.0f, 0.5f * inSize.y, 0.0f), inSize);
    AddBox(ioBuilder, inRoof, inBase + glm::vec3(0.0f, inSize.y + 0.05f, 0.0f), {inSize.x + 0.16f, 0.1f, inSize.z + 0.2f});
}

void AddOutboard(ModelBuilder& ioBuilder, glm::vec3 inTransomTop, float inScale)
{
    const glm::vec3 p = inTransomTop;
    const float s = inScale;
    AddTaperedBox(ioBuilder, "Paint_Black", p + glm::vec3(0.0f, 0.0f, -0.3f * s), {0.4f * s, 0.55f * s}, {0.34f * s, 0.4f * s},
        0.5f * s, -0.03f * s);
    AddBox(ioBuilder, "Metal", p + glm::vec3(0.0f, -0.6f * s, -0.3f * s), {0.12f * s, 1.2f * s, 0.18f * s});
    AddBox(ioBuilder, "Metal", p + glm::vec3(0.0f, -1.2f * s, -0.25f * s), {0.14f * s, 0.14f * s, 0.5f * s});
    ioBuilder.Add(
        "Paint_Black", eng::MakeCone(0.16f * s, 0.12f * s, 6), Place(p + glm::vec3(0.0f, -1.2f * s, -0.55f * s), 0.0f, -90.0f));
}

// Mast from inFoot up to inHeight with a small yard and a lamp.
void AddMast(ModelBuilder& ioBuilder, glm::vec3 inFoot, float inTop, float inRadius, bool inYard)
{
    AddRod(ioBuilder, "Metal", inFoot, {inFoot.x, inTop, inFoot.z}, inRadius, 6);
    if (inYard)
        AddRod(ioBuilder, "Metal", {inFoot.x - 0.7f, inTop - 0.6f, inFoot.z}, {inFoot.x + 0.7f, inTop - 0.6f, inFoot.z},
            inRadius * 0.6f, 4);
    ioBuilder.Add("Hull_Yellow", eng::MakeSphere(inRadius * 1.6f, 3, 6), Place({inFoot.x, inTop + 0.05f, inFoot.z}));
}

void AddLifeRing(ModelBuilder& ioBuilder, glm::vec3 inCentre, float inYaw)
{
    AddTorus(ioBuilder, "Hull_Orange", Place(inCentre, inYaw), 0.22f, 0.06f, 10, 4);
}

void DinghyGear(ModelBuilder& b, const HullDesc& hull)
{
    // Skeg down to the depth the physics floats the hull at.
    AddTaperedBox(b, "WoodDark", {0.0f, -1.5f, -0.6f}, {0.08f, 2.6f}, {0.08f, 3.2f}, 0.38f);
    for (float z : {-1.7f, -0.2f, 1.2f}) {
        const float y = HullDeckYAt(hull, z) + 0.32f;
        const float w = 2.0f * (HullHalfWidthAt(hull, z, y) - hull.bulwarkThickness);
        AddBox(b, "Wood", {0.0f, y, z}, {w, 0.07f, 0.4f});
    }
    // Oars resting across the thwarts.
    for (float side : {-1.0f, 1.0f}) {
        AddRod(b, "Wood", {side * 0.6f, 0.1f, -1.7f}, {side * 0.5f, 0.12f, 1.3f}, 0.035f, 5);
        AddBox(b, "Wood", {side * 0.62f, 0.1f, -1.75f}, {0.16f, 0.03f, 0.6f});
    }
    AddOutboard(b, {0.0f, SheerAt(hull, -2.5f), -2.5f}, 0.9f);
    AddBox(b, "Hull_Red", {0.0f, 0.05f, 0.7f}, {0.45f, 0.28f, 0.32f}); // fuel can
}

void TrawlerGear(ModelBuilder& b, const HullDesc& hull)
{
    AddForedeck(b, hull, 2.0f, "Hull_White");
    const glm::vec3 house(0.0f, HullDeckYAt(hull, 0.8f), 0.8f);
    const glm::vec3 size(2.0f, 1.5f, 2.2f);
    AddTaperedBox(b, "Paint_White", house, {size.x, size.z}, {size.x - 0.1f, size.z - 0.3f}, size.y, -0.1f);
    AddBox(b, "Hull_Blue", house + glm::vec3(0.0f, size.y + 0.06f, -0.1f), {size.x + 0.2f, 0.12f, size.z + 0.1f});
    AddWindows(b, house + glm::vec3(0.0f, 0.0f, 0.05f), {size.x - 0.05f, 0.0f, size.z - 0.35f}, 0.8f, 0.45f, 2);
    AddMast(b, house + glm::vec3(0.0f, size.y + 0.1f, -0.7f), 5.2f, 0.07f, true);
    // Derrick boom swung back over the working deck, with its stay.
    AddRod(b, "Metal", house + glm::vec3(0.0f, 2.0f, -0.9f), {0.0f, 2.4f, -3.3f}, 0.05f, 5);
    AddRod(b, "Rope", {0.0f, 4.8f, house.z - 0.7f}, {0.0f, 2.4f, -3.3f}, 0.015f, 3);
    // Stern gantry and the net drum ahead of it.
    const float sternY = HullDeckYAt(hull, -3.3f);
    for (float side : {-1.0f, 1.0f})
        AddRod(b, "Hull_Orange", {side * 1.1f, sternY, -3.4f}, {side * 0.8f, sternY + 2.1f, -3.6f}, 0.08f, 6);
    AddRod(b, "Hull_Orange", {-0.85f, sternY + 2.05f, -3.58f}, {0.85f, sternY + 2.05f, -3.58f}, 0.08f, 6);
    b.Add("Rope", eng::MakeCylinder(0.35f, 1.6f, 10), Place({0.0f, sternY + 0.45f, -2.3f}, 0.0f, 0.0f, 90.0f));
    for (float side : {-1.0f, 1.0f})
        AddBox(b, "Hull_Orange", {side * 0.85f, sternY + 0.4f, -2.3f}, {0.1f, 0.8f, 0.5f});
    AddLifeRing(b, house + glm::vec3(1.03f, 0.75f, -0.4f), 90.0f);
    // Fish boxes on the deck.
    AddBox(b, "Wood", {-0.8f, sternY + 0.15f, -1.2f}, {0.6f, 0.3f, 0.45f});
    AddBox(b, "Wood", {-0.8f, sternY + 0.45f, -1.2f}, {0.6f, 0.3f, 0.45f});
}

void SpeedboatGear(ModelBuilder& b, const HullDesc& hull)
{
    AddForedeck(b, hull, 0.9f, "Hull_White");
    // Raked windscreen across the cockpit front.
    const float y = SheerAt(hull, 0.9f);
    const float w = HullHalfWidthAt(hull, 0.75f) - 0.1f;
    const glm::vec3 screen[8] = {
        {-w, y, 0.85f},
        {w, y, 0.85f},
        {w, y, 0.95f},
        {-w, y, 0.95f},
        {-w + 0.15f, y + 0.5f, 0.45f},
        {w - 0.15f, y + 0.5f, 0.45f},
        {w - 0.15f, y + 0.5f, 0.5f},
        {-w + 0.15f, y + 0.5f, 0.5f},
    };
    AddBlock(b, "Glass", screen);
    AddRod(b, "Metal", {-w + 0.15f, y + 0.52f, 0.47f}, {w - 0.15f, y + 0.52f, 0.47f}, 0.025f, 4);
    // Bucket seats, a console and the bench at the back.
    const float deck = HullDeckYAt(hull, 0.0f);
    for (float x : {-0.55f, 0.55f}) {
        AddBox(b, "Paint_White", {x, deck + 0.25f, -0.2f}, {0.6f, 0.5f, 0.6f});
        AddBox(b, "Paint_White", {x, deck + 0.75f, -0.45f}, {0.6f, 0.6f, 0.14f});
    }
    AddBox(b, "Paint_Black", {0.55f, deck + 0.4f, 0.55f}, {0.5f, 0.8f, 0.3f});
    AddBox(b, "Paint_White", {0.0f, deck + 0.25f, -2.3f}, {2.0f, 0.5f, 0.6f});
    AddBox(b, "Paint_White", {0.0f, deck + 0.7f, -2.6f}, {2.0f, 0.5f, 0.15f});
    // Twin outboards.
    for (float x : {-0.5f, 0.5f})
        AddOutboard(b, {x, SheerAt(hull, -3.3f), -3.3f}, 1.1f);
    // Bow grab rails.
    for (float side : {-1.0f, 1.0f})
        AddRod(b, "Metal", {side * (HullHalfWidthAt(hull, 1.2f) - 0.08f), SheerAt(hull, 1.2f) + 0.15f, 1.2f},
            {side * (HullHalfWidthAt(hull, 2.7f) - 0.05f), SheerAt(hull, 2.7f) + 0.15f, 2.7f}, 0.025f, 4);
}

void TugGear(ModelBuilder& b, const HullDesc& hull)
{
    const float deck = HullDeckYAt(hull, 0.3f);
    const glm::vec3 lower(0.0f, deck, 0.3f);
    AddCabin(b, lower, {2.1f, 1.0f, 2.8f}, "Paint_White", "Hull_Red");
    AddWindows(b, lower, {2.1f, 0.0f, 2.8f}, 0.4f, 0.35f, 3, false);
    const glm::vec3 upper(0.0f, deck + 1.1f, 0.75f);
    AddTaperedBox(b, "Paint_White", upper, {1.8f, 1.6f}, {1.8f, 1.4f}, 0.95f, -0.05f);
    AddBox(b, "Hull_Red", upper + glm::vec3(0.0f, 1.0f, -0.05f), {2.1f, 0.1f, 1.8f});
    AddWindows(b, upper, {1.8f, 0.0f, 1.45f}, 0.35f, 0.42f, 2, true);
    // Funnel with a black top.
    const glm::vec3 funnel(0.0f, deck + 1.1f, -0.5f);
    AddTaperedBox(b, "Hull_Yellow", funnel, {0.7f, 0.9f}, {0.6f, 0.8f}, 1.1f, -0.15f);
    AddTaperedBox(b, "Paint_Black", funnel + glm::vec3(0.0f, 1.1f, -0.15f), {0.6f, 0.8f}, {0.6f, 0.8f}, 0.25f, -0.03f);
    AddMast(b, upper + glm::vec3(0.0f, 1.05f, 0.0f), deck + 3.7f, 0.06f, true);
    // Tyre fenders hanging along both sides and a fat fender round the bow.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-2.2f, -1.0f, 0.2f, 1.4f}) {
            const float x = side * (HullHalfWidthAt(hull, z) + 0.08f);
            AddTorus(b, "Rubber", Place({x, SheerAt(hull, z) - 0.35f, z}, 90.0f), 0.2f, 0.08f, 8, 4);
        }
    std::vector<glm::vec3> bowFender;
    for (int i = -3; i <= 3; ++i) {
        const float z = 0.5f * hull.length - 0.9f * (1.0f - std::cos(float(i) / 3.0f * 1.1f));
        const float x = (i < 0 ? -1.0f : 1.0f) * (HullHalfWidthAt(hull, z) + 0.05f);
        bowFender.push_back({i == 0 ? 0.0f : x, SheerAt(hull, z) - 0.1f, i == 0 ? z + 0.08f : z});
    }
    AddStrand(b, "Rubber", bowFender, {0.14f}, 6, false);
    // Towing bitts and hook at the stern.
    const float sternDeck = HullDeckYAt(hull, -2.6f);
    for (float x : {-0.5f, 0.5f})
        b.Add("Metal", eng::MakeCylinder(0.1f, 0.45f, 8), Place({x, sternDeck + 0.22f, -2.6f}));
    AddRod(b, "Metal", {0.0f, sternDeck, -1.6f}, {0.0f, sternDeck + 0.9f, -1.6f}, 0.09f, 6);
    AddRod(b, "Rope", {0.0f, sternDeck + 0.85f, -1.6f}, {0.0f, SheerAt(hull, -3.1f), -3.15f}, 0.035f, 4);
    AddLifeRing(b, upper + glm::vec3(0.93f, 0.45f, 0.0f), 90.0f);
}

void CatamaranGear(ModelBuilder& b, const HullDesc& hull)
{
    constexpr float cOffset = cCatamaranHullOffset;
    // Daggerboard fin under each hull to the float depth.
    for (float side : {-1.0f, 1.0f})
        AddTaperedBox(b, "Hull_Navy", {side * cOffset, -1.55f, -0.5f}, {0.06f, 0.9f}, {0.06f, 1.2f}, 0.3f);
    // Bridge deck between the hulls, trampoline ahead of it.
    AddBox(b, "Hull_White", {0.0f, 0.32f, -0.6f}, {2.3f, 0.22f, 4.4f});
    AddBox(b, "Paint_Black", {0.0f, 0.34f, 2.35f}, {1.6f, 0.04f, 1.5f});
    AddRod(b, "Metal", {-cOffset, 0.45f, 3.1f}, {cOffset, 0.45f, 3.1f}, 0.05f, 6);
    // Saloon with wrap-round windows, and the canvas top over the helm behind it.
    const glm::vec3 saloon(0.0f, 0.43f, 0.0f);
    AddTaperedBox(b, "Paint_White", saloon, {2.6f, 2.6f}, {2.3f, 2.0f}, 1.1f, -0.2f);
    AddWindows(b, saloon + glm::vec3(0.0f, 0.0f, -0.1f), {2.4f, 0.0f, 2.1f}, 0.5f, 0.35f, 3, false);
    AddRakedPane(b, saloon, {2.6f, 2.6f}, {2.3f, 2.0f}, 1.1f, -0.2f, 0.4f, 0.85f, 0.85f);
    AddBox(b, "Hull_Navy", saloon + glm::vec3(0.0f, 1.14f, -0.3f), {2.4f, 0.08f, 2.3f});
    for (float x : {-1.1f, 1.1f})
        for (float z : {-1.45f, -2.7f})
            AddRod(b, "Metal", {x, 0.43f, z}, {x, 2.1f, z}, 0.03f, 4);
    AddBox(b, "Sail", {0.0f, 2.12f, -2.05f}, {2.35f, 0.05f, 1.5f});
    AddBox(b, "Paint_White", {0.0f, 0.73f, -2.5f}, {1.8f, 0.6f, 0.5f}); // bench
    AddLifeRing(b, {1.3f, 0.75f, -1.45f}, 90.0f);
}

void FishingBoatGear(ModelBuilder& b, const HullDesc& hull)
{
    // Wheelhouse well forward, leaving the after deck free for the crane.
    const glm::vec3 house(0.0f, HullDeckYAt(hull, 1.2f), 1.2f);
    AddCabin(b, house, {1.6f, 1.35f, 1.6f}, "Paint_White", "Hull_Green");
    AddWindows(b, house, {1.6f, 0.0f, 1.6f}, 0.75f, 0.4f, 2, true, true);
    AddMast(b, house + glm::vec3(0.0f, 1.45f, -0.5f), 4.0f, 0.05f, false);
    // The net crane on the starboard quarter, its arm swung out over the side.
    const float craneDeck = HullDeckYAt(hull, -1.4f);
    const glm::mat4 saved = b.Transform();
    b.SetTransform(Place({0.55f, craneDeck, -1.4f}, 35.0f));
    AddPulleyCrane(b, "Metal");
    b.SetTransform(saved);
    // Crates and floats on the after deck.
    const float after = HullDeckYAt(hull, -2.6f);
    AddBox(b, "Wood", {-0.7f, after + 0.16f, -2.5f}, {0.6f, 0.32f, 0.45f});
    AddBox(b, "Wood", {-0.7f, after + 0.16f, -1.95f}, {0.6f, 0.32f, 0.45f});
    AddBox(b, "Wood", {-0.7f, after + 0.48f, -2.2f}, {0.6f, 0.32f, 0.45f});
    for (float z : {-0.6f, 0.0f})
        b.Add("Hull_Orange", eng::MakeSphere(0.16f, 4, 6), Place({-1.3f, SheerAt(hull, z) + 0.1f, z}));
}

void HouseboatGear(ModelBuilder& b, const HullDesc& hull)
{
    AddBox(b, "Hull_Blue", {0.0f, -1.45f, -0.5f}, {0.12f, 0.3f, 4.0f}); // shallow keel strip
    // The house: walls, a pitched roof with its ridge along z, windows, a door and a chimney.
    const float deck = HullDeckYAt(hull, 0.0f);
    const glm::vec3 base(0.0f, deck, -0.7f);
    const glm::vec3 size(2.8f, 1.7f, 5.0f);
    AddBox(b, "Wood", base + glm::vec3(0.0f, 0.5f * size.y, 0.0f), size);
    const float eave = base.y + size.y, ridge = eave + 0.9f;
    const float hx = 0.5f * size.x + 0.25f, z0 = base.z - 0.5f * size.z - 0.25f, z1 = base.z + 0.5f * size.z + 0.25f;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 slab[8] = {
            {side * hx, eave, z0},
            {side * hx, eave, z1},
            {0.0f, ridge, z1},
            {0.0f, ridge, z0},
            {side * hx, eave + 0.1f, z0},
            {side * hx, eave + 0.1f, z1},
            {0.0f, ridge + 0.12f, z1},
            {0.0f, ridge + 0.12f, z0},
        };
        AddBlock(b, "Roof_Red", slab);
    }
    for (float z : {base.z - 0.5f * size.z, base.z + 0.5f * size.z}) {
        const float facing = z > base.z ? 1.0f : -1.0f;
        b.Triangle("Wood", {-0.5f * size.x, eave, z}, {0.5f * size.x, eave, z}, {0.0f, ridge, z}, {0.0f, 0.0f, facing});
    }
    AddWindows(b, base, size, 0.7f, 0.6f, 3, false, false);
    AddBox(b, "WoodDark", base + glm::vec3(0.5f, 0.75f, 0.5f * size.z + 0.02f), {0.7f, 1.5f, 0.05f});
    AddBox(b, "Glass", base + glm::vec3(-0.7f, 1.0f, 0.5f * size.z + 0.02f), {0.7f, 0.55f, 0.05f});
    AddBox(b, "Rock", {0.7f, ridge - 0.1f, base.z - 1.5f}, {0.35f, 0.9f, 0.35f});
    // Railing round the front porch.
    AddRails(b, hull, base.z + 0.5f * size.z + 0.1f, 0.5f * hull.length - 0.1f, 3, 0.7f, 0.1f);
    const float bowZ = 0.5f * hull.length - 0.1f;
    const float bw = HullHalfWidthAt(hull, bowZ) - 0.1f;
    AddRod(b, "Metal", {-bw, SheerAt(hull, bowZ) + 0.7f, bowZ}, {bw, SheerAt(hull, bowZ) + 0.7f, bowZ}, 0.03f, 4);
    AddBox(b, "Hull_Green", {-1.0f, deck + 0.2f, base.z + 0.5f * size.z + 0.5f}, {0.4f, 0.4f, 0.4f}); // planter
    b.Add("Leaf", eng::MakeSphere(0.3f, 3, 6), Place({-1.0f, deck + 0.55f, base.z + 0.5f * size.z + 0.5f}));
}

void SailboatGear(ModelBuilder& b, const HullDesc& hull)
{
    // Fin keel with a bulb, and the rudder.
    AddTaperedBox(b, "Paint_Black", {0.0f, -1.35f, 0.2f}, {0.12f, 0.9f}, {0.12f, 1.4f}, 0.55f, 0.1f);
    b.Add("Paint_Black", eng::MakeSphere(0.18f, 4, 6), glm::scale(Place({0.0f, -1.4f, 0.2f}), {1.0f, 1.0f, 3.0f}));
    AddTaperedBox(b, "Paint_Black", {0.0f, -1.1f, -3.0f}, {0.06f, 0.4f}, {0.06f, 0.55f}, 0.5f, -0.05f);
    // Cabin top with ports, and a cockpit coaming behind it.
    const float deck = HullDeckYAt(hull, 0.5f);
    AddTaperedBox(b, "Hull_White", {0.0f, deck, 0.6f}, {1.7f, 2.6f}, {1.4f, 2.2f}, 0.45f, -0.1f);
    AddWindows(b, {0.0f, deck, 0.55f}, {1.52f, 0.0f, 2.1f}, 0.2f, 0.14f, 3, true);
    for (float x : {-0.8f, 0.8f})
        AddBox(b, "Wood", {x, HullDeckYAt(hull, -1.9f) + 0.15f, -1.9f}, {0.1f, 0.3f, 2.0f});
    AddRod(b, "Metal", {0.0f, HullDeckYAt(hull, -3.0f), -3.0f}, {0.0f, HullDeckYAt(hull, -3.0f) + 0.5f, -3.0f}, 0.03f, 4);
    // Rig: mast, boom, mainsail and jib, forestay and shrouds.
    const float mastZ = 0.9f;
    const float foot = deck + 0.45f, top = 8.2f;
    AddRod(b, "Metal", {0.0f, deck, mastZ}, {0.0f, top, mastZ}, 0.07f, 6);
    // Boom and jib sheeted out a little to starboard, as if reaching across the wind.
    const glm::vec3 boomEnd(0.75f, foot + 0.6f, -2.6f);
    AddRod(b, "Metal", {0.0f, foot + 0.6f, mastZ - 0.05f}, boomEnd, 0.05f, 5);
    AddTwoSided(
        b, "Sail", {0.0f, foot + 0.7f, mastZ - 0.1f}, {0.0f, top - 0.3f, mastZ - 0.1f}, boomEnd + glm::vec3(0.0f, 0.1f, 0.05f));
    const glm::vec3 stem(0.0f, SheerAt(hull, 3.7f), 3.7f);
    AddTwoSided(
        b, "Sail", {0.0f, top - 1.2f, mastZ + 0.12f}, stem + glm::vec3(0.0f, 0.25f, -0.15f), {0.55f, foot + 0.35f, mastZ - 0.5f});
    AddRod(b, "Metal", {0.0f, top - 0.1f, mastZ}, stem, 0.015f, 3);
    for (float x : {-1.2f, 1.2f})
        AddRod(b, "Metal", {0.0f, top - 1.5f, mastZ}, {x, SheerAt(hull, mastZ - 0.3f), mastZ - 0.3f}, 0.015f, 3);
    AddRails(b, hull, -3.2f, 3.0f, 5, 0.5f);
}

struct BoatDesign {
    HullDesc hull;
    float twinOffset; // 0: one hull on the centre line; otherwise two, this far either side
    void (*gear)(ModelBuilder&, const HullDesc&);
};

// One row per boat, by index. The hull's columns are HullDesc's fields in their order (length, beam, sheerY,
// sheerBowRise, sheerSternRise, keelY, forefootRise, sternRise, chineWidth, chineHeight, widestAt, sternWidth,
// bowWidth, bowFineness, bandHeight, bulwarkHeight, bulwarkThickness, stations, the three materials).
//    len  beam sheer bowRise sternRise  keel forefoot sternLift chineW chineH widest sternW bowW  fine  band bulwark thick stns          hull         band         deck
const BoatDesign cBoats[cBoatCount] = {
    {{5.0f, 2.6f, 0.3f, 0.3f, 0.0f, -1.2f, 0.75f, 0.1f, 0.5f, 0.15f, 0.45f, 0.68f, 0.0f, 1.2f, 0.18f, 0.6f, 0.07f, 14,
         "Hull_Yellow", "Wood", "WoodDark"},
        0.0f, &DinghyGear},
    {{7.6f, 3.2f, 0.35f, 0.7f, 0.0f, -1.5f, 0.9f, 0.1f, 0.45f, 0.35f, 0.45f, 0.75f, 0.0f, 1.1f, 0.35f, 0.35f, 0.08f, 14,
         "Hull_Blue", "Hull_White", "Wood"},
        0.0f, &TrawlerGear},
    {{6.6f, 2.6f, 0.3f, 0.2f, 0.0f, -1.5f, 1.0f, 0.1f, 0.62f, 0.5f, 0.3f, 0.92f, 0.0f, 1.9f, 0.25f, 0.4f, 0.08f, 14, "Hull_Red",
         "Hull_White", "Wood"},
        0.0f, &SpeedboatGear},
    {{6.2f, 3.1f, 0.4f, 0.35f, 0.0f, -1.5f, 0.6f, 0.1f, 0.4f, 0.35f, 0.5f, 0.8f, 0.0f, 0.55f, 0.45f, 0.45f, 0.08f, 14,
         "Hull_Black", "Hull_Red", "Wood"},
        0.0f, &TugGear},
    {{6.8f, 0.95f, 0.25f, 0.25f, 0.0f, -1.4f, 0.8f, 0.1f, 0.3f, 0.4f, 0.4f, 0.7f, 0.0f, 1.4f, 0.25f, 0.0f, 0.08f, 12,
         "Hull_White", "Hull_Navy", "Hull_White"},
        cCatamaranHullOffset, &CatamaranGear},
    {{7.0f, 3.0f, 0.35f, 0.55f, 0.0f, -1.5f, 0.85f, 0.1f, 0.5f, 0.28f, 0.4f, 0.82f, 0.0f, 1.0f, 0.3f, 0.35f, 0.08f, 14,
         "Hull_Green", "Hull_White", "Wood"},
        0.0f, &FishingBoatGear},
    {{8.0f, 3.4f, 0.2f, 0.15f, 0.0f, -1.3f, 0.7f, 0.3f, 0.85f, 0.05f, 0.25f, 0.96f, 0.7f, 0.6f, 0.25f, 0.0f, 0.08f, 10,
         "Hull_Blue", "Hull_White", "Wood"},
        0.0f, &HouseboatGear},
    {{7.6f, 2.7f, 0.25f, 0.3f, 0.0f, -0.9f, 0.5f, 0.25f, 0.35f, 0.5f, 0.42f, 0.6f, 0.0f, 1.4f, 0.2f, 0.0f, 0.08f, 14,
         "Hull_White", "Hull_Navy", "Wood"},
        0.0f, &SailboatGear},
};

} // namespace

bool BuildBoat(int inIndex, Model& outModel)
{
    if (inIndex < 0 || inIndex >= cBoatCount)
        return false;
    const BoatDesign& design = cBoats[inIndex];
    ModelBuilder b;
    if (design.twinOffset > 0.0f) {
        for (float side : {-1.0f, 1.0f}) {
            b.SetTransform(glm::translate(glm::mat4(1.0f), {side * design.twinOffset, 0.0f, 0.0f}));
            AddHull(b, design.hull);
        }
        b.SetTransform(glm::mat4(1.0f));
    } else {
        AddHull(b, design.hull);
    }
    design.gear(b, design.hull);
    outModel = b.Build();
    return true;
}

} // namespace art
