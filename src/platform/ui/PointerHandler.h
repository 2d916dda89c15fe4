// Interface of components that take pointer events on their UI element (press, drag while held, release).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace eng {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& inData) { }
    // Every move of the pointer that pressed this element, inside it or not.
    virtual void OnDrag(const PointerEventData& inData) { }
    virtual void OnPointerUp(const PointerEventData& inData) { }
    // Whether the keyboard's and a gamepad's arrows work this control while it is in reach (a wheel, a
    // throttle), rather than moving the focus between buttons (a slider that has buttons of its own).
    virtual bool TakesArrows() const { return true; }
};

} // namespace eng
