// The shared materials of the code-made art: one colour per surface name, the same in every model.
#include "art/Palette.h"

#include <cassert>

namespace art {

namespace {

struct Entry {
    const char* name;
    glm::vec4 color;
    bool doubleSided = false;
};

// Colours chosen to read well under the game's warm sun and blue ambient.
const Entry cEntries[] = {
    {"Hull_Red", {0.78f, 0.16f, 0.12f, 1.0f}}, {"Hull_White", {0.92f, 0.92f, 0.89f, 1.0f}},
    {"Hull_Blue", {0.14f, 0.30f, 0.62f, 1.0f}}, {"Hull_Navy", {0.08f, 0.13f, 0.30f, 1.0f}},
    {"Hull_Yellow", {0.96f, 0.74f, 0.14f, 1.0f}}, {"Hull_Green", {0.12f, 0.46f, 0.30f, 1.0f}},
    {"Hull_Black", {0.12f, 0.12f, 0.14f, 1.0f}}, {"Hull_Orange", {0.95f, 0.45f, 0.10f, 1.0f}},
    {"Paint_White", {0.96f, 0.96f, 0.93f, 1.0f}}, {"Paint_Black", {0.10f, 0.10f, 0.11f, 1.0f}},
    {"Roof_Red", {0.62f, 0.20f, 0.14f, 1.0f}}, {"Wood", {0.62f, 0.44f, 0.26f, 1.0f}}, {"WoodDark", {0.38f, 0.26f, 0.16f, 1.0f}},
    {"Metal", {0.62f, 0.64f, 0.67f, 1.0f}}, {"Rope", {0.80f, 0.70f, 0.50f, 1.0f}}, {"Sail", {0.97f, 0.96f, 0.92f, 1.0f}},
    {"Glass", {0.30f, 0.48f, 0.62f, 1.0f}}, {"Rubber", {0.09f, 0.09f, 0.09f, 1.0f}}, {"Flag_Red", {0.90f, 0.12f, 0.10f, 1.0f}},
    {"Rock", {0.52f, 0.50f, 0.47f, 1.0f}}, {"Sand", {0.90f, 0.81f, 0.58f, 1.0f}}, {"Grass", {0.36f, 0.62f, 0.24f, 1.0f}},
    {"Leaf", {0.18f, 0.50f, 0.16f, 1.0f}}, {"Stone", {0.58f, 0.55f, 0.50f, 1.0f}}, {"Concrete", {0.74f, 0.73f, 0.70f, 1.0f}},
    {"Wall_Cream", {0.90f, 0.84f, 0.70f, 1.0f}}, {"Roof_Grey", {0.36f, 0.40f, 0.44f, 1.0f}},
    // Creatures take their back-to-belly shading from vertex tints, so their materials are near white.
    {"Shark", {0.92f, 0.94f, 0.96f, 1.0f}}, {"SharkTail", {0.92f, 0.94f, 0.96f, 1.0f}}, // its own sub-mesh so the tail can swing
    {"Fish", {0.95f, 0.96f, 0.98f, 1.0f}}, {"Eye", {0.04f, 0.04f, 0.05f, 1.0f}},
    // The people on the docks.
    {"Skin", {0.87f, 0.66f, 0.50f, 1.0f}}, {"Hair", {0.22f, 0.15f, 0.10f, 1.0f}}, {"Shirt", {0.90f, 0.36f, 0.22f, 1.0f}},
    {"Shirt_Blue", {0.22f, 0.48f, 0.82f, 1.0f}}, {"Shirt_Green", {0.30f, 0.66f, 0.36f, 1.0f}},
    {"Trousers", {0.20f, 0.27f, 0.42f, 1.0f}},
    {"PulleyWheel", {0.62f, 0.64f, 0.67f, 1.0f}}, // its own sub-mesh so the wheel can turn
};

} // namespace

ModelMaterial PaletteMaterial(const std::string& inName)
{
    for (const Entry& e : cEntries)
        if (inName == e.name)
            return ModelMaterial{e.name, e.color, e.doubleSided};
    assert(false && "material name missing from the palette");
    return ModelMaterial{inName, glm::vec4(1.0f), false};
}

std::vector<std::string> PaletteNames()
{
    std::vector<std::string> names;
    for (const Entry& e : cEntries)
        names.emplace_back(e.name);
    return names;
}

} // namespace art
