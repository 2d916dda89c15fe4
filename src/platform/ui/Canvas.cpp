// Canvas scaling with the screen size, and its reflection.
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec2 Canvas::ScreenSize()
{
    Engine* e = Engine::TryGet();
    return e ? Vec2(float(e->ScreenWidth()), float(e->ScreenHeight())) : Vec2(1280.0f, 720.0f);
}

float Canvas::ScaleFactor() const
{
    Vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    if (expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::CanvasRect() const { return Rect{Vec2(0.0f), ScreenSize() / ScaleFactor()}; }

ENG_REFLECT(Canvas, eng::Component)
{
    r.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand);
}

} // namespace eng
