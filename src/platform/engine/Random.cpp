// Random numbers for game code, all from the engine's seeded generator, so a seed repeats a run.
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

#include <random>

namespace eng {

namespace Random {
int Range(int inMin, int inMaxExclusive)
{
    if (inMaxExclusive <= inMin)
        return inMin;
    std::uniform_int_distribution<int> d(inMin, inMaxExclusive - 1);
    return d(Engine::Get().Random());
}
float Range(float inMin, float inMax)
{
    if (inMax <= inMin)
        return inMin;
    std::uniform_real_distribution<float> d(inMin, inMax);
    return d(Engine::Get().Random());
}
float value() { return Range(0.0f, 1.0f); }
} // namespace Random

} // namespace eng
