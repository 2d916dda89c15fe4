// What the last frame cost the GPU side, for the debug overlay.
#pragma once
#include <cstdint>
#include <string>

namespace eng {

struct RenderStats {
    int drawCalls = 0; // every glDraw* call: sky, meshes, water, UI batches
    uint64_t triangles = 0;
    int meshDraws = 0; // queued mesh items drawn (a mesh drawn by two cameras counts twice)
    int instances = 0; // instances of the mesh draw calls: objects drawn, each counting once per draw it is in
    int uiBatches = 0;
};

// "fps 60  draws 12  tris 3400"
std::string FormatRenderStats(float inFps, const RenderStats& inStats);

} // namespace eng
