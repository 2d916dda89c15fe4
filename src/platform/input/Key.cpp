// Key names, shared by the automation script and the log.
#include "platform/input/Key.h"

namespace eng {

static constexpr const char* cKeyNames[] = {"None", "Escape", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "F11",
    "Enter", "PadX", "PadY", "PadLB", "PadRB", "PadStart"};
static_assert(std::size(cKeyNames) == size_t(Key::Count));

Key KeyFromName(std::string_view inName)
{
    for (size_t i = 1; i < size_t(Key::Count); ++i)
        if (inName == cKeyNames[i])
            return Key(i);
    return Key::None;
}

const char* KeyName(Key inKey)
{
    size_t i = size_t(inKey);
    return i < size_t(Key::Count) ? cKeyNames[i] : "None";
}

} // namespace eng
