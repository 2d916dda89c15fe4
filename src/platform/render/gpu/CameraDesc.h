// A camera as the renderer sees it: placement, projection, the part of the target it fills and how it clears.
#pragma once
#include "platform/render/gpu/RenderIds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace eng {

enum class CameraClear {
    Sky, // sky gradient behind everything
    Color, // flat clearColor
    DepthOnly, // draw over what is there
    None,
};

// The camera looks along its own +z with +y up; +x shows on the right.
struct CameraDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic = false;
    float fovY = 60.0f; // degrees, perspective only
    float orthoSize = 5.0f; // half the view height in world units, orthographic only
    float nearZ = 0.3f;
    float farZ = 1000.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as fractions of the target
    RenderTargetId target; // empty: the screen
    CameraClear clear = CameraClear::Sky;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t cullingMask = ~0u; // draws items whose layers share a bit with this
    float minPixelRadius = 0.0f; // items that would be smaller than this on the target (radius, pixels) are skipped
};

// World to view space (OpenGL's: looking down -z). Mirrors z so the world's +z is forward.
glm::mat4 CameraViewMatrix(const CameraDesc& inCamera);

// View to clip space for a viewport of the given aspect (width / height).
glm::mat4 CameraProjectionMatrix(const CameraDesc& inCamera, float inAspect);

// Viewport in pixels (x, y, width, height) of a target of the given size; at least 1 × 1.
glm::ivec4 CameraPixelViewport(const CameraDesc& inCamera, glm::ivec2 inTargetSize);

} // namespace eng
