// The scene's cameras: the component named "Camera" in scene files, and which one is the main camera.
#include "platform/render/CameraComponent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace eng {

// A snapshot taken at the call: later changes to the camera or its transform show only in the next
// one. Depth, targetTexture and targetSize are not carried over, so a caller that needs them reads
// them from the component.
CameraDesc Camera::Describe() const
{
    CameraDesc d;
    d.position = transform()->position();
    d.rotation = transform()->rotation();
    d.orthographic = orthographic;
    d.fovY = fieldOfView;
    d.orthoSize = orthographicSize;
    d.nearZ = nearClipPlane;
    d.farZ = farClipPlane;
    d.viewport = rect;
    d.clear = clear;
    d.clearColor = backgroundColor;
    // The cast keeps the bits: -1 becomes 0xffffffff, so all 32 layers are drawn.
    d.cullingMask = uint32_t(cullingMask);
    d.minPixelRadius = minPixelRadius;
    return d;
}

// Searches afresh on each call and keeps no pointer between calls. Null without an engine or
// without an active camera.
Camera* Camera::main()
{
    Engine* engine = Engine::TryGet();
    if (engine == nullptr)
        return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    engine->ForEachObject([&](GameObject& o) {
        for (Camera* c : o.GetComponents<Camera>()) {
            // Tested before the tag, so a disabled tagged camera is passed over and an active
            // untagged one can still be main.
            if (!c->IsActiveAndEnabled())
                continue;
            if (first == nullptr)
                first = c;
            if (o.CompareTag("MainCamera")) {
                tagged = c;
                return false;
            }
        }
        return true;
    });
    return tagged != nullptr ? tagged : first;
}

bool FieldTraits<CameraClear, void>::Read(const Json& inJ, CameraClear& outV, FieldContext& ioCtx)
{
    static const std::pair<const char*, CameraClear> cNames[] = {
        {"sky", CameraClear::Sky}, {"color", CameraClear::Color}, {"depth", CameraClear::DepthOnly}, {"none", CameraClear::None}};
    // Other JSON types skip the search and share the error below, as get<std::string> throws on
    // them. Names match exactly: "Sky" fails, and on failure outV keeps its value.
    if (inJ.is_string())
        for (auto& [name, value] : cNames)
            if (inJ.get<std::string>() == name) {
                outV = value;
                return true;
            }
    ioCtx.error = "expected \"sky\", \"color\", \"depth\" or \"none\"";
    return false;
}

// The names must stay those in Read's table, or a written scene would not read back.
Json FieldTraits<CameraClear, void>::Write(CameraClear inV)
{
    switch (inV) {
    case CameraClear::Sky:
        return "sky";
    case CameraClear::Color:
        return "color";
    case CameraClear::DepthOnly:
        return "depth";
    case CameraClear::None:
        return "none";
    }
    // Reached only by a value outside the enumerators.
    return "sky";
}

ENG_REFLECT(Camera, eng::Component)
{
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("minPixelRadius", &Camera::minPixelRadius)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("targetSize", &Camera::targetSize);
}

} // namespace eng
