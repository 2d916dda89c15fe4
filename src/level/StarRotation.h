// Spins an object at fixed rates about its own three axes.
#pragma once

#include "platform/engine/Behaviour.h"

class StarRotation : public eng::Behaviour {
public:
    int x_rot = 0; // degrees per second about the object's own x
    int y_rot = 0; // ... y
    int z_rot = 0; // ... z

    void Update() override;
};
