// One boat of the boat-selection screen: where the selection camera stands in front of it and what it looks at.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class SelectionPlayerScript : public eng::Behaviour {
public:
    eng::Vec3 _startPos{0.0f}; // the anchor's local position when the boat was created
    eng::Ref<eng::Transform> TrainFrontViewCameraPos; // camera anchor; the player's drags shift it
    eng::Ref<eng::Transform> TrainEngineTarget; // look-at point on the boat

    void Awake() override;
    // Undoes any drag applied to this boat's anchor.
    void ResetToOriginalPos();
    void setParent(eng::Transform* _parent);
};
