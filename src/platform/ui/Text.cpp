// A UI text line: its state in dumps, and reflection.
#include "platform/engine/Reflection.h"
#include "platform/ui/Text.h"

namespace eng {

void Text::DumpState(nlohmann::json& ioOut) const
{
    ioOut["text"] = text;
    ioOut["visible"] = IsActiveAndEnabled() && color.a > 0.0f;
}

ENG_REFLECT(Text, eng::Component)
{
    r.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
}

} // namespace eng
