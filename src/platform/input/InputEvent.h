// A raw input event from an event source (the automation script, SDL): pointers by finger, keys by name.
#pragma once

#include "platform/engine/Math.h"
#include "platform/input/Key.h"

namespace eng {

struct InputEvent {
    enum class Type {
        PointerDown, // a finger touches (the mouse is finger 0)
        PointerMove, // a finger that is down moves
        PointerUp, // a finger lifts
        PointerCancel, // the system took the finger away (focus lost)
        MouseMove, // the mouse moves with no button held: only the pointer position changes
        KeyDown,
        KeyUp,
    };
    Type type = Type::PointerDown;
    int fingerId = 0;
    Vec2 position{0.0f}; // screen pixels, origin bottom-left
    Key key = Key::None;

    static InputEvent Pointer(Type inType, int inFingerId, Vec2 inPosition)
    {
        return {inType, inFingerId, inPosition, Key::None};
    }
    static InputEvent KeyEvent(Type inType, Key inKey) { return {inType, 0, Vec2(0.0f), inKey}; }
};

} // namespace eng
