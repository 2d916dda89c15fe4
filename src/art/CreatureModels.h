// Things that swim or stand about: the shark, one fish, the heap of caught fish shown on deck, and the
// people on the docks. The shark and the people also come as parts, one model per moving piece.
#pragma once
#include "art/Model.h"

#include <glm/glm.hpp>

#include <vector>

namespace art {

// The shark's tail is the sub-mesh "SharkTail", built in the shark's own space. It swings about the
// vertical (y) axis through this point, where the body narrows in front of the tail fin.
constexpr glm::vec3 cSharkTailPivot{0.0f, 0.0f, -1.2f};

// About 3.3 long, snout at +z, centred on the body's middle.
Model BuildShark();

// One moving piece of a model: the child object's path below the model's root, the model it draws and
// where its pivot sits in its parent (at rest, unrotated). Prefabs and the animation rest poses use these.
struct ModelPart {
    const char* path;
    const char* model;
    glm::vec3 position;
};

// The shark in parts, which put together give BuildShark: "Body", "Tail" (pivot cSharkTailPivot) and the
// pectoral fins "FinLeft" and "FinRight", each pivoting at the middle of its root.
const std::vector<ModelPart>& SharkParts();
glm::vec3 SharkFinRoot(float inSide); // inSide -1 left, +1 right
Model BuildSharkBody();
Model BuildSharkTail(); // origin at cSharkTailPivot
Model BuildSharkFinLeft(); // origin at SharkFinRoot(-1)
Model BuildSharkFinRight(); // origin at SharkFinRoot(+1)

// A low-poly person facing +z in parts: "Body" (pivot at the hips), "Body/Head" (at the neck),
// "Body/ArmLeft", "Body/ArmRight" (at the shoulders), "Body/LegLeft", "Body/LegRight" (at the hips);
// limbs hang down -y from their pivot. Feet on y = 0 at rest, about 1.75 tall; left is -x.
const std::vector<ModelPart>& CharacterParts();
Model BuildCharacterBody(); // orange shirt
Model BuildCharacterBodyBlue(); // the same in a blue shirt ("characterbodyblue")
Model BuildCharacterBodyGreen(); // and a green one ("characterbodygreen")
Model BuildCharacterHead();
Model BuildCharacterArm();
Model BuildCharacterArmBlue(); // "characterarmblue", sleeves to go with the blue shirt
Model BuildCharacterArmGreen(); // "characterarmgreen"
Model BuildCharacterLeg();

// One fish about 0.45 long, facing +z, centred.
Model BuildFish();

// A heap of small fish about 1.3 across, resting on y = 0.
Model BuildFishPile();

} // namespace art
