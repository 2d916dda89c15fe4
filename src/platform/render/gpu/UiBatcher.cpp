// Collects the frame's UI triangles in submission order and merges neighbours that share a texture into one draw.
#include "platform/render/gpu/UiBatcher.h"

namespace eng {

void UiBatcher::AddQuad(unsigned inGlTexture, const glm::vec2 inCorners[4], const glm::vec2 inUvs[4], const glm::vec4& inColor)
{
    if (mBatches.empty() || mBatches.back().glTexture != inGlTexture)
        mBatches.push_back(UiBatch{inGlTexture, mVertices.size(), 0});
    static constexpr int cOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : cOrder)
        mVertices.push_back(UiVertex{inCorners[i], inUvs[i], inColor});
    mBatches.back().vertexCount += 6;
}

void UiBatcher::Clear()
{
    mVertices.clear();
    mBatches.clear();
}

} // namespace eng
