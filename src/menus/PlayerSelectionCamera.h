// The boat-selection screen's camera: glides toward the shown boat's anchor, turns to look at the boat, and
// lets a drag of the first finger shift the anchor within a small box around its starting place.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class PlayerSelectionCamera : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> _StaticPos; // where the camera goes while it has no anchor
    eng::Ref<eng::Transform> target; // look-at point
    float fHeightDamping = 3.0f; // fraction of the remaining distance covered per second
    float rotationDamping = 0.0f; // turning rate; 0 keeps the camera from turning

    eng::Ref<eng::Transform> _Target; // the anchor the camera moves toward
    eng::Vec3 _startTouchPoint{0.0f};
    eng::Vec3 _currentTouchPoint{0.0f};
    eng::Vec3 _targetStartPos{0.0f}; // the anchor's local position as the drag has left it
    bool _bIsTouch = false;
    float xLowerLimit = 0.0f, xHigherLimit = 0.0f;
    float yLowerLimit = 0.0f, yHigherLimit = 0.0f;
    float xTouchLowerPos = 0.0f, xTouchHigherPos = 0.0f;
    float yTouchLowerPos = 0.0f, yTouchHigherPos = 0.0f;

    void Start() override;
    void LateUpdate() override;

    // Aims the camera at another boat; an empty anchor sends it back toward the fallback point.
    void ChangeTrainCamera(eng::Transform* _target, eng::Transform* _trainEngineTarget);

private:
    void UpdateCameraPositionOnLateUpdateForDriverView();
    void CheckForTouch();
    void CalculatePosChange();
};
