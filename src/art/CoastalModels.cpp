// Scenery of the later levels, built from the shared shapes.
#include "art/CoastalModels.h"

#include "art/ModelBuilder.h"
#include "art/Shapes.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <cmath>

namespace art {

namespace {

glm::vec4 Shade(float inAmount) { return glm::vec4(glm::vec3(inAmount), 1.0f); }

// Courses of dressed stone on a wall's face, slightly uneven so the wall reads as masonry from afar.
void AddMasonryFace(ModelBuilder& ioBuilder, float inLength, float inBottom, float inTop, float inFaceZ, uint32_t inSeed)
{
    constexpr float cCourse = 0.8f;
    int row = 0;
    for (float y = inBottom; y < inTop - 0.01f; y += cCourse, ++row) {
        const float h = std::min(cCourse, inTop - y);
        const float block = 2.2f;
        float x = -0.5f * inLength + (row % 2 == 0 ? 0.0f : 0.5f * block);
        AddBox(ioBuilder, "Stone", {-0.5f * inLength + 0.25f * block, y + 0.5f * h, inFaceZ + 0.2f}, {0.5f * block, h, 0.4f});
        for (int i = 0; x < 0.5f * inLength - 0.01f; ++i) {
            const float w = std::min(block, 0.5f * inLength - x);
            const float shade = 0.82f + 0.18f * Noise01(inSeed + uint32_t(row * 41 + i));
            AddBox(ioBuilder, "Stone", {x + 0.5f * w, y + 0.5f * h, inFaceZ + 0.2f}, {w - 0.06f, h - 0.06f, 0.4f}, Shade(shade));
            x += w;
        }
    }
}

} // namespace

Model BuildQuay()
{
    ModelBuilder b;
    constexpr float cLength = 20.0f, cDepth = 8.0f, cTop = 2.0f;
    // The wall's body down into the water, its dressed face to the sea, the paved top.
    AddBox(b, "Stone", {0.0f, -1.0f, 0.2f}, {cLength, 6.0f, cDepth - 0.4f}, Shade(0.7f));
    AddMasonryFace(b, cLength, -1.5f, cTop - 0.3f, -0.5f * cDepth, 5u);
    AddBox(b, "Concrete", {0.0f, cTop - 0.15f, 0.0f}, {cLength, 0.3f, cDepth});
    AddBox(b, "Concrete", {0.0f, cTop + 0.05f, -0.5f * cDepth + 0.3f}, {cLength, 0.2f, 0.6f}, Shade(0.9f)); // coping
    for (int i = 0; i < 3; ++i) {
        const float x = -6.5f + 6.5f * float(i);
        b.Add("Paint_Black", eng::MakeCylinder(0.25f, 0.5f, 8), Place({x, cTop, -0.5f * cDepth + 0.8f}));
        b.Add("Paint_Black", eng::MakeCylinder(0.35f, 0.1f, 8), Place({x, cTop + 0.5f, -0.5f * cDepth + 0.8f}));
        AddTorus(b, "Rubber", Place({x + 3.2f, 0.4f, -0.5f * cDepth - 0.15f}), 0.45f, 0.17f, 10, 4);
    }
    // A ladder down to the water.
    for (float x : {8.2f, 8.8f})
        AddRod(b, "Metal", {x, -1.0f, -0.5f * cDepth - 0.1f}, {x, cTop + 0.6f, -0.5f * cDepth - 0.1f}, 0.04f, 4);
    for (int r = 0; r < 5; ++r)
        AddRod(b, "Metal", {8.2f, -0.6f + 0.6f * float(r), -0.5f * cDepth - 0.1f},
            {8.8f, -0.6f + 0.6f * float(r), -0.5f * cDepth - 0.1f}, 0.03f, 3);
    return b.Build();
}

Model BuildApron()
{
    ModelBuilder b;
    AddBox(b, "Concrete", {0.0f, -0.5f, 0.0f}, {20.0f, 5.0f, 24.0f}, Shade(0.92f));
    // Painted lines across the paving and a rail track along it.
    for (float x : {-6.0f, 6.0f})
        AddBox(b, "Hull_Yellow", {x, 2.01f, 0.0f}, {0.25f, 0.02f, 24.0f});
    for (float z : {-8.0f, -6.6f})
        AddBox(b, "Metal", {0.0f, 2.05f, z}, {20.0f, 0.1f, 0.15f});
    return b.Build();
}

Model BuildWarehouse()
{
    ModelBuilder b;
    constexpr float cLength = 18.0f, cDepth = 12.0f, cEaves = 7.0f, cRidge = 10.0f;
    AddBox(b, "Wall_Cream", {0.0f, 0.5f * cEaves, 0.0f}, {cLength, cEaves, cDepth});
    // Gable ends and the two roof slopes, overhanging a little.
    for (float x : {-0.5f * cLength, 0.5f * cLength}) {
        const float out = x < 0.0f ? -1.0f : 1.0f;
        b.Triangle("Wall_Cream", {x, cEaves, -0.5f * cDepth}, {x, cEaves, 0.5f * cDepth}, {x, cRidge, 0.0f}, {out, 0.0f, 0.0f});
    }
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n = glm::normalize(glm::vec3(0.0f, 0.5f * cDepth, side * (cRidge - cEaves)));
        b.Quad("Roof_Grey", {-0.5f * cLength - 0.4f, cEaves - 0.3f, side * (0.5f * cDepth + 0.6f)},
            {0.5f * cLength + 0.4f, cEaves - 0.3f, side * (0.5f * cDepth + 0.6f)}, {0.5f * cLength + 0.4f, cRidge + 0.05f, 0.0f},
            {-0.5f * cLength - 0.4f, cRidge + 0.05f, 0.0f}, n);
    }
    // Big doors and a row of windows on the front (-z), a painted band under the eaves.
    for (int i = 0; i < 3; ++i) {
        const float x = -6.0f + 6.0f * float(i);
        AddBox(b, "Hull_Blue", {x, 2.2f, -0.5f * cDepth - 0.05f}, {3.6f, 4.4f, 0.12f});
        AddBox(b, "Glass", {x, 5.6f, -0.5f * cDepth - 0.05f}, {2.4f, 0.9f, 0.1f});
    }
    AddBox(b, "Hull_Red", {0.0f, cEaves - 0.35f, -0.5f * cDepth - 0.06f}, {cLength, 0.5f, 0.1f});
    return b.Build();
}

Model BuildCrane()
{
    ModelBuilder b;
    constexpr float cSpan = 10.0f, cHeight = 22.0f;
    const float h = 0.5f * cSpan;
    // Four legs, braced, on a portal that carries the machinery house and the jib.
    for (float x : {-h, h})
        for (float z : {-h, h}) {
            AddBox(b, "Hull_Yellow", {x, 0.5f * (cHeight - 4.0f), z}, {0.8f, cHeight - 4.0f, 0.8f});
            b.Add("Paint_Black", eng::MakeBox({1.4f, 0.6f, 1.8f}), Place({x, 0.3f, z}));
        }
    for (float z : {-h, h}) {
        AddBox(b, "Hull_Yellow", {0.0f, 6.0f, z}, {cSpan, 0.6f, 0.6f});
        AddRod(b, "Hull_Yellow", {-h, 1.0f, z}, {h, 10.0f, z}, 0.2f, 4);
    }
    for (float x : {-h, h})
        AddRod(b, "Hull_Yellow", {x, 1.0f, -h}, {x, 10.0f, h}, 0.2f, 4);
    AddBox(b, "Hull_Yellow", {0.0f, cHeight - 3.5f, 0.0f}, {cSpan + 1.0f, 1.0f, cSpan + 1.0f});
    AddBox(b, "Hull_Orange", {0.0f, cHeight - 1.5f, 2.0f}, {6.0f, 3.0f, 6.0f});
    AddBox(b, "Glass", {0.0f, cHeight - 1.2f, -1.05f}, {4.0f, 1.2f, 0.1f});
    // The jib out over the water (-z) with its counterweight behind, the stay and the hook's wire.
    AddBox(b, "Hull_Yellow", {0.0f, cHeight - 2.6f, -h - 8.0f}, {1.2f, 1.0f, 16.0f + cSpan});
    AddBox(b, "Paint_Black", {0.0f, cHeight - 2.6f, h + 3.0f}, {3.0f, 2.0f, 2.0f});
    AddRod(b, "Metal", {0.0f, cHeight + 4.0f, 1.0f}, {0.0f, cHeight - 2.2f, -h - 20.0f}, 0.06f, 4);
    AddRod(b, "Hull_Yellow", {0.0f, cHeight, 1.0f}, {0.0f, cHeight + 4.0f, 1.0f}, 0.3f, 6);
    AddRod(b, "Metal", {0.0f, cHeight - 3.0f, -h - 14.0f}, {0.0f, 8.0f, -h - 14.0f}, 0.04f, 3);
    b.Add("Hull_Red", eng::MakeBox({0.8f, 0.8f, 0.8f}), Place({0.0f, 7.6f, -h - 14.0f}));
    return b.Build();
}

Model BuildFreighter()
{
    ModelBuilder b;
    constexpr float cLength = 40.0f, cBeam = 9.0f, cDeck = 3.5f;
    // Hull: a long block, its bow drawn to a point forward (+z), black below a red boot line.
    const float bow = 0.5f * cLength, stern = -0.5f * cLength, hb = 0.5f * cBeam;
    AddBlock(b, "Hull_Black",
        {glm::vec3(-hb + 0.6f, -3.0f, stern + 0.5f), glm::vec3(hb - 0.6f, -3.0f, stern + 0.5f),
            glm::vec3(hb - 0.6f, -3.0f, bow - 8.0f), glm::vec3(-hb + 0.6f, -3.0f, bow - 8.0f), glm::vec3(-hb, cDeck, stern),
            glm::vec3(hb, cDeck, stern), glm::vec3(hb, cDeck, bow - 8.0f), glm::vec3(-hb, cDeck, bow - 8.0f)});
    AddBlock(b, "Hull_Black",
        {glm::vec3(-hb + 0.6f, -3.0f, bow - 8.0f), glm::vec3(hb - 0.6f, -3.0f, bow - 8.0f), glm::vec3(0.2f, -3.0f, bow - 1.0f),
            glm::vec3(-0.2f, -3.0f, bow - 1.0f), glm::vec3(-hb, cDeck, bow - 8.0f), glm::vec3(hb, cDeck, bow - 8.0f),
            glm::vec3(0.3f, cDeck + 0.8f, bow), glm::vec3(-0.3f, cDeck + 0.8f, bow)});
    AddBox(b, "Hull_Red", {0.0f, 0.1f, -4.0f}, {cBeam + 0.06f, 0.5f, cLength - 16.0f});
    // Deck cargo: stacked containers in a few colours, the bridge house aft with its funnel.
    const char* colours[] = {"Hull_Blue", "Hull_Orange", "Hull_Green", "Hull_Red", "Paint_White"};
    for (int row = 0; row < 4; ++row)
        for (int tier = 0; tier < 2; ++tier)
            for (int col = 0; col < 3; ++col) {
                const uint32_t k = uint32_t(row * 7 + tier * 3 + col);
                if (tier == 1 && Noise01(k + 900u) < 0.3f)
                    continue;
                AddBox(b, colours[int(Noise01(k + 500u) * 5.0f) % 5],
                    {-2.6f + 2.6f * float(col), cDeck + 1.2f + 2.4f * float(tier), -2.0f + 5.6f * float(row)},
                    {2.4f, 2.3f, 5.4f});
            }
    AddBox(b, "Paint_White", {0.0f, cDeck + 3.5f, stern + 4.5f}, {cBeam - 1.0f, 7.0f, 6.0f});
    AddBox(b, "Glass", {0.0f, cDeck + 6.0f, stern + 7.52f}, {cBeam - 2.0f, 1.0f, 0.06f});
    AddBox(b, "Paint_White", {0.0f, cDeck + 7.2f, stern + 4.5f}, {cBeam + 1.0f, 0.3f, 3.0f});
    b.Add("Hull_Red", eng::MakeCylinder(0.9f, 3.0f, 10), Place({0.0f, cDeck + 7.0f, stern + 2.5f}));
    b.Add("Paint_Black", eng::MakeCylinder(0.92f, 0.6f, 10), Place({0.0f, cDeck + 10.0f, stern + 2.5f}));
    AddRod(b, "Metal", {0.0f, cDeck, bow - 5.0f}, {0.0f, cDeck + 8.0f, bow - 5.0f}, 0.15f, 6);
    return b.Build();
}

Model BuildBreakwater()
{
    ModelBuilder b;
    // Rows of concrete blocks tumbled a little, on a rubble bank.
    AddBox(b, "Stone", {0.0f, -1.2f, 0.0f}, {20.0f, 2.4f, 6.0f}, Shade(0.75f));
    int k = 0;
    for (int row = 0; row < 2; ++row)
        for (float x = -8.75f; x <= 8.8f; x += 2.5f, ++k) {
            const float jitter = Noise01(uint32_t(k) + 60u);
            const glm::vec3 at(x + 0.3f * (jitter - 0.5f), 0.6f + 0.3f * float(row) + 0.3f * jitter, -1.4f + 2.8f * float(row));
            b.Add("Concrete", eng::MakeBox({2.2f, 1.8f, 2.4f}, Shade(0.85f + 0.15f * jitter)),
                Place(at, 25.0f * (jitter - 0.5f), 12.0f * (Noise01(uint32_t(k) + 70u) - 0.5f), 10.0f * (jitter - 0.5f)));
        }
    return b.Build();
}

Model BuildLighthouse()
{
    ModelBuilder b;
    AddLump(b, "Rock", {0.0f, -0.5f, 0.0f}, {5.0f, 2.2f, 4.6f}, 5, 10, 0.25f, 71u, -2.0f);
    AddLump(b, "Rock", {3.2f, -0.6f, 2.0f}, {2.0f, 1.2f, 1.8f}, 4, 7, 0.25f, 72u, -1.2f, Shade(0.85f));
    constexpr int cBands = 6;
    const float foot = 1.2f, height = 14.0f;
    for (int i = 0; i < cBands; ++i) {
        const float y0 = foot + height * float(i) / cBands, y1 = foot + height * float(i + 1) / cBands;
        const float r = glm::mix(2.2f, 1.4f, (float(i) + 0.5f) / cBands);
        b.Add(i % 2 == 0 ? "Paint_White" : "Hull_Red", eng::MakeCylinder(r, y1 - y0, 14), Place({0.0f, y0, 0.0f}));
    }
    const float top = foot + height;
    b.Add("Paint_Black", eng::MakeCylinder(1.9f, 0.25f, 14), Place({0.0f, top - 0.2f, 0.0f}));
    AddTorus(b, "Metal", Place({0.0f, top + 0.6f, 0.0f}, 0.0f, 90.0f), 1.8f, 0.04f, 16, 3);
    b.Add("Paint_White", eng::MakeCylinder(1.05f, 0.7f, 12), Place({0.0f, top, 0.0f}));
    b.Add("Paint_Black", eng::MakeCone(1.3f, 1.2f, 12), Place({0.0f, top + 2.6f, 0.0f}));
    b.Add("Hull_Yellow", eng::MakeSphere(0.15f, 3, 6), Place({0.0f, top + 3.9f, 0.0f}));
    // A door and two small windows up the tower.
    AddBox(b, "WoodDark", {0.0f, foot + 1.0f, -2.15f}, {1.0f, 2.0f, 0.1f});
    for (float y : {6.0f, 10.5f})
        AddBox(b, "Glass", {0.0f, y, -glm::mix(2.2f, 1.4f, (y - foot) / height) - 0.02f}, {0.5f, 0.8f, 0.08f});
    return b.Build();
}

Model BuildSeaStack()
{
    ModelBuilder b;
    AddLump(b, "Rock", {0.0f, 2.0f, 0.0f}, {4.0f, 5.0f, 3.6f}, 5, 9, 0.2f, 81u, -5.0f);
    AddLump(b, "Rock", {0.3f, 7.5f, -0.2f}, {3.2f, 4.5f, 3.0f}, 5, 9, 0.22f, 82u, -1e9f, Shade(0.9f));
    AddLump(b, "Rock", {-0.2f, 12.0f, 0.2f}, {2.6f, 3.0f, 2.5f}, 4, 8, 0.22f, 83u, -1e9f, Shade(0.95f));
    AddLump(b, "Grass", {-0.2f, 14.6f, 0.2f}, {2.3f, 0.7f, 2.2f}, 3, 8, 0.2f, 84u, -0.4f);
    AddLump(b, "Rock", {2.8f, 0.0f, 1.6f}, {1.4f, 1.2f, 1.2f}, 4, 6, 0.25f, 85u, -1.0f, Shade(0.8f));
    return b.Build();
}

Model BuildCliffArch()
{
    ModelBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t s = side < 0.0f ? 90u : 95u;
        AddLump(b, "Rock", {side * 9.5f, 3.0f, 0.0f}, {3.6f, 7.0f, 4.0f}, 5, 9, 0.15f, s, -6.0f);
        AddLump(b, "Rock", {side * 10.0f, 9.0f, 0.2f}, {3.4f, 4.0f, 3.8f}, 4, 8, 0.18f, s + 1u, -1e9f, Shade(0.9f));
    }
    // The span: a flattened loft of rock across the top, grass on its crown.
    AddLump(b, "Rock", {0.0f, 11.8f, 0.0f}, {12.5f, 2.6f, 3.8f}, 4, 12, 0.12f, 99u, -1e9f, Shade(0.88f));
    AddLump(b, "Grass", {0.0f, 14.0f, 0.0f}, {11.0f, 0.8f, 3.2f}, 3, 10, 0.15f, 100u, -0.3f);
    return b.Build();
}

} // namespace art
