// The scene's cameras: the component named "Camera" in scene files. The main camera is the active one on the
// object tagged "MainCamera", else the first active camera in scene order.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/render/gpu/CameraDesc.h"

#include <cstdint>
#include <string>

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f; // lower draws first
    CameraClear clear = CameraClear::Sky; // scene files: "sky", "color", "depth" or "none"
    Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1; // bits of the layers drawn; -1 all
    float minPixelRadius = 0.0f; // meshes smaller than this on the target (radius in pixels) are left out; 0 none
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // part of the target filled: x, y, width, height as fractions
    std::string targetTexture; // empty: the screen; else a picture of that name (the render system makes it)
    int targetSize = 512; // pixels across that picture (square), when it is first made; kept to 16..4096

    // The renderer's view of this camera at its object's world placement (the target is left empty).
    CameraDesc Describe() const;

    static Camera* main();
};

template <> struct FieldTraits<CameraClear, void> {
    static bool Read(const Json& inJ, CameraClear& outV, FieldContext& ioCtx);
    static Json Write(CameraClear inV);
    static void Copy(CameraClear inSrc, CameraClear& outDst, const RemapTable&) { outDst = inSrc; }
};

} // namespace eng
