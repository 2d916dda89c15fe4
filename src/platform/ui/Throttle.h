// The on-screen throttle: a vertical slider held by a finger. While pressed its value follows the finger's
// height within the control's rect, bottom edge -1, top edge 1 (clamped outside); it feeds a virtual axis.
// It springs back: on release (or when hidden or disabled) the value returns to 0 at once, so the
// boat stops driving when the finger lifts. Presses reach it through a raycast-target image on its
// object (or on a child without handlers of its own).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace eng {

class Throttle : public Behaviour, public PointerHandler {
public:
    std::string axis = "Vertical";
    // Optional knob, a child anchored at the control's centre: shows the axis as the game reads it,
    // so keys and scripts move it too.
    Ref<RectTransform> handle;

    float value() const { return mValue; }
    bool IsHeld() const { return mHeld; }
    // The value of a screen height for this control's current rect (in [-1, 1]; 0 for an empty rect).
    float ValueAt(float inScreenY) const;

    void OnPointerDown(const PointerEventData& inData) override;
    void OnDrag(const PointerEventData& inData) override;
    void OnPointerUp(const PointerEventData& inData) override;
    void OnDisable() override;
    void LateUpdate() override;
    void DumpState(nlohmann::json& ioOut) const override;

private:
    void SetValue(float inValue);
    void PlaceKnob(float inValue);

    float mValue = 0.0f;
    bool mHeld = false;
};

} // namespace eng
