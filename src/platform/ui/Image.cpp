// A UI picture: its fill, its state in dumps, and reflection.
#include "platform/engine/Reflection.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace eng {

void Image::SetFillAmount(float inAmount) { mFillAmount = std::clamp(inAmount, 0.0f, 1.0f); }

void Image::DumpState(nlohmann::json& ioOut) const
{
    ioOut["fill"] = mFillAmount;
    ioOut["visible"] = IsActiveAndEnabled() && color.a > 0.0f;
}

ENG_REFLECT(Image, eng::Component)
{
    r.Field("color", &Image::color).Field("sprite", &Image::sprite).Field("raycastTarget", &Image::raycastTarget);
    r.Property<float>(
        "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); });
}

} // namespace eng
