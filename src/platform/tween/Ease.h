// Easing curves: map a tween's progress in [0, 1] to how far along its value is.
#pragma once

#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    SineInOut,
    ExpoIn,
    ExpoOut, // the default of every tween
    ExpoInOut,
    Punch, // out to the full distance quickly, rings down and ends back at the start
};

constexpr Ease cDefaultEase = Ease::ExpoOut;

// inT is clamped to [0, 1]. Every curve gives exactly 0 at 0; all but Punch give exactly 1 at 1 (Punch gives 0).
float ApplyEase(Ease inEase, float inT);

// True for curves that end where they started (the tween's final value is its start value).
constexpr bool EaseReturnsToStart(Ease inEase) { return inEase == Ease::Punch; }

} // namespace eng
