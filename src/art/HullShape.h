// A boat hull lofted through cross-sections from the transom (-z) to the bow (+z), with deck and optional bulwarks.
#pragma once
#include "art/ModelBuilder.h"

#include <string>

namespace art {

struct HullDesc {
    float length = 6.0f;
    float beam = 3.0f; // full width at the widest section
    float sheerY = 0.4f; // top of the side amidships
    float sheerBowRise = 0.3f; // the side rises this much more towards the bow
    float sheerSternRise = 0.0f;
    float keelY = -1.5f; // bottom amidships
    float forefootRise = 1.0f; // the bottom sweeps up this much at the bow
    float sternRise = 0.1f; // and this much at the transom
    float chineWidth = 0.55f; // fraction of the half-width where the bottom meets the side
    float chineHeight = 0.3f; // fraction of the depth at that point: 0 flat-bottomed, larger for a deep vee
    float widestAt = 0.4f; // where the beam peaks, 0 transom to 1 bow
    float sternWidth = 0.85f; // transom half-width over the half-beam (0 for a pointed stern)
    float bowWidth = 0.0f; // half-width at the stem over the half-beam (a punt's blunt bow above 0)
    float bowFineness = 1.0f; // 0.5 round and bluff, 1 ordinary, 2 long and sharp
    float bandHeight = 0.3f; // height of the top strake drawn with bandMaterial
    float bulwarkHeight = 0.0f; // the deck sits this far below the sheer, walled in
    float bulwarkThickness = 0.08f;
    int stations = 14;
    std::string material = "Hull_White";
    std::string bandMaterial = "Hull_White";
    std::string deckMaterial = "Wood";
};

// Adds the hull in the builder's current placement.
void AddHull(ModelBuilder& ioBuilder, const HullDesc& inHull);

// Half-width of the sheer at z (0 past either end); for fitting cabins and rails.
float HullHalfWidthAt(const HullDesc& inHull, float inZ);

// Half-width of the hull's outer skin at z and height y (narrower than the sheer below a flared side).
float HullHalfWidthAt(const HullDesc& inHull, float inZ, float inY);

// Height of the deck at z.
float HullDeckYAt(const HullDesc& inHull, float inZ);

} // namespace art
