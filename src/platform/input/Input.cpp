// Forwards the static input calls to the current input system.
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace eng {

// Gives game code one static entry point for input. Each call looks up the current InputSystem
// afresh and forwards to it, so nothing is kept here and a system may come or go between calls.
// Without one, the call returns its idle value.
int Input::touchCount()
{
    InputSystem* s = InputSystem::TryGet();
    return s ? s->TouchCount() : 0;
}

// With no system this returns a default Touch for any index, without a range check.
Touch Input::GetTouch(int inIndex)
{
    InputSystem* s = InputSystem::TryGet();
    return s ? s->GetTouch(inIndex) : Touch{};
}

bool Input::GetKey(Key inKey)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetKey(inKey);
}

bool Input::GetKeyDown(Key inKey)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetKeyDown(inKey);
}

bool Input::GetKeyUp(Key inKey)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetKeyUp(inKey);
}

// Asks for the pad's axis directly, whereas GetAxis lets an override or held keys take precedence
// over the pad.
float Input::GetPadSteer()
{
    InputSystem* s = InputSystem::TryGet();
    return s ? s->PadAxis(Axis::Horizontal) : 0.0f;
}

float Input::GetAxis(const std::string& inName)
{
    InputSystem* s = InputSystem::TryGet();
    return s ? s->GetAxis(inName) : 0.0f;
}

Vec2 Input::mousePosition()
{
    InputSystem* s = InputSystem::TryGet();
    return s ? s->MousePosition() : Vec2(0.0f);
}

bool Input::GetMouseButton(int inButton)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetMouseButton(inButton);
}

bool Input::GetMouseButtonDown(int inButton)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetMouseButtonDown(inButton);
}

bool Input::GetMouseButtonUp(int inButton)
{
    InputSystem* s = InputSystem::TryGet();
    return s && s->GetMouseButtonUp(inButton);
}

} // namespace eng
