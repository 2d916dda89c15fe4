// The game-facing clock facade over the running engine's clock.
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace eng {

namespace Time {
float time() { return float(Engine::Get().GetClock().time); }
float deltaTime() { return float(Engine::Get().GetClock().frameTime); }
float fixedDeltaTime() { return float(Clock::cFixedStep); }
float unscaledTime() { return float(Engine::Get().GetClock().unscaledTime); }
float unscaledDeltaTime() { return float(Engine::Get().GetClock().unscaledFrameTime); }
float timeScale() { return float(Engine::Get().GetClock().timeScale); }
void SetTimeScale(float inScale) { Engine::Get().GetClock().timeScale = std::max(0.0f, inScale); }
// Inside a step the step counts as reached (its time), as the game time there does.
float fixedTime()
{
    const Clock& c = Engine::Get().GetClock();
    return float(c.inFixedStep ? c.time : double(c.fixedStepCount) * Clock::cFixedStep);
}
uint64_t frameCount() { return Engine::Get().GetClock().frameCount; }
} // namespace Time

} // namespace eng
