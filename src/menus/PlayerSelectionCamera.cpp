// Selection camera: turning toward the look-at point, gliding toward the anchor, and the drag that moves it.
#include "menus/PlayerSelectionCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace {

// Into [inLow, inHigh]; a box turned inside out (an anchor far below its boat) ends at the upper limit.
float Limit(float inV, float inLow, float inHigh) { return std::min(std::max(inV, inLow), inHigh); }

} // namespace

// Computes the band of the screen in which a drag counts, which CalculatePosChange tests: the
// middle three quarters of the width and the middle four fifths of the height. A 1920 by 1080
// screen gives x 240 to 1680 and y 108 to 972.
void PlayerSelectionCamera::Start()
{
    // The band is fixed at start: a later change of screen size keeps the first one.
    const eng::Engine& engine = eng::Engine::Get();
    const float w = float(engine.ScreenWidth());
    const float h = float(engine.ScreenHeight());
    xTouchLowerPos = w * 0.125f;
    xTouchHigherPos = w - w * 0.125f;
    yTouchLowerPos = h / 10.0f;
    yTouchHigherPos = h - h / 10.0f;
}

// Only swaps the references and the drag box; the camera itself moves and turns in the LateUpdate
// calls that follow.
void PlayerSelectionCamera::ChangeTrainCamera(eng::Transform* _target, eng::Transform* _trainEngineTarget)
{
    // Without an anchor the look-at point and the drag box keep their earlier values.
    if (!_target) {
        _Target = _StaticPos;
        fHeightDamping = 2.0f;
        return;
    }
    _Target = _target;
    target = _trainEngineTarget;
    // The box is measured from where the anchor stands now, so an anchor still displaced by an
    // earlier drag would shift it. A start of (1, 2) gives x -1 to 3 and y 0 to 5; the lower y
    // limit is 0 whatever the start.
    const eng::Vec3 start = _target->localPosition;
    _targetStartPos = start;
    xLowerLimit = start.x - 2.0f;
    xHigherLimit = start.x + 2.0f;
    yLowerLimit = 0.0f;
    yHigherLimit = start.y + 3.0f;
}

// Turns first, then glides, then reads the touch, so a drag made in this frame moves the camera
// from the next one on.
void PlayerSelectionCamera::LateUpdate()
{
    if (!_Target)
        _Target = _StaticPos;
    UpdateCameraPositionOnLateUpdateForDriverView();
    if (eng::Transform* anchor = _Target.Get()) {
        // At a damping of 3 a frame of 0.02 s covers 6% of the remaining distance. The clamp makes
        // a frame longer than a third of a second land on the anchor instead of overshooting it.
        const float t = eng::math::Clamp01(eng::Time::deltaTime() * fHeightDamping);
        eng::Transform* self = transform();
        const eng::Vec3 at = self->position();
        self->SetPosition(at + t * (anchor->position() - at));
    }
    CheckForTouch();
}

void PlayerSelectionCamera::UpdateCameraPositionOnLateUpdateForDriverView()
{
    eng::Transform* lookAt = target.Get();
    if (!lookAt)
        return;
    eng::Transform* self = transform();
    const eng::Vec3 view = lookAt->position() - self->position();
    // Standing on the point itself there is no direction to look along.
    if (glm::dot(view, view) < 1e-12f)
        return;
    const eng::Quat wanted = eng::math::LookRotation(view);
    self->SetRotation(eng::math::Slerp(self->rotation(), wanted, eng::Time::deltaTime() * rotationDamping));
}

// Follows one drag from Began to Ended or Canceled. Movement without a Began seen here is ignored,
// and the release still applies its last stretch.
void PlayerSelectionCamera::CheckForTouch()
{
    if (eng::Input::touchCount() == 0)
        return;
    const eng::Touch touch = eng::Input::GetTouch(0);
    const eng::Vec3 point(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
    case eng::TouchPhase::Began:
        if (!_bIsTouch) {
            _bIsTouch = true;
            _startTouchPoint = point;
        }
        break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Canceled:
        if (_bIsTouch) {
            _bIsTouch = false;
            _currentTouchPoint = point;
            CalculatePosChange();
        }
        break;
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary:
        if (_bIsTouch) {
            _currentTouchPoint = point;
            CalculatePosChange();
        }
        break;
    }
}

void PlayerSelectionCamera::CalculatePosChange()
{
    const eng::Vec3 s = _startTouchPoint;
    // The start point is tested, not the current one, and it advances with every step. A drag that
    // leaves the band therefore counts once more and is then ignored until a new touch begins.
    if (s.x < xTouchLowerPos || s.x > xTouchHigherPos || s.y < yTouchLowerPos || s.y > yTouchHigherPos)
        return;
    // 50 pixels of finger travel move the anchor one unit.
    const float dx = (_currentTouchPoint.x - s.x) / 50.0f;
    const float dy = (_currentTouchPoint.y - s.y) / 50.0f;
    // The clamped value is what gets stored, so at a limit a reversed drag takes effect at once,
    // with no excess travel to undo first.
    _targetStartPos.x = Limit(_targetStartPos.x + dx, xLowerLimit, xHigherLimit);
    _targetStartPos.y = Limit(_targetStartPos.y - dy, yLowerLimit, yHigherLimit);
    if (eng::Transform* anchor = _Target.Get())
        anchor->localPosition = _targetStartPos;
    // Makes the next call measure only the new movement; otherwise the whole drag would be added
    // again each frame.
    _startTouchPoint = _currentTouchPoint;
}

ENG_REFLECT(PlayerSelectionCamera, eng::Behaviour)
{
    r.Field("_StaticPos", &PlayerSelectionCamera::_StaticPos)
        .Field("target", &PlayerSelectionCamera::target)
        .Field("fHeightDamping", &PlayerSelectionCamera::fHeightDamping)
        .Field("rotationDamping", &PlayerSelectionCamera::rotationDamping)
        .Field("_Target", &PlayerSelectionCamera::_Target)
        .Field("_targetStartPos", &PlayerSelectionCamera::_targetStartPos)
        .Field("_bIsTouch", &PlayerSelectionCamera::_bIsTouch);
}
