// Sky, fog and ambient light of a scene (one per scene; the first active one counts).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/gpu/SceneEnvironment.h"

namespace eng {

class RenderEnvironment : public Component {
public:
    Vec3 skyTop{0.25f, 0.5f, 0.85f};
    Vec3 skyHorizon{0.72f, 0.84f, 0.92f};
    bool fog = true;
    Vec3 fogColor{0.72f, 0.84f, 0.92f};
    float fogStart = 60.0f;
    float fogEnd = 220.0f;
    Vec3 ambient{0.42f, 0.45f, 0.5f};

    SkyDesc Sky() const;
    FogDesc Fog() const;
};

} // namespace eng
