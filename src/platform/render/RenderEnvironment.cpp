// Sky, fog and ambient light of a scene (one per scene; the first active one counts).
#include "platform/render/RenderEnvironment.h"

#include "platform/engine/Reflection.h"

namespace eng {

SkyDesc RenderEnvironment::Sky() const
{
    SkyDesc d;
    d.top = skyTop;
    d.horizon = skyHorizon;
    return d;
}

FogDesc RenderEnvironment::Fog() const
{
    FogDesc d;
    d.enabled = fog;
    d.color = fogColor;
    d.start = fogStart;
    d.end = fogEnd;
    return d;
}

ENG_REFLECT(RenderEnvironment, eng::Component)
{
    r.Field("skyTop", &RenderEnvironment::skyTop)
        .Field("skyHorizon", &RenderEnvironment::skyHorizon)
        .Field("fog", &RenderEnvironment::fog)
        .Field("fogColor", &RenderEnvironment::fogColor)
        .Field("fogStart", &RenderEnvironment::fogStart)
        .Field("fogEnd", &RenderEnvironment::fogEnd)
        .Field("ambient", &RenderEnvironment::ambient);
}

} // namespace eng
