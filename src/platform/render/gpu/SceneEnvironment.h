// The light, fog and sky a camera renders with.
#pragma once
#include <glm/glm.hpp>

namespace eng {

// One directional light plus ambient. direction is where the light travels (down and forward by default).
struct LightDesc {
    glm::vec3 direction{0.3f, -0.8f, 0.5f};
    glm::vec3 color{0.85f, 0.82f, 0.75f};
    glm::vec3 ambient{0.42f, 0.45f, 0.5f};
};

// Linear fog by distance from the camera. Match color to the sky's horizon so far things melt into it.
struct FogDesc {
    bool enabled = true;
    glm::vec3 color{0.72f, 0.84f, 0.92f};
    float start = 60.0f;
    float end = 220.0f;
};

// Vertical gradient: horizon colour at and below eye level, towards top straight up.
struct SkyDesc {
    glm::vec3 top{0.25f, 0.5f, 0.85f};
    glm::vec3 horizon{0.72f, 0.84f, 0.92f};
    float exponent = 0.6f; // below 1 the blue rises quickly above the horizon
};

} // namespace eng
