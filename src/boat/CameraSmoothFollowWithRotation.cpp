// View modes, the smoothed follow step, the free-hand orbit with its decaying swing, the driver's
// look-around and the crash view's slow circling.
#include "boat/CameraSmoothFollowWithRotation.h"

#include "platform/base/Report.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/input/Input.h"

#include <cmath>
#include <optional>
#include <string>

CameraSmoothFollowWithRotation* CameraSmoothFollowWithRotation::Instance()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<CameraSmoothFollowWithRotation>();
    return _instance.Get();
}

void CameraSmoothFollowWithRotation::SetInstance(CameraSmoothFollowWithRotation* inController) { _instance = inController; }

void CameraSmoothFollowWithRotation::Start()
{
    OnStartResetCameraValues();
    eng::Engine& engine = eng::Engine::Get();
    float w = float(engine.ScreenWidth());
    float h = float(engine.ScreenHeight());
    XTouch = w * 0.25f;
    YTouch = h / 5.0f;
    WTouchArea = w - w / 2.71f;
    HTouchArea = h - h / 6.0f;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    FindObjectsAtStartForPsotions();
    SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::OnStartResetCameraValues() { GlobalVariables::mGameState = eGAME_STATE::InitialDelay; }

void CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions()
{
    eng::Transform* view = FindAnchor("View");
    target = view;
    _tFreeHandView = view;
}

eng::Transform* CameraSmoothFollowWithRotation::FindAnchor(const char* inName)
{
    if (eng::GameObject* o = eng::GameObject::Find(inName))
        return o->transform();
    // Once per camera and name: the look-up repeats whenever the mode is set again.
    base::ReportOnce("camera-anchor:" + std::to_string(GetHandle().Pack()) + ":" + inName,
        std::string("CameraSmoothFollowWithRotation on \"") + gameObject()->Path() + "\": no active object named \"" + inName
            + "\"; the camera has nothing to follow and stays where it is");
    return nullptr;
}

void CameraSmoothFollowWithRotation::PlaceAtTarget()
{
    eng::Transform* t = target.Get();
    if (!t)
        return;
    transform()->SetPosition(t->position());
    transform()->SetRotation(t->rotation());
}

namespace {
using Self = CameraSmoothFollowWithRotation;

// What each follow mode sets; an empty entry keeps the controller's current value.
struct FollowMode {
    e_CAMERA_MODE mode;
    eng::Ref<eng::Transform> Self::*target;
    std::optional<float> distance, height;
    std::optional<eng::Vec3> rotationOffSet;
    std::optional<float> rotationDamping, heightDamping;
};

const FollowMode cFollowModes[] = {
    {e_CAMERA_MODE::FreeDoorView, &Self::_tFreeDoorView, 10.0f, 3.5f, eng::Vec3(0.0f, -310.0f, 0.0f), 3.0f, 2.0f},
    {e_CAMERA_MODE::FreeHandView, &Self::_tFreeHandView, 30.0f, 3.5f, eng::Vec3(0.0f), 3.0f, 2.0f},
    {e_CAMERA_MODE::DriverView, &Self::_tDriverView, 1.0f, 0.0f, eng::Vec3(0.0f), 100.0f, 100.0f},
    {e_CAMERA_MODE::StationView, nullptr, 10.0f, 5.0f, {}, {}, {}},
    // The target is the crash anchor, looked up below.
    {e_CAMERA_MODE::CrashView, nullptr, 15.0f, 15.0f, eng::Vec3(0.0f), 1.0f, 2.0f},
    {e_CAMERA_MODE::TrainFullView, &Self::_tTrainFullView, {}, {}, eng::Vec3(0.0f), {}, {}},
    // The target is the object named "TrainFrontView", looked up below.
    {e_CAMERA_MODE::FrontView, nullptr, 10.0f, 5.0f, {}, {}, {}},
};

template <class T> void SetIfGiven(T& ioValue, const std::optional<T>& inGiven)
{
    if (inGiven)
        ioValue = *inGiven;
}
} // namespace

void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow()
{
    const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
    const FollowMode* entry = nullptr;
    for (const FollowMode& m : cFollowModes)
        if (m.mode == mode)
            entry = &m;
    if (!entry)
        return; // InitialView, LevelCompleteView, BridgeView_1, OnPlaceView: no follow settings

    if (entry->target)
        target = this->*(entry->target);
    SetIfGiven(distance, entry->distance);
    SetIfGiven(height, entry->height);
    SetIfGiven(rotationOffSet, entry->rotationOffSet);
    SetIfGiven(rotationDamping, entry->rotationDamping);
    SetIfGiven(heightDamping, entry->heightDamping);

    switch (mode) {
    case e_CAMERA_MODE::DriverView:
        PlaceAtTarget();
        break;
    case e_CAMERA_MODE::CrashView:
        if (eng::GameObject* crash = eng::GameObject::Find("LevelFailedCameraView")) {
            _tLevelFailedView = crash->transform();
            target = _tLevelFailedView;
        } else {
            // Levels without a crash anchor circle the boat's follow point instead.
            target = _tFreeHandView;
        }
        break;
    case e_CAMERA_MODE::FrontView:
        target = FindAnchor("TrainFrontView");
        break;
    default:
        break;
    }
}

void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE _cameraMode)
{
    GlobalVariables::mCameraMode = _cameraMode;
    switch (_cameraMode) {
    case e_CAMERA_MODE::DriverView:
        SetTargetForCameraToFollow();
        break;
    case e_CAMERA_MODE::OnPlaceView:
        rotationOffSet = eng::Vec3(0.0f);
        PlaceAtTarget();
        rotationDamping = 5.0f;
        heightDamping = 3.0f;
        break;
    case e_CAMERA_MODE::BridgeView_1:
        target = _tBridgeView1;
        rotationOffSet = eng::Vec3(0.0f);
        rotationDamping = 5.0f;
        heightDamping = 3.0f;
        break;
    default:
        break;
    }
}

void CameraSmoothFollowWithRotation::SetCameraToStatic(int _cameraMode)
{
    if (_cameraMode < int(e_CAMERA_MODE::InitialView) || _cameraMode > int(e_CAMERA_MODE::OnPlaceView)) {
        eng::Debug::LogError("CameraSmoothFollowWithRotation.SetCameraToStatic: no camera mode " + std::to_string(_cameraMode)
            + " (0 to 10); the view is unchanged");
        return;
    }
    SetCameraToStatic(e_CAMERA_MODE(_cameraMode));
}

void CameraSmoothFollowWithRotation::LateUpdate()
{
    eng::Transform* t = target.Get();
    if (!t)
        return;
    CheckForTouch();
    SmoothFollow();

    using M = e_CAMERA_MODE;
    switch (GlobalVariables::mCameraMode) {
    case M::FreeDoorView:
    case M::FreeHandView:
        OnFreeHandModeTouch();
        SmoothFollow();
        break;
    case M::DriverView:
        if (_bIsTouch)
            OnDriverModeTouch(_touchPhaseInScreen, _touchPosInScreen);
        else
            rotationOffSet = eng::Vec3(0.0f);
        SmoothFollow();
        break;
    case M::CrashView:
        // Per frame, not per second: the circling speed follows the frame rate.
        rotationOffSet.y += 0.25f;
        SmoothFollow();
        break;
    case M::StationView:
    case M::TrainFullView:
    case M::FrontView:
        PlaceAtTarget();
        break;
    case M::BridgeView_1: {
        eng::Transform* self = transform();
        self->SetPosition(t->position());
        float f = eng::math::Clamp01(eng::Time::deltaTime() * rotationDamping);
        self->SetRotation(eng::math::Slerp(self->rotation(), t->rotation(), f));
        break;
    }
    default:
        break;
    }
}

void CameraSmoothFollowWithRotation::SmoothFollow()
{
    eng::Transform* t = target.Get();
    if (!t)
        return;
    eng::Transform* self = transform();
    float dt = eng::Time::deltaTime();
    eng::Vec3 targetPos = t->position();

    float wantedHeading = t->eulerAngles().y - rotationOffSet.y;
    float wantedHeight = targetPos.y + height;
    eng::Vec3 camPos = self->position();
    float heading = self->eulerAngles().y;

    float newHeight = camPos.y + (wantedHeight - camPos.y) * eng::math::Clamp01(heightDamping * dt);
    float newHeading = heading + eng::math::DeltaAngle(heading, wantedHeading) * eng::math::Clamp01(rotationDamping * dt);

    float rad = newHeading * eng::cDeg2Rad;
    eng::Vec3 pos = targetPos + eng::Vec3(-distance * std::sin(rad), 0.0f, -distance * std::cos(rad));
    pos.y = newHeight;
    self->SetPosition(pos);
    self->LookAt(targetPos, eng::Vec3(0.0f, 1.0f, 0.0f));
}

void CameraSmoothFollowWithRotation::OnFreeHandModeTouch()
{
    int count = eng::Input::touchCount();
    if (count == 1) {
        eng::Touch touch = eng::Input::GetTouch(0);
        eng::Vec3 pointer(touch.position.x, touch.position.y, 0.0f);
        bool drag = false;
        if (touch.phase == eng::TouchPhase::Began && pointer.x > XTouch && pointer.x < WTouchArea && pointer.y > YTouch
            && pointer.y < HTouchArea) {
            mv_InitialPos = pointer;
            isSingleTouch = true;
            drag = true;
        } else if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) {
            isSingleTouch = false;
        } else if (isSingleTouch) {
            drag = true;
        }
        if (drag) {
            xDiff = pointer.x - mv_InitialPos.x;
            yDiff = pointer.y - mv_InitialPos.y;
            mv_InitialPos = pointer;
            // The velocity is set, not added: a finger held still keeps the last one decaying.
            if (std::fabs(xDiff) > 0.001f)
                xOffset = xDiff * mf_FreeHandResponse;
            if (std::fabs(yDiff) > 0.001f)
                yOffset = yDiff * mf_FreeHandResponse;
        }
    } else {
        isSingleTouch = false;
    }

    xOffset *= 0.9f;
    yOffset *= 0.9f;
    rotationOffSet.y -= xOffset;
    rotationOffSet.x = 0.0f;
    height = eng::math::Clamp(height - yOffset, 3.5f, 10.0f);
}

bool CameraSmoothFollowWithRotation::InsideTouchArea(const eng::Vec3& inPos) const
{
    return inPos.x >= XTouch && inPos.x <= WTouchArea && inPos.y >= YTouch && inPos.y <= HTouchArea;
}

void CameraSmoothFollowWithRotation::OnDriverModeTouch(eng::TouchPhase _phase, const eng::Vec3& _touchPos)
{
    switch (_phase) {
    case eng::TouchPhase::Began:
        rotationOffSet = eng::Vec3(0.0f);
        _startTouchPoint = _touchPos;
        break;
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary:
        if (InsideTouchArea(_touchPos)) {
            float turn = (_touchPos.x - _startTouchPoint.x) / 10.0f;
            rotationOffSet = eng::Vec3(turn, eng::math::Clamp(turn, -limitOnDirection, limitOnDirection), 0.0f);
        }
        break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Canceled:
        rotationOffSet = eng::Vec3(0.0f);
        _startTouchPoint = eng::Vec3(0.0f);
        break;
    }
}

void CameraSmoothFollowWithRotation::CheckForTouch()
{
    if (eng::Input::touchCount() == 0)
        return;
    eng::Touch touch = eng::Input::GetTouch(0);
    bool write = false;
    if (touch.phase == eng::TouchPhase::Began && !_bIsTouch) {
        _bIsTouch = true;
        _touchPhaseInScreen = eng::TouchPhase::Began;
        write = true;
    } else if ((touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) && _bIsTouch) {
        _bIsTouch = false;
        _touchPhaseInScreen = eng::TouchPhase::Ended;
        write = true;
    } else if ((touch.phase == eng::TouchPhase::Moved || touch.phase == eng::TouchPhase::Stationary) && _bIsTouch) {
        _touchPhaseInScreen = eng::TouchPhase::Moved;
        write = true;
    }
    if (write)
        _touchPosInScreen = eng::Vec3(touch.position.x, touch.position.y, 0.0f);
}

ENG_REFLECT(CameraSmoothFollowWithRotation, eng::Behaviour)
{
    r.Field("target", &CameraSmoothFollowWithRotation::target)
        .Field("_tDriverView", &CameraSmoothFollowWithRotation::_tDriverView)
        .Field("_tFreeHandView", &CameraSmoothFollowWithRotation::_tFreeHandView)
        .Field("_tFreeDoorView", &CameraSmoothFollowWithRotation::_tFreeDoorView)
        .Field("_tLevelFailedView", &CameraSmoothFollowWithRotation::_tLevelFailedView)
        .Field("_tBridgeView1", &CameraSmoothFollowWithRotation::_tBridgeView1)
        .Field("_tTrainFullView", &CameraSmoothFollowWithRotation::_tTrainFullView)
        .Field("distance", &CameraSmoothFollowWithRotation::distance)
        .Field("height", &CameraSmoothFollowWithRotation::height)
        .Field("rotationOffSet", &CameraSmoothFollowWithRotation::rotationOffSet)
        .Field("rotationDamping", &CameraSmoothFollowWithRotation::rotationDamping)
        .Field("heightDamping", &CameraSmoothFollowWithRotation::heightDamping)
        .Field("mf_FreeHandResponse", &CameraSmoothFollowWithRotation::mf_FreeHandResponse)
        .Field("limitOnDirection", &CameraSmoothFollowWithRotation::limitOnDirection);
    r.Method("SetTargetForCameraToFollow", &CameraSmoothFollowWithRotation::SetTargetForCameraToFollow)
        .Method("SetCameraToStatic",
            static_cast<void (CameraSmoothFollowWithRotation::*)(int)>(&CameraSmoothFollowWithRotation::SetCameraToStatic));
}
