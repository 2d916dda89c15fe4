// Puts its object on the radar while it exists.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"

class BinnacleTrackedObjectScript : public eng::Behaviour {
public:
    eng::Ref<eng::Image> radarMarkerImage; // this object's own marker picture; empty: the radar's fallback

    void Start() override;
    void OnDestroy() override;
};
