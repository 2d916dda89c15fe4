// A UI picture: colour, optional sprite name, horizontal fill amount (progress bars).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>

namespace eng {

class Image : public Component {
public:
    Vec4 color{1, 1, 1, 1};
    std::string sprite; // name of a picture the renderer knows; empty: plain colour
    bool raycastTarget = true;

    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float inAmount); // clamped to [0, 1], so a bar past full shows full

    void DumpState(nlohmann::json& ioOut) const override;

private:
    float mFillAmount = 1.0f;
};

} // namespace eng
