// Collects the frame's UI triangles in submission order and merges neighbours that share a texture into one draw.
#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace eng {

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiBatch {
    unsigned glTexture = 0;
    size_t firstVertex = 0;
    size_t vertexCount = 0;
};

class UiBatcher {
public:
    // corners: bottom-left, bottom-right, top-right, top-left (counter-clockwise on screen), with their uvs.
    void AddQuad(unsigned inGlTexture, const glm::vec2 inCorners[4], const glm::vec2 inUvs[4], const glm::vec4& inColor);
    void Clear();

    const std::vector<UiVertex>& Vertices() const { return mVertices; }
    const std::vector<UiBatch>& Batches() const { return mBatches; }

private:
    std::vector<UiVertex> mVertices;
    std::vector<UiBatch> mBatches;
};

} // namespace eng
