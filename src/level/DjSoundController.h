// On an object with a sound of its own (music): its source plays at 50 / distance from the camera (full
// within 50 units) and goes silent once the run is over.
#pragma once

#include "platform/engine/Behaviour.h"

class DjSoundController : public eng::Behaviour {
public:
    void Update() override;
};
