// What the last frame cost the GPU side, for the debug overlay.
#include "platform/render/gpu/RenderStats.h"

#include <cmath>

namespace eng {

std::string FormatRenderStats(float inFps, const RenderStats& inStats)
{
    long fps = std::isfinite(inFps) && inFps > 0.0f ? std::lround(inFps) : 0;
    return "fps " + std::to_string(fps) + "  draws " + std::to_string(inStats.drawCalls) + "  tris "
        + std::to_string(inStats.triangles);
}

} // namespace eng
