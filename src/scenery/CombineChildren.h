// Merges the static scenery below its object into one drawn mesh per material name, once, when it starts.
// Each mesh keeps the regions of a grid over the parts as sub-meshes, so the renderer still leaves out what a
// camera cannot see, and draws the visible regions next to each other in one call.
#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>

class CombineChildren : public eng::Behaviour {
public:
    // Combined meshes use 32-bit indices and sub-mesh counts, so one mesh holds at most this many vertices
    // and indices. A piece that would pass it keeps drawing on its own. Not scene data; tests lower it.
    static constexpr uint64_t cMaxMeshSize = UINT32_MAX;
    uint64_t maxMeshSize = cMaxMeshSize;

    // Side of a region in the combiner's units, roughly: each axis of the spread of the parts' centres is cut
    // into equal regions about this long (one where the spread is under half of it). 0 or less: one region.
    // Smaller regions let more be left out of view, at the cost of more (cheap) visibility tests.
    static constexpr float cDefaultCellSize = 50.0f;
    float cellSize = cDefaultCellSize;

    void Start() override;
};
