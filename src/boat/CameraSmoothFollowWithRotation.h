// The level's follow camera: sits behind and above a target, turns smoothly after its heading, and lets the
// player swing it round the boat with one finger; circles the crash point after a crash.
#pragma once

#include "core/GlobalVariables.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/input/Touch.h"

class CameraSmoothFollowWithRotation : public eng::Behaviour {
public:
    // The controller of the current scene; looks one up (and caches it) when none is cached or it is gone.
    static CameraSmoothFollowWithRotation* Instance();
    static void SetInstance(CameraSmoothFollowWithRotation* inController);

    eng::Ref<eng::Transform> target;
    eng::Ref<eng::Transform> _tDriverView;
    eng::Ref<eng::Transform> _tFreeHandView;
    eng::Ref<eng::Transform> _tFreeDoorView;
    eng::Ref<eng::Transform> _tLevelFailedView;
    eng::Ref<eng::Transform> _tBridgeView1;
    eng::Ref<eng::Transform> _tTrainFullView;

    float distance = 10.0f;
    float height = 5.0f;
    eng::Vec3 rotationOffSet{0.0f};
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;

    // Touch rectangle in screen pixels (left, bottom, right, top edges); set at start from the screen size.
    float XTouch = 0.0f;
    float YTouch = 0.0f;
    float WTouchArea = 0.0f;
    float HTouchArea = 0.0f;

    // Tracker of the first touch.
    eng::TouchPhase _touchPhaseInScreen = eng::TouchPhase::Ended;
    bool _bIsTouch = false;
    eng::Vec3 _touchPosInScreen{0.0f};

    // Free-hand drag.
    bool isSingleTouch = false;
    eng::Vec3 mv_InitialPos{0.0f};
    float xDiff = 0.0f;
    float yDiff = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float mf_FreeHandResponse = 0.1f;

    // Driver-view look-around.
    eng::Vec3 _startTouchPoint{0.0f};
    float limitOnDirection = 20.0f;

    void Start() override;
    void LateUpdate() override;

    // Target, distance, height, offsets and damping for the current GlobalVariables::mCameraMode.
    void SetTargetForCameraToFollow();
    // Switches to a fixed view (for scene data: buttons, animation events).
    void SetCameraToStatic(e_CAMERA_MODE _cameraMode);
    void SetCameraToStatic(int _cameraMode); // by number, as scene bindings pass it; out of range is reported

private:
    void OnStartResetCameraValues();
    void FindObjectsAtStartForPsotions();
    void SmoothFollow();
    void OnFreeHandModeTouch();
    void OnDriverModeTouch(eng::TouchPhase _phase, const eng::Vec3& _touchPos);
    void CheckForTouch();
    void PlaceAtTarget();
    bool InsideTouchArea(const eng::Vec3& inPos) const; // edges included
    // The transform of the active object named inName; an absence is reported once per name.
    eng::Transform* FindAnchor(const char* inName);

    static inline eng::Ref<CameraSmoothFollowWithRotation> _instance;
};
