// A raw input event from an event source (the automation script, SDL): pointers by finger, keys by name, and
// the analog axes of a gamepad.
#pragma once

#include "platform/engine/Math.h"
#include "platform/input/Key.h"

namespace eng {

// The virtual axes the game reads by name.
enum class Axis { Vertical, Horizontal, Count };

struct InputEvent {
    enum class Type {
        PointerDown, // a finger touches (the mouse is finger 0)
        PointerMove, // a finger that is down moves
        PointerUp, // a finger lifts
        PointerCancel, // the system took the finger away (focus lost)
        MouseMove, // the mouse moves with no button held: only the pointer position changes
        KeyDown,
        KeyUp,
        AxisMove, // a gamepad's stick or triggers: the axis's analog value (0 when let go)
    };
    Type type = Type::PointerDown;
    int fingerId = 0;
    Vec2 position{0.0f}; // screen pixels, origin bottom-left
    Key key = Key::None;
    Axis axis = Axis::Vertical;
    float value = 0.0f; // AxisMove: -1..1

    static InputEvent Pointer(Type inType, int inFingerId, Vec2 inPosition)
    {
        return {inType, inFingerId, inPosition, Key::None};
    }
    static InputEvent KeyEvent(Type inType, Key inKey) { return {inType, 0, Vec2(0.0f), inKey}; }
    static InputEvent AxisEvent(Axis inAxis, float inValue)
    {
        return {Type::AxisMove, 0, Vec2(0.0f), Key::None, inAxis, inValue};
    }
};

} // namespace eng
