// Game-facing clock, read like a static class: the running engine's game and unscaled time.
#pragma once

#include <cstdint>

namespace eng {

namespace Time {
float time();
float deltaTime();
float fixedDeltaTime();
float unscaledTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float inScale);
float fixedTime();
uint64_t frameCount();
} // namespace Time

} // namespace eng
