// Draws the sea: a swell grid centred under the main camera, moved by the same three waves as the water's
// physics (the game's water surface copies its wave values here). Looks only; the physics keeps the flat top.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/gpu/Water.h"

namespace eng {

class SeaRenderer : public Component {
public:
    float freq1 = 0.0f, freq2 = 1.3f, freq3 = 0.3f;
    float xMotion1 = 0.08f, xMotion2 = 0.025f, xMotion3 = 0.125f;
    float yMotion1 = 0.015f, yMotion2 = 0.1f, yMotion3 = 0.03f;
    float top = 0.0f; // world height of the mean surface
    float extent = 400.0f; // metres across
    int cells = 128; // grid cells per side
    float swellScale = 2.0f;
    Vec4 deepColor{0.05f, 0.28f, 0.45f, 1.0f};
    Vec4 shallowColor{0.2f, 0.55f, 0.68f, 1.0f};
    int layer = 0;

    // The sea at game time inTime, centred near inCenterXz (snapped to the grid so the swell does not swim).
    WaterDesc Describe(float inTime, Vec2 inCenterXz) const;
};

} // namespace eng
