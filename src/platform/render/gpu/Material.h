// How a mesh is shaded. Materials are identified by name: the renderer groups draws by it.
#pragma once
#include "platform/render/gpu/RenderIds.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {

struct MaterialDesc {
    std::string name;
    glm::vec4 color{1.0f}; // multiplies the vertex colours and the texture
    TextureId texture; // empty: plain colour
    bool unlit = false; // ignores the light (still fogged)
    bool transparent = false; // alpha-blended, drawn after opaque things, far to near
    bool doubleSided = false; // no back-face culling (sails, flags, flat signs)
    bool fog = true;
};

} // namespace eng
