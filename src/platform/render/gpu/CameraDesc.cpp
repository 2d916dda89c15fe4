// A camera as the renderer sees it: placement, projection, the part of the target it fills and how it clears.
#include "platform/render/gpu/CameraDesc.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

glm::mat4 CameraViewMatrix(const CameraDesc& inCamera)
{
    glm::mat4 world = glm::translate(glm::mat4(1.0f), inCamera.position) * glm::mat4_cast(glm::normalize(inCamera.rotation));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 CameraProjectionMatrix(const CameraDesc& inCamera, float inAspect)
{
    float aspect = inAspect > 0.0f ? inAspect : 1.0f;
    float nearZ = std::max(inCamera.nearZ, 1e-4f);
    float farZ = std::max(inCamera.farZ, nearZ + 1e-3f);
    if (inCamera.orthographic) {
        float h = inCamera.orthoSize;
        float w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    float fov = std::clamp(inCamera.fovY, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearZ, farZ);
}

glm::ivec4 CameraPixelViewport(const CameraDesc& inCamera, glm::ivec2 inTargetSize)
{
    glm::vec4 v = glm::clamp(inCamera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    int x = int(std::lround(v.x * float(inTargetSize.x)));
    int y = int(std::lround(v.y * float(inTargetSize.y)));
    int w = int(std::lround(std::min(v.z, 1.0f - v.x) * float(inTargetSize.x)));
    int h = int(std::lround(std::min(v.w, 1.0f - v.y) * float(inTargetSize.y)));
    return {x, y, std::max(w, 1), std::max(h, 1)};
}

} // namespace eng
