// Throttle: finger height to axis value, the knob, and reflection.
#include "platform/ui/Throttle.h"

#include "platform/base/Report.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

float Throttle::ValueAt(float inScreenY) const
{
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt)
        return 0.0f;
    Rect r = rt->ScreenRect();
    if (r.height() <= 0.0f)
        return 0.0f;
    return std::clamp((inScreenY - r.min.y) / r.height() * 2.0f - 1.0f, -1.0f, 1.0f);
}

void Throttle::SetValue(float inValue)
{
    mValue = std::clamp(inValue, -1.0f, 1.0f);
    PlaceKnob(mValue);
    InputSystem* input = InputSystem::TryGet();
    std::optional<Axis> a = AxisFromName(axis);
    if (!a) {
        base::ReportOnce("throttle " + gameObject()->Path() + " axis " + axis,
            "Throttle " + gameObject()->Path() + ": no axis named \"" + axis + "\"");
        return;
    }
    if (input)
        input->SetControlValue(*a, mValue);
}

void Throttle::PlaceKnob(float inValue)
{
    if (RectTransform* knob = handle.Get())
        if (RectTransform* rt = gameObject()->GetComponent<RectTransform>())
            knob->anchoredPosition.y = inValue * rt->rect().height() * 0.5f;
}

void Throttle::LateUpdate()
{
    InputSystem* input = InputSystem::TryGet();
    std::optional<Axis> a = AxisFromName(axis);
    if (input && a)
        PlaceKnob(input->GetAxis(*a));
}

void Throttle::OnPointerDown(const PointerEventData& inData)
{
    if (!IsActiveAndEnabled())
        return;
    mHeld = true;
    SetValue(ValueAt(inData.position.y));
}

void Throttle::OnDrag(const PointerEventData& inData)
{
    if (mHeld && IsActiveAndEnabled())
        SetValue(ValueAt(inData.position.y));
}

void Throttle::OnPointerUp(const PointerEventData& inData)
{
    if (!mHeld)
        return;
    mHeld = false;
    SetValue(0.0f);
}

void Throttle::OnDisable()
{
    // Hidden while held (a pause panel): let go, or the axis would stay pushed.
    if (mHeld || mValue != 0.0f) {
        mHeld = false;
        SetValue(0.0f);
    }
}

void Throttle::DumpState(nlohmann::json& ioOut) const { ioOut["value"] = mValue; }

ENG_REFLECT(Throttle, eng::Behaviour) { r.Field("axis", &Throttle::axis).Field("handle", &Throttle::handle); }

} // namespace eng
