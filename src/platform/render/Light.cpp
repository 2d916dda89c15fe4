// The scene's sun: a directional light shining along its object's forward axis, with an ambient term.
#include "platform/render/Light.h"

#include "platform/base/Report.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace eng {

LightDesc Light::Describe() const
{
    if (type != "directional")
        base::ReportOnce("render:light type", "render: light type \"" + type + "\" is not supported; drawn as directional");
    LightDesc d;
    d.direction = transform()->forward();
    d.color = color * intensity;
    d.ambient = ambient;
    return d;
}

ENG_REFLECT(Light, eng::Component)
{
    r.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
}

} // namespace eng
