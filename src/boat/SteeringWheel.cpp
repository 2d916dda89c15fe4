// Wheel angle from pointer events; release runs it back to the centre at a fixed speed.
#include "boat/SteeringWheel.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <array>
#include <cmath>

void SteeringWheel::Start()
{
    eng::Image* image = UI_Element.Get();
    if (!image)
        return;
    eng::GameObject* go = image->gameObject();
    rectT = go->GetComponent<eng::RectTransform>();

    eng::PointerEvents* events = go->GetComponent<eng::PointerEvents>();
    if (!events)
        events = go->AddComponent<eng::PointerEvents>();
    eng::Ref<SteeringWheel> self(this);
    events->Add(eng::PointerEventType::PointerDown, [self](const eng::PointerEventData& d) {
        if (self)
            self->PressEvent(d);
    });
    events->Add(eng::PointerEventType::Drag, [self](const eng::PointerEventData& d) {
        if (self)
            self->DragEvent(d);
    });
    events->Add(eng::PointerEventType::PointerUp, [self](const eng::PointerEventData& d) {
        if (self)
            self->ReleaseEvent(d);
    });

    ComputeCenter();
}

void SteeringWheel::ComputeCenter()
{
    const eng::Engine& engine = eng::Engine::Get();
    centerScreen = glm::ivec2(engine.ScreenWidth(), engine.ScreenHeight());
    if (eng::RectTransform* rt = rectT.Get()) {
        std::array<eng::Vec3, 4> corners;
        rt->GetWorldCorners(corners);
        eng::Vec2 c0 = eng::RectTransformUtility::WorldToScreenPoint(corners[0]);
        eng::Vec2 c2 = eng::RectTransformUtility::WorldToScreenPoint(corners[2]);
        float width = c2.x - c0.x;
        float height = c2.y - c0.y;
        centerPoint = eng::Vec2(c0.x + width * 0.5f, c2.y - height * 0.5f);
    }
}

float SteeringWheel::PointerAngle(const eng::Vec2& inScreen) const
{
    return eng::math::Angle(eng::Vec2(0.0f, 1.0f), inScreen - centerPoint);
}

void SteeringWheel::PressEvent(const eng::PointerEventData& inData)
{
    wheelBeingHeld = true;
    wheelPrevAngle = PointerAngle(inData.position);
}

void SteeringWheel::DragEvent(const eng::PointerEventData& inData)
{
    float a = PointerAngle(inData.position);
    if (glm::distance(inData.position, centerPoint) > 20.0f) {
        if (inData.position.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = eng::math::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const eng::PointerEventData& inData)
{
    DragEvent(inData);
    wheelBeingHeld = false;
}

void SteeringWheel::Update()
{
    // The centre is taken once, as the wheel starts; a window resized since moves the picture, and a stale
    // centre would turn the wheel the wrong way, so take it again then.
    const eng::Engine& engine = eng::Engine::Get();
    if (rectT && centerScreen != glm::ivec2(engine.ScreenWidth(), engine.ScreenHeight()))
        ComputeCenter();
    float dt = eng::Time::deltaTime();
    // A gamepad's stick turns the wheel as far as it leans (at the keys' rate), ahead of the arrows it also holds.
    const float stick = wheelBeingHeld ? 0.0f : eng::Input::GetPadSteer();
    if (stick != 0.0f) {
        const float target = eng::math::Clamp(stick, -1.0f, 1.0f) * maximumSteeringAngle;
        const float step = keyTurnSpeed * dt;
        wheelAngle = std::fabs(target - wheelAngle) <= step ? target : wheelAngle + (target > wheelAngle ? step : -step);
    }
    // Keys turn the wheel like a finger held on it; letting go hands it to the release rule.
    int dir = 0;
    if (!wheelBeingHeld && stick == 0.0f) {
        if (eng::Input::GetKey(eng::Key::D) || eng::Input::GetKey(eng::Key::Right))
            ++dir;
        if (eng::Input::GetKey(eng::Key::A) || eng::Input::GetKey(eng::Key::Left))
            --dir;
    }
    keyHeld = dir != 0 || stick != 0.0f;
    if (dir != 0)
        wheelAngle = eng::math::Clamp(wheelAngle + float(dir) * keyTurnSpeed * dt, -maximumSteeringAngle, maximumSteeringAngle);

    if (!wheelBeingHeld && !keyHeld && wheelAngle != 0.0f) {
        float d = wheelReleasedSpeed * dt;
        if (std::fabs(d) > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else if (wheelAngle > 0.0f)
            wheelAngle -= d;
        else
            wheelAngle += d;
    }
    if (eng::Image* image = UI_Element.Get())
        image->transform()->SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, -wheelAngle));
}

ENG_REFLECT(SteeringWheel, eng::Behaviour)
{
    r.Field("UI_Element", &SteeringWheel::UI_Element)
        .Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .Field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
        .Field("keyTurnSpeed", &SteeringWheel::keyTurnSpeed);
}
